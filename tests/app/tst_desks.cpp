// Several desks on one server collection: each desk a connection of its own in this process.
#include "app/deskwatch.h"
#include "app/startuplogic.h"
#include "store/daorecordset.h"
#include "store/engine.h"
#include "store/errors.h"
#include "store/serverengine.h"
#include "store/tdaotable.h"
#include "support/databaseerror.h"
#include "support/servertest.h"
#include "support/testcollection.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <libpq-fe.h>

#include <functional>
#include <memory>

using DeskAction = std::function<void(TDaoTable &)>;
Q_DECLARE_METATYPE(DeskAction)

namespace {

// One desk: its own connection to the collection, and the illustrations open on it.
struct Desk
{
    explicit Desk(const QString &address)
    {
        db.setServerPrompts(&prompts);
        db.F_Set_Database(address);
        db.Open();
        table.setDatabase(&db);
        table.F_Set_TableName(QStringLiteral("Illustrations"));
        table.Open();
    }

    // Moves to the illustration with `number`.
    void moveTo(int number) { table.GotoBookmark(TBookmark(number)); }

    ScriptedServerPrompts prompts;
    TDaoDatabase db;
    TDaoTable table;
};

// Three illustrations, Number 1..3, on a server collection of their own.
QString threeIllustrations()
{
    QTemporaryDir dir;
    TestCollection collection;
    for (const QString &title : {QStringLiteral("Cherry"), QStringLiteral("Apple"), QStringLiteral("Banana")})
        collection.addIllustration(
            {{"Title", title}, {"Rating", 3}, {"Illustration", title + QStringLiteral(" body")}});
    return serverCopyOf(collection.write(dir));
}

// "title|rating" of an illustration as stored, or "gone".
QString stored(const QString &address, int number)
{
    const QList<QVariantList> rows
        = queryServer(address, QStringLiteral("SELECT Title, Rating FROM Illustrations WHERE Number = %1").arg(number));
    return rows.isEmpty() ? QStringLiteral("gone")
                          : rows.first().value(0).toString() + QLatin1Char('|') + rows.first().value(1).toString();
}

// Waits until the connection of `waiter` waits for a lock, or the worker has ended; the kind of lock it waits
// for ("transactionid" for a row, "advisory" for collection work), or empty.
QString awaitLockWait(QThread *worker, EngineDatabase &waiter)
{
    const int pid = PQbackendPID(waiter.server()->handle());
    ServerConnection watcher;
    watcher.open(waiter.path(), nullptr, true, false);
    while (!worker->wait(10)) {
        const ServerResult waiting = watcher.run(
            QStringLiteral("SELECT wait_event FROM pg_stat_activity WHERE pid = $1 AND wait_event_type = 'Lock'"),
            {pid});
        if (PQntuples(waiting.get()) > 0)
            return QString::fromUtf8(PQgetvalue(waiting.get(), 0, 0));
    }
    return QString();
}

} // namespace

class TestDesks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { NUV_NEEDS_TEST_SERVER(); }

    void otherDeskWroteFirst_data()
    {
        QTest::addColumn<DeskAction>("other");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("storedAfter");
        QTest::newRow("same field") << DeskAction([](TDaoTable &t) {
            t.Edit();
            t.FieldByName(QStringLiteral("Title")).setAsString(QStringLiteral("Quince"));
            t.Post();
        }) << DaoRecordset::writeConflictMessage()
                                    << "Quince|3";
        QTest::newRow("another field") << DeskAction([](TDaoTable &t) {
            t.Edit();
            t.FieldByName(QStringLiteral("Rating")).setAsInteger(5);
            t.Post();
        }) << QString() << "Apricot|5";
        QTest::newRow("deleted") << DeskAction([](TDaoTable &t) { t.Delete(); }) << "Record is deleted."
                                 << "gone";
    }

    // Desk A edits the title of a record; desk B changes it first. A's Post keeps B's write and A's edit, or
    // writes A's field beside B's other one; nothing is lost without a word.
    void otherDeskWroteFirst()
    {
        QFETCH(DeskAction, other);
        QFETCH(QString, message);
        QFETCH(QString, storedAfter);
        const QString address = threeIllustrations();
        Desk a(address);
        Desk b(address);
        a.moveTo(2);
        a.table.Edit();
        a.table.FieldByName(QStringLiteral("Title")).setAsString(QStringLiteral("Apricot"));
        b.moveTo(2);
        other(b.table);

        QCOMPARE(errorOf([&] { a.table.Post(); }), message);
        QCOMPARE(stored(address, 2), storedAfter);
        if (!message.isEmpty()) {
            // The edit stays in the form, to be cancelled or copied.
            QCOMPARE(a.table.State(), TDataSetState::dsEdit);
            QCOMPARE(a.table.FieldByName(QStringLiteral("Title")).AsString(), QStringLiteral("Apricot"));
        }
        QCOMPARE(stored(address, 1), QStringLiteral("Cherry|3"));
    }

    void postWaitsForTheOtherDesk_data()
    {
        QTest::addColumn<QString>("otherWrite");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("storedAfter");
        QTest::newRow("same field") << "UPDATE Illustrations SET Title = 'Quince' WHERE Number = 2"
                                    << DaoRecordset::writeConflictMessage() << "Quince|3";
        QTest::newRow("another field") << "UPDATE Illustrations SET Rating = 5 WHERE Number = 2" << QString()
                                       << "Apricot|5";
        QTest::newRow("deleted") << "DELETE FROM Illustrations WHERE Number = 2"
                                 << "Record is deleted."
                                 << "gone";
    }

    // Desk B holds the row in a transaction of its own while desk A posts: A's write waits, and then meets what
    // B committed as it would had B committed first.
    void postWaitsForTheOtherDesk()
    {
        QFETCH(QString, otherWrite);
        QFETCH(QString, message);
        QFETCH(QString, storedAfter);
        const QString address = threeIllustrations();
        Desk a(address);
        a.moveTo(2);
        a.table.Edit();
        a.table.FieldByName(QStringLiteral("Title")).setAsString(QStringLiteral("Apricot"));
        EngineDatabase b;
        b.open(address);
        b.beginTransaction();
        b.execute(otherWrite);

        QString failure;
        std::unique_ptr<QThread> worker(QThread::create([&] { failure = errorOf([&] { a.table.Post(); }); }));
        worker->start();
        QCOMPARE(awaitLockWait(worker.get(), a.db.engineDatabase()), QStringLiteral("transactionid"));
        b.commit();
        worker->wait();
        QCOMPARE(failure, message);
        QCOMPARE(stored(address, 2), storedAfter);
    }

    // A change committed at another desk is told to this one, not a change of its own; a record moved to then
    // shows what the other desk wrote, and Refresh Results clears the note.
    void changesAtAnotherDeskAreTold()
    {
        const QString address = threeIllustrations();
        Desk a(address);
        Desk b(address);
        QList<DeskNote> notes;
        DeskWatch watch(
            a.db, {&a.table}, [&](DeskNote note) { notes << note; }, nullptr);
        watch.collectionOpened();
        a.moveTo(1);
        QCOMPARE(a.table.FieldByName(QStringLiteral("Title")).AsString(), QStringLiteral("Cherry"));

        a.moveTo(3);
        a.table.Edit();
        a.table.FieldByName(QStringLiteral("Title")).setAsString(QStringLiteral("Date"));
        a.table.Post();
        watch.check();
        QCOMPARE(notes, QList<DeskNote> {DeskNote::None});

        b.moveTo(2);
        b.table.Edit();
        b.table.FieldByName(QStringLiteral("Title")).setAsString(QStringLiteral("Quince"));
        b.table.Post();
        QTRY_COMPARE((watch.check(), notes), (QList<DeskNote> {DeskNote::None, DeskNote::ChangedElsewhere}));
        a.moveTo(2);
        QCOMPARE(a.table.FieldByName(QStringLiteral("Title")).AsString(), QStringLiteral("Quince"));
        watch.refresh();
        QCOMPARE(notes, (QList<DeskNote> {DeskNote::None, DeskNote::ChangedElsewhere, DeskNote::None}));
        QCOMPARE(a.table.FieldByName(QStringLiteral("Title")).AsString(), QStringLiteral("Quince"));
    }

    void refreshKeepsThePosition_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<QStringList>("otherWrites");
        QTest::addColumn<int>("numberAfter");
        QTest::addColumn<int>("countAfter");
        QTest::newRow("record kept, others added and deleted")
            << 2
            << QStringList {"INSERT INTO [Illustrations] ([Title]) VALUES ('Fig')",
                   "DELETE FROM Illustrations WHERE Number = 1"}
            << 2 << 3;
        QTest::newRow("record deleted") << 2 << QStringList {"DELETE FROM Illustrations WHERE Number = 2"} << 3 << 2;
        QTest::newRow("last record deleted")
            << 3 << QStringList {"DELETE FROM Illustrations WHERE Number = 3"} << 2 << 2;
        QTest::newRow("every record deleted") << 1 << QStringList {"DELETE FROM Illustrations"} << -1 << 0;
    }

    // F5 reads the result again: records another desk added or deleted show, and the desk stays on its record,
    // or where it stood when that record is gone.
    void refreshKeepsThePosition()
    {
        QFETCH(int, current);
        QFETCH(QStringList, otherWrites);
        QFETCH(int, numberAfter);
        QFETCH(int, countAfter);
        const QString address = threeIllustrations();
        Desk a(address);
        a.moveTo(current);
        EngineDatabase b;
        b.open(address);
        for (const QString &write : otherWrites)
            b.execute(write);

        a.table.Refresh();
        QCOMPARE(a.table.RecordCount(), countAfter);
        QCOMPARE(a.table.IsEmpty() ? -1 : a.table.FieldByName(QStringLiteral("Number")).AsInteger(), numberAfter);
    }

    // A desk empties the illustrations while another desk holds one of them: the emptying waits, and a third desk
    // reading meanwhile sees every row, then none once the emptying is done.
    void emptyingIsAllOrNothingToAReader()
    {
        const QString address = threeIllustrations();
        Desk emptying(address);
        EngineDatabase holder;
        holder.open(address);
        holder.beginTransaction();
        holder.server()->run(QStringLiteral("SELECT 1 FROM \"Illustrations\" WHERE \"Number\" = 3 FOR SHARE"));
        const QString count = QStringLiteral("SELECT count(*) FROM Illustrations");

        QString failure;
        std::unique_ptr<QThread> worker(
            QThread::create([&] { failure = errorOf([&] { emptying.table.EmptyTable(); }); }));
        worker->start();
        QCOMPARE(awaitLockWait(worker.get(), emptying.db.engineDatabase()), QStringLiteral("transactionid"));
        QCOMPARE(queryServer(address, count), QList<QVariantList> {{3}});
        holder.commit();
        worker->wait();
        QCOMPARE(failure, QString());
        QCOMPARE(queryServer(address, count), QList<QVariantList> {{0}});
    }

    // Two desks starting at once: the second waits for the first's back-fill and finds nothing left to fill, so
    // every ID is given once.
    void backfillRace()
    {
        const QString address = threeIllustrations();
        EngineDatabase setup;
        setup.open(address);
        setup.execute(QStringLiteral("UPDATE Illustrations SET MorvaneID = 0"));
        EngineDatabase first;
        first.open(address);
        EngineDatabase second;
        second.open(address);
        const auto backfill = [](EngineDatabase &db) {
            db.holdCollectionWork(QString::fromLatin1(kIdNumberingWork));
            return db.execute(sermonIdBackfillStatement()) + db.execute(illustrationIdBackfillStatement());
        };

        first.beginTransaction();
        QCOMPARE(backfill(first), 3);
        int secondFilled = -1;
        std::unique_ptr<QThread> worker(QThread::create([&] {
            EngineTransaction transaction(second);
            secondFilled = backfill(second);
            transaction.commit();
        }));
        worker->start();
        QCOMPARE(awaitLockWait(worker.get(), second), QStringLiteral("advisory"));
        first.commit();
        worker->wait();
        QCOMPARE(secondFilled, 0);
        QCOMPARE(queryServer(address, QStringLiteral("SELECT MorvaneID FROM Illustrations ORDER BY Number")),
            (QList<QVariantList> {{1000001}, {1000002}, {1000003}}));
    }

    // The work of one collection keeps no other collection of the same server waiting.
    void collectionWorkIsPerCollection()
    {
        EngineDatabase one;
        one.open(threeIllustrations());
        EngineDatabase other;
        other.open(threeIllustrations());
        EngineTransaction held(one);
        one.holdCollectionWork(QString::fromLatin1(kIdNumberingWork));
        EngineTransaction free(other);
        other.server()->run(QStringLiteral("SET LOCAL lock_timeout = '5s'"));
        QCOMPARE(errorOf([&] { other.holdCollectionWork(QString::fromLatin1(kIdNumberingWork)); }), QString());
    }
};

QTEST_GUILESS_MAIN(TestDesks)
#include "tst_desks.moc"
