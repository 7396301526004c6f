// The MIME definition tells the program's collections and legacy Access files by their headers, whatever
// their names, as a file manager does once the package is installed.
#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

void writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(data);
}

} // namespace

class TestMimeTypes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("update-mime-database")).isEmpty())
            QSKIP("update-mime-database is not installed (Debian package shared-mime-info)");
        QVERIFY(m_dir.isValid());
        const QString packages = m_dir.filePath(QStringLiteral("mime/packages"));
        QVERIFY(QDir().mkpath(packages));
        QVERIFY(QFile::copy(QStringLiteral(NUV_DESKTOP_DIR "/org.example.nuv.mime.xml"),
            packages + QStringLiteral("/org.example.nuv.xml")));
        QVERIFY(QFile::copy(QStringLiteral("/usr/share/mime/packages/freedesktop.org.xml"),
            packages + QStringLiteral("/freedesktop.org.xml")));
        QCOMPARE(
            QProcess::execute(QStringLiteral("update-mime-database"), {m_dir.filePath(QStringLiteral("mime"))}), 0);
        // Read before the database's first use.
        qputenv("XDG_DATA_DIRS", m_dir.path().toLocal8Bit());
        qputenv("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("none")).toLocal8Bit());
    }

    void filesAreToldByTheirHeaders_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<QString>("type");
        const QByteArray sqlite("SQLite format 3\0", 16);
        const QByteArray jet("\x00\x01\x00\x00Standard Jet DB\0", 20);
        QTest::newRow("collection") << "vessa.mdb" << sqlite << "application/x-nuv-collection";
        QTest::newRow("collection of another name") << "sermons.db" << sqlite << "application/x-nuv-collection";
        QTest::newRow("legacy collection") << "vessa.mdb" << jet << "application/vnd.ms-access";
        QTest::newRow("legacy file of another name") << "old.bak" << jet << "application/vnd.ms-access";
    }

    void filesAreToldByTheirHeaders()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, header);
        const QString path = m_dir.filePath(QStringLiteral("files/") + name);
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        writeFile(path, header + QByteArray(2048, '\0'));
        QTEST(QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchContent).name(), "type");
    }

private:
    QTemporaryDir m_dir;
};

QTEST_MAIN(TestMimeTypes)
#include "tst_mimetypes.moc"
