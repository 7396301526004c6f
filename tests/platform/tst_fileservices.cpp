#include "platform/fileservices.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestFileServices : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void atomicWriteReplacesAndLeavesNoTemporaryFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("NUV.INI"));
        writeFileAtomically(path, "first");
        writeFileAtomically(path, "[App]\nState=0\n");
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("[App]\nState=0\n"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList {"NUV.INI"});
    }

    void failedWriteNamesTheFileAndKeepsTheOld()
    {
        QTemporaryDir dir;
        // A folder in the place of the file: the rename cannot replace it.
        const QString path = dir.filePath(QStringLiteral("NUV.INI"));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("NUV.INI")));
        try {
            writeFileAtomically(path, "data");
            QFAIL("no error");
        } catch (const EFileError &error) {
            QVERIFY2(QString::fromUtf8(error.what()).startsWith(QStringLiteral("Unable to write file '%1'").arg(path)),
                error.what());
        }
        QVERIFY(QFileInfo(path).isDir());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());

        const QString missingFolder = dir.filePath(QStringLiteral("missing/NUV.INI"));
        QVERIFY_THROWS_EXCEPTION(EFileError, writeFileAtomically(missingFolder, "data"));
    }

    void storedPaths_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("local");
        QTest::newRow("default database") << ".\\Data\\vessa.mdb"
                                          << "./Data/vessa.mdb";
        QTest::newRow("drive path") << "D:\\Lib\\sermons.mdb"
                                    << "D:/Lib/sermons.mdb";
        QTest::newRow("already local") << "/home/a/vessa.mdb"
                                       << "/home/a/vessa.mdb";
        QTest::newRow("empty") << ""
                               << "";
    }

    void storedPaths()
    {
        QFETCH(QString, stored);
        QFETCH(QString, local);
        QCOMPARE(localPathFromStored(stored), local);
    }
};

QTEST_MAIN(TestFileServices)
#include "tst_fileservices.moc"
