#include "platform/fileservices.h"

#include <QTest>

class TestFileServices : public QObject
{
    Q_OBJECT

private Q_SLOTS:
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
