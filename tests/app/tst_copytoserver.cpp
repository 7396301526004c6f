// The Tools menu's copy of the open file collection onto a server, as a person reaches it in the main window.

#include "app/appwindows.h"
#include "app/copytoserver.h"
#include "app/tformmain.h"
#include "platform/offwindowthread.h"
#include "store/tdaodatabase.h"
#include "support/appfixture.h"
#include "support/nuvtestmain.h"
#include "support/servertest.h"
#include "support/testcollection.h"

#include <QAction>
#include <QCryptographicHash>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

const QStringList everyTable {u"SELECT * FROM Illustrations ORDER BY Number"_s,
    u"SELECT * FROM Sermons ORDER BY SermAuto"_s, u"SELECT * FROM tblIllTopics ORDER BY Name"_s};

QByteArray digest(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                                          : QByteArray();
}

} // namespace

class TestCopyToServer : public QObject, AppTestFolder
{
    Q_OBJECT

private:
    QString collectionPath() const { return m_dir->filePath(u"Data/vessa.mdb"_s); }

    // The person types `address` into the address box and confirms.
    void answerAddress(const QString &address)
    {
        m_scripted->answerModal([address](QDialog *dialog) {
            auto *box = qobject_cast<TDialogServerAddress *>(dialog);
            if (!box)
                return int(QDialog::Rejected);
            box->EditAddress->setText(address);
            return int(QDialog::Accepted);
        });
    }

private Q_SLOTS:
    void initTestCase() { NUV_NEEDS_TEST_SERVER(); }

    void init()
    {
        openFolder();
        QDir(m_dir->path()).mkpath(u"Data"_s);
        TestCollection c;
        c.addIllustration({{u"Title"_s, u"Lighthouse"_s}, {u"Illustration"_s, u"A keeper\tand\\his log.\n"_s}});
        c.addIllustration({{u"Title"_s, u"\u00c9glise"_s}, {u"Topics"_s, u"Faith"_s}});
        c.addSermon({{u"Title"_s, u"Bread"_s}, {u"Sermon"_s, u"Bread."_s}});
        c.addTopic(u"Faith"_s);
        c.write(*m_dir, u"Data/vessa.mdb"_s);
        writeIni(u"[App]\nVersion=2.01\nDatabase=.\\Data\\vessa.mdb\n[View]\nShowSplashScreen=0\n"_s);
        createApplicationWindows(m_dir->path(), 0);
        FormMain->show();
        QVERIFY(QTest::qWaitForWindowExposed(FormMain));
    }

    void cleanup() { closeFolder(); }

    // Every row arrives, the file stays as it was, and Yes connects the window to the server collection.
    void copiesTheCollectionAndConnects()
    {
        const QByteArray before = digest(collectionPath());
        const QString address = createServerDatabase();
        answerAddress(address);
        m_scripted->answerYes();
        FormMain->commands().MMTCopyToServer->trigger();

        QCOMPARE(m_scripted->texts(), QStringList {u"The collection was copied to the server. Connect to it now?"_s});
        for (const QString &sql : everyTable)
            QCOMPARE(queryServer(address, sql), queryFile(collectionPath(), sql));
        QCOMPARE(digest(collectionPath()), before);
        QCOMPARE(FormMain->mainDatabase().Database(), address);
    }

    // A Cancel in the progress dialog leaves the server collection empty and the window on its file, unasked.
    void cancelLeavesTheServerEmpty()
    {
        const QByteArray before = digest(collectionPath());
        const QString address = createServerDatabase();
        answerAddress(address);
        LongWork::setShowDelay(0);
        bool cancelOffered = false;
        LongWork::setOnShown([&](QProgressDialog &dialog) {
            if (auto *cancel = dialog.findChild<QPushButton *>()) {
                cancelOffered = true;
                cancel->click();
            }
        });
        FormMain->commands().MMTCopyToServer->trigger();
        LongWork::setOnShown({});
        LongWork::setShowDelay(1000);

        QVERIFY(cancelOffered);
        for (const QString &table : {u"Illustrations"_s, u"Sermons"_s, u"tblIllTopics"_s})
            QCOMPARE(queryServer(address, u"SELECT count(*) FROM "_s + table), QList<QVariantList> {{0}});
        QCOMPARE(digest(collectionPath()), before);
        QCOMPARE(m_scripted->texts(), QStringList());
        QCOMPARE(FormMain->mainDatabase().Database(), collectionPath());
    }

    // What is not a server address, or holds a password, copies nothing and is said so.
    void refusesABadAddress_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("says");
        QTest::newRow("a file name") << u"vessa.mdb"_s << u"not a server address"_s;
        QTest::newRow("a password") << u"postgresql://pastor:secret@localhost/vessa"_s << u"holds a password"_s;
    }
    void refusesABadAddress()
    {
        QFETCH(QString, address);
        QFETCH(QString, says);
        const QByteArray before = digest(collectionPath());
        answerAddress(address);
        FormMain->commands().MMTCopyToServer->trigger();
        QCOMPARE(m_scripted->texts().size(), 1);
        QVERIFY2(m_scripted->texts().constFirst().contains(says), qPrintable(m_scripted->texts().constFirst()));
        QVERIFY(!m_scripted->texts().constFirst().contains(u"secret"_s));
        QCOMPARE(digest(collectionPath()), before);
    }
};

NUV_TEST_MAIN(TestCopyToServer)
#include "tst_copytoserver.moc"
