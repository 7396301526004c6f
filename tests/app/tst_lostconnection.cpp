// A desk whose connection the server ends, as the person meets it in the main window.
#include "app/appwindows.h"
#include "app/maincommands.h"
#include "app/tformmain.h"
#include "store/engine.h"
#include "store/serverengine.h"
#include "store/tdaodatabase.h"
#include "store/tdaotable.h"
#include "support/appfixture.h"
#include "support/formmainparts.h"
#include "support/namedchild.h"
#include "support/nuvtestmain.h"
#include "support/servertest.h"
#include "support/testcollection.h"

#include <QAction>
#include <QLabel>

#include <libpq-fe.h>

using namespace Qt::StringLiterals;

class TestLostConnection : public QObject, AppTestFolder
{
    Q_OBJECT

private:
    QString m_address;

    // Returns once the server process of the window's connection has ended.
    void endWindowConnection()
    {
        const ServerConnection &window = *FormMain->mainDatabase().engineDatabase().server();
        ServerConnection admin;
        admin.open(m_address, nullptr, false, false);
        const ServerResult ended
            = admin.run(u"SELECT pg_terminate_backend($1, 60000)"_s, {PQbackendPID(window.handle())});
        QCOMPARE(QByteArray(PQgetvalue(ended.get(), 0, 0)), QByteArray("t"));
    }

private Q_SLOTS:
    void initTestCase() { NUV_NEEDS_TEST_SERVER(); }

    void init()
    {
        openFolder();
        TestCollection collection;
        collection.addIllustration({{u"Title"_s, u"Lighthouse"_s}, {u"Illustration"_s, u"A keeper and his log."_s}});
        m_address = serverCopyOf(collection.write(*m_dir));
        writeIni(u"[App]\nVersion=2.01\nDatabase=%1\n[View]\nShowSplashScreen=0\n"_s.arg(m_address));
        createApplicationWindows(m_dir->path(), 0);
        FormMain->show();
        QVERIFY(QTest::qWaitForWindowExposed(FormMain));
    }

    void cleanup() { closeFolder(); }

    // The server ends the window's connection: the next search says so in the person's words, with nothing of
    // libpq's own text, and the search given again connects anew and finds the record.
    void theNextCommandSaysSoAndTheOneAfterConnects()
    {
        const ServerConnection &window = *FormMain->mainDatabase().engineDatabase().server();
        endWindowConnection();

        FormMain->commands().MMSRun->trigger();
        QCOMPARE(m_scripted->texts(),
            QStringList {u"The connection to the %1 was lost: the server was stopped or restarted. An edit not yet "
                         "saved is kept in the form. Give the command again: NUV connects anew, and saves the edit or "
                         "says that another desk changed the record meanwhile."_s.arg(window.where())});

        FormMain->commands().MMSRun->trigger();
        QCOMPARE(m_scripted->texts().size(), 1);
        QVERIFY(formPart<TDaoTable>("TableIllustrations")->Active());
        QCOMPARE(formPart<TDaoTable>("TableIllustrations")->FieldByName(u"Title"_s).AsString(), u"Lighthouse"_s);
    }

    // A desk left idle says that its connection is lost before anyone asks; the next command then connects anew
    // without a message, and the note says that other desks may have changed the collection meanwhile.
    void anIdleDeskSaysSoInTheStatusBar()
    {
        const QLabel *note = namedChild<QLabel>(FormMain, "StatusBarPanel2");
        QVERIFY(note->text().isEmpty());
        endWindowConnection();
        QTRY_COMPARE(note->text(), u"Connection lost"_s);
        QVERIFY(note->toolTip().startsWith(u"The connection to the server was lost."_s));

        FormMain->commands().MMSRun->trigger();
        QVERIFY2(m_scripted->texts().isEmpty(), qPrintable(m_scripted->texts().join(u'|')));
        QCOMPARE(formPart<TDaoTable>("TableIllustrations")->FieldByName(u"Title"_s).AsString(), u"Lighthouse"_s);
        QTRY_COMPARE(note->text(), u"Changed at another desk"_s);
    }
};

NUV_TEST_MAIN(TestLostConnection)
#include "tst_lostconnection.moc"
