// A desk whose server restarts in the middle of an edit: run alone, since the restart drops every connection
// of the test server.
#include "store/daorecordset.h"
#include "store/engine.h"
#include "store/errors.h"
#include "store/serverengine.h"
#include "store/tdaotable.h"
#include "support/databaseerror.h"
#include "support/servertest.h"
#include "support/testcollection.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace {

// The pg_ctl of the newest PostgreSQL installed, or empty.
QString pgCtl()
{
    QStringList versions = QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::sort(
        versions.begin(), versions.end(), [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
    return versions.isEmpty() ? QString() : QStringLiteral("/usr/lib/postgresql/%1/bin/pg_ctl").arg(versions.last());
}

// Restarts the test server as its owner does; false when this run cannot.
bool restartServer()
{
    QProcess process;
    process.start(QStringLiteral("runuser"),
        {QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"), pgCtl(), QStringLiteral("-D"),
            testServerHost() + QStringLiteral("/data"), QStringLiteral("-m"), QStringLiteral("fast"),
            QStringLiteral("-w"), QStringLiteral("restart")});
    return process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace

class TestServerRestart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        NUV_NEEDS_TEST_SERVER();
        if (::geteuid() != 0 || pgCtl().isEmpty())
            QSKIP("restarting the test server needs root and pg_ctl");
    }

    void editSurvivesARestart_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QString>("secondPost");
        QTest::addColumn<QString>("storedTitle");
        QTest::newRow("posted after the reconnect") << QString() << QString() << "Apricot";
        QTest::newRow("another desk wrote meanwhile") << "UPDATE Illustrations SET Title = 'Quince' WHERE Number = 1"
                                                      << DaoRecordset::writeConflictMessage() << "Quince";
    }

    // The server restarts while a desk edits a record: the Post says the connection is lost and keeps the edit;
    // the Post given again connects anew and writes it, or meets what another desk wrote meanwhile.
    void editSurvivesARestart()
    {
        QFETCH(QString, meanwhile);
        QFETCH(QString, secondPost);
        QFETCH(QString, storedTitle);
        QTemporaryDir dir;
        TestCollection collection;
        collection.addIllustration({{"Title", "Cherry"}, {"Illustration", "A body"}});
        const QString address = serverCopyOf(collection.write(dir));
        ScriptedServerPrompts prompts;
        TDaoDatabase db;
        db.setServerPrompts(&prompts);
        db.F_Set_Database(address);
        db.Open();
        TDaoTable table;
        table.setDatabase(&db);
        table.F_Set_TableName(QStringLiteral("Illustrations"));
        table.Open();
        table.Edit();
        table.FieldByName(QStringLiteral("Title")).setAsString(QStringLiteral("Apricot"));

        QVERIFY(restartServer());
        if (!meanwhile.isEmpty()) {
            EngineDatabase other;
            other.open(address);
            other.execute(meanwhile);
        }
        const QString lost = errorOf([&] { table.Post(); });
        QVERIFY2(
            lost.startsWith(QStringLiteral("The connection to the %1 was lost: the server was stopped or restarted. "
                                           "An edit not yet saved is kept in the form.")
                                .arg(db.engineDatabase().server()->where())),
            qPrintable(lost));
        QVERIFY2(!lost.contains(QStringLiteral("FATAL")), qPrintable(lost));
        QCOMPARE(table.State(), TDataSetState::dsEdit);
        QCOMPARE(table.FieldByName(QStringLiteral("Title")).AsString(), QStringLiteral("Apricot"));

        QCOMPARE(errorOf([&] { table.Post(); }), secondPost);
        QCOMPARE(queryServer(address, QStringLiteral("SELECT Title FROM Illustrations")),
            QList<QVariantList> {{storedTitle}});
        // The desk hears of other desks' changes again after the reconnect.
        QVERIFY(db.engineDatabase().changedElsewhere());
    }
};

QTEST_GUILESS_MAIN(TestServerRestart)
#include "tst_serverrestart.moc"
