#include "importfixture.h"

#include "data/sampledata.h"
#include "maint/deletedrecordcommands.h"
#include "maint/importrun.h"
#include "maint/topics.h"
#include "scripture/references.h"
#include "search/passagesearch.h"
#include "store/deletedrecords.h"
#include "store/engine.h"
#include "store/errors.h"
#include "store/jetsql.h"
#include "store/passageindex.h"
#include "store/schema.h"
#include "store/serverengine.h"
#include "store/tbookmark.h"
#include "store/textindex.h"
#include "support/servertest.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <libpq-fe.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

QVariantMap illustration(int morvaneId, const QString &title, const QVariant &topics = QVariant())
{
    return {{u"MorvaneID"_s, morvaneId}, {u"Title"_s, title}, {u"Topics"_s, topics}};
}

QVariantMap sermon(int morvSermId, const QString &title)
{
    return {{u"Morv-serm-ID"_s, morvSermId}, {u"Title"_s, title}};
}

// Every column of the record table but one.
TableDef recordTableWithout(RecordKind tableType, const QString &column)
{
    TableDef table = Schema::recordTable(tableType);
    table.columns.removeAt(table.indexOf(column));
    table.indexed.removeAll(column);
    return table;
}

// The tables of a collection besides its deleted records, which a server holds from the start.
QStringList collectionTables(TDaoDatabase &db)
{
    QStringList names = db.tableNames();
    names.removeIf(DeletedRecords::isDeletedTable);
    return names;
}

} // namespace

class TestImportRun : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    int m_files = 0;
    QStringList m_log;
    QList<bool> m_running;
    // Told each log line as the import writes it, to act between its tasks and inside them.
    std::function<void(const QString &line)> m_onLogLine;

    QString fileName(const char *stem) { return u"%1%2.mdb"_s.arg(QLatin1String(stem)).arg(++m_files); }

    QString write(const TestCollection &c) { return c.write(m_dir, fileName("collection")); }
    QString write(const TestSupplement &s) { return s.write(m_dir, fileName("supplement")); }

    // Runs every task of the supplement against the collection, as the Import button does.
    void runImport(const QString &collection, const QString &supplement, bool updateTopics = false)
    {
        TDaoDatabase db;
        db.F_Set_Database(collection);
        db.Open();
        runImport(db, supplement, updateTopics);
    }

    void runImport(TDaoDatabase &db, const QString &supplement, bool updateTopics = false)
    {
        CollectionResults results(db);
        runImport(db, results, supplement, updateTopics);
    }

    void runImport(TDaoDatabase &db, SearchResults &results, const QString &supplement, bool updateTopics)
    {
        TDaoDatabase import;
        import.F_Set_Database(supplement);
        import.Open();
        TDaoTable commands;
        commands.setDatabase(&import);
        commands.F_Set_TableName(u"tblCommand"_s);
        commands.Open();
        ImportRun run(db, results, [this](const QString &line) {
            m_log.append(line);
            if (m_onLogLine)
                m_onLogLine(line);
        });
        run.setTaskRunning([this](bool running) { m_running.append(running); });
        run.setUpdateTopics(updateTopics);
        run.setSupplementPath(import.Database());
        run.runCommands(commands);
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void init()
    {
        m_log.clear();
        m_running.clear();
        m_onLogLine = {};
    }

    void sampleSupplementRunsEveryTask()
    {
        const QString collection = m_dir.filePath(u"vessa.mdb"_s);
        const QString supplement = m_dir.filePath(u"sample-supplement.mdb"_s);
        SampleData::buildSampleCollection(collection);
        SampleData::buildSampleSupplement(supplement);
        const qint64 illustrations = countIn(collection, u"SELECT count(*) FROM Illustrations"_s);
        const qint64 sermons = countIn(collection, u"SELECT count(*) FROM Sermons"_s);
        runImport(collection, supplement);
        QCOMPARE(m_log,
            QStringList({u"EVENT: Updating records"_s, u"RESULT: Updated 2 records"_s, u"EVENT: Updating records"_s,
                u"RESULT: Updated 1 records"_s, u"EVENT: Deleting records"_s, u"RESULT: Deleted 2 records"_s,
                u"EVENT: Deleting records"_s, u"RESULT: Deleted 1 records"_s, u"EVENT: Adding records"_s,
                u"RESULT: Added 5 records"_s, u"EVENT: Adding records"_s, u"RESULT: Added 2 records"_s}));
        QCOMPARE(countIn(collection, u"SELECT count(*) FROM Illustrations"_s), illustrations - 2 + 5);
        QCOMPARE(countIn(collection, u"SELECT count(*) FROM Sermons"_s), sermons - 1 + 2);
        // Each of the six tasks disabled the buttons and gave them back.
        QCOMPARE(
            m_running, QList<bool>({true, false, true, false, true, false, true, false, true, false, true, false}));

        // Running again adds nothing new and finds nothing more to delete.
        m_log.clear();
        runImport(collection, supplement);
        QVERIFY2(m_log.contains(u"RESULT: Added 0 records"_s), qPrintable(m_log.join(u'\n')));
        QVERIFY(m_log.contains(u"RESULT: Deleted 0 records"_s));
        QVERIFY(!m_log.contains(u"RESULT: Added 5 records"_s));
    }

    // Another desk reads and edits the collection while an import runs on it, between the tasks and inside their
    // transactions: it waits for no lock of the import, sees each task once it is committed, and its edits stay
    // beside what the import does, which is done and logged as without it.
    void anotherDeskWorksThroughAnImport()
    {
        if (!testsOnServer())
            QSKIP("on a server only: a collection file takes one writer at a time");
        TestCollection collection;
        collection.addIllustration(illustration(1, u"Old"_s))
            .addIllustration(illustration(2, u"Gone"_s))
            .addIllustration(illustration(4, u"Desk's"_s));
        TestSupplement supplement;
        supplement.addCommand(u"UpdateRecords"_s, u"UpdIll"_s, u"Illustrations"_s)
            .addCommand(u"DeleteRecords"_s, u"OldIll"_s, u"Illustrations"_s)
            .addCommand(u"AddRecords"_s, u"NewIll"_s, u"Illustrations"_s)
            .addSourceRow(u"UpdIll"_s, RecordKind::Illustrations, illustration(1, u"Changed"_s, u"Grace"_s))
            .addSourceRow(u"OldIll"_s, RecordKind::Illustrations, illustration(2, QString()))
            .addSourceRow(u"NewIll"_s, RecordKind::Illustrations, illustration(3, u"New"_s, u"Hope"_s));
        const QString path = write(collection);

        TDaoDatabase desk;
        desk.F_Set_Database(path);
        desk.Open();
        // The import waits on this thread while the desk works: a wait for one of its locks fails the test.
        desk.engineDatabase().server()->runScript(u"SET lock_timeout = '10s'"_s);
        TDaoTable table;
        table.setDatabase(&desk);
        table.F_Set_TableName(u"Illustrations"_s);
        table.Open();
        const auto titles = [&] {
            QStringList found;
            EngineStatement rows
                = desk.engineDatabase().prepareJet(u"SELECT Title FROM Illustrations ORDER BY MorvaneID"_s);
            while (rows.step())
                found << rows.text(0);
            return found.join(u'|');
        };
        const auto edit = [&](int number, const QString &field, const QVariant &value) {
            table.GotoBookmark(TBookmark(number));
            table.Edit();
            table.FieldByName(field).setAsString(value.toString());
            table.Post();
        };
        QStringList seen;
        QStringList failures;
        m_onLogLine = [&](const QString &line) {
            try {
                seen << line + u" sees "_s + titles();
                if (line == u"EVENT: Updating records"_s) {
                    // Of the record the update is about to change, a field it leaves alone.
                    edit(1, u"Rating"_s, 5);
                    edit(3, u"Title"_s, u"Desk's own"_s);
                    // Beside the topics the task has added and not yet committed.
                    TopicTable(desk.engineDatabase()).addTopics(u"Faith"_s);
                } else if (line == u"RESULT: Updated 1 records"_s) {
                    // The record the update changed is the desk's to change again at once.
                    edit(1, u"Title"_s, u"Changed twice"_s);
                } else if (line == u"EVENT: Deleting records"_s) {
                    // The record about to be withdrawn: the kept copy carries this edit.
                    edit(2, u"Rating"_s, 2);
                } else if (line == u"EVENT: Adding records"_s) {
                    table.Append();
                    table.FieldByName(u"MorvaneID"_s).setAsInteger(9);
                    table.FieldByName(u"Title"_s).setAsString(u"Typed at the desk"_s);
                    table.Post();
                }
            } catch (const EDatabaseError &e) {
                failures << line + u": "_s + e.message();
            }
        };
        runImport(path, write(supplement), true);

        QCOMPARE(failures, QStringList());
        QCOMPARE(m_log,
            QStringList(
                {u"EVENT: Updating Topic records"_s, u"EVENT: Updating records"_s, u"RESULT: Updated 1 records"_s,
                    u"EVENT: Deleting Topic records"_s, u"EVENT: Deleting records"_s, u"RESULT: Deleted 1 records"_s,
                    u"EVENT: Adding Topic records"_s, u"EVENT: Adding records"_s, u"RESULT: Added 1 records"_s}));
        QCOMPARE(seen,
            QStringList({u"EVENT: Updating Topic records sees Old|Gone|Desk's"_s,
                u"EVENT: Updating records sees Old|Gone|Desk's"_s,
                u"RESULT: Updated 1 records sees Changed|Gone|Desk's own"_s,
                u"EVENT: Deleting Topic records sees Changed twice|Gone|Desk's own"_s,
                u"EVENT: Deleting records sees Changed twice|Gone|Desk's own"_s,
                u"RESULT: Deleted 1 records sees Changed twice|Desk's own"_s,
                u"EVENT: Adding Topic records sees Changed twice|Desk's own"_s,
                u"EVENT: Adding records sees Changed twice|Desk's own"_s,
                u"RESULT: Added 1 records sees Changed twice|New|Desk's own|Typed at the desk"_s}));
        QCOMPARE(queryFile(path, u"SELECT MorvaneID, Title, Rating, Topics FROM Illustrations ORDER BY MorvaneID"_s),
            QList<QVariantList>({{1, u"Changed twice"_s, 5, u"Grace"_s}, {3, u"New"_s, QVariant(), u"Hope"_s},
                {4, u"Desk's own"_s, QVariant(), QVariant()}, {9, u"Typed at the desk"_s, QVariant(), QVariant()}}));
        QCOMPARE(queryFile(path, u"SELECT MorvaneID, Title, Rating FROM tblDeletedIllustrations"_s),
            QList<QVariantList>({{2, u"Gone"_s, 2}}));
        QCOMPARE(topicNames(path), QStringList({u"Faith"_s, u"Grace"_s, u"Hope"_s}));
    }

    // The server ends the import's connection inside a task: that task is undone whole and says why, the tasks
    // before it stay, and the import given again connects anew and does the rest.
    void aConnectionLostInsideATaskUndoesThatTask()
    {
        if (!testsOnServer())
            QSKIP("on a server only: a file has no connection to lose");
        TestCollection collection;
        collection.addIllustration(illustration(1, u"Old"_s)).addIllustration(illustration(2, u"Gone"_s));
        TestSupplement supplement;
        supplement.addCommand(u"UpdateRecords"_s, u"UpdIll"_s, u"Illustrations"_s)
            .addCommand(u"DeleteRecords"_s, u"OldIll"_s, u"Illustrations"_s)
            .addSourceRow(u"UpdIll"_s, RecordKind::Illustrations, illustration(1, u"Changed"_s))
            .addSourceRow(u"OldIll"_s, RecordKind::Illustrations, illustration(2, QString()));
        const QString path = write(collection);
        const QString supplementPath = write(supplement);
        TDaoDatabase db;
        db.F_Set_Database(path);
        db.Open();
        ServerConnection admin;
        admin.open(path, nullptr, false, false);
        m_onLogLine = [&](const QString &line) {
            if (line != u"EVENT: Deleting records"_s)
                return;
            // Returns once the import's server process has ended.
            admin.run(
                u"SELECT pg_terminate_backend($1, 60000)"_s, {PQbackendPID(db.engineDatabase().server()->handle())});
        };
        QString failure;
        try {
            runImport(db, supplementPath);
        } catch (const EDatabaseError &e) {
            failure = e.message();
        }
        QVERIFY2(failure.startsWith(u"The connection to the %1 was lost: the server was stopped or restarted. The "
                                    "server undoes what the command had begun and not yet finished"_s.arg(
                                        db.engineDatabase().server()->where())),
            qPrintable(failure));
        QCOMPARE(m_log,
            QStringList({u"EVENT: Updating records"_s, u"RESULT: Updated 1 records"_s, u"EVENT: Deleting records"_s}));
        QCOMPARE(queryFile(path, u"SELECT MorvaneID, Title FROM Illustrations ORDER BY MorvaneID"_s),
            QList<QVariantList>({{1, u"Changed"_s}, {2, u"Gone"_s}}));

        m_onLogLine = {};
        m_log.clear();
        runImport(db, supplementPath);
        QCOMPARE(m_log,
            QStringList({u"EVENT: Updating records"_s, u"RESULT: Updated 1 records"_s, u"EVENT: Deleting records"_s,
                u"RESULT: Deleted 1 records"_s}));
        QCOMPARE(queryFile(path, u"SELECT MorvaneID, Title FROM Illustrations ORDER BY MorvaneID"_s),
            QList<QVariantList>({{1, u"Changed"_s}}));
        QVERIFY(!db.engineDatabase().isLinkedTable(u"OldIll"_s));
    }

    void tasksRunUpdatesThenDeletionsThenAdditions()
    {
        TestCollection collection;
        collection.addIllustration(illustration(1, u"Old"_s)).addIllustration(illustration(2, u"Gone"_s));
        TestSupplement supplement;
        supplement.addCommand(u"AddRecords"_s, u"NewIll"_s, u"Illustrations"_s, u"add"_s)
            .addCommand(u"DeleteRecords"_s, u"OldIll"_s, u"Illustrations"_s, u"delete"_s)
            .addCommand(u"UpdateRecords"_s, u"UpdIll"_s, u"Illustrations"_s, u"update"_s)
            .addSourceRow(u"NewIll"_s, RecordKind::Illustrations, illustration(3, u"New"_s))
            .addSourceRow(u"OldIll"_s, RecordKind::Illustrations, illustration(2, QString()))
            .addSourceRow(u"UpdIll"_s, RecordKind::Illustrations, illustration(1, u"Changed"_s));
        const QString path = write(collection);
        runImport(path, write(supplement));
        QCOMPARE(m_log,
            QStringList({u"EVENT: Updating records"_s, u"RESULT: Updated 1 records"_s, u"EVENT: Deleting records"_s,
                u"RESULT: Deleted 1 records"_s, u"EVENT: Adding records"_s, u"RESULT: Added 1 records"_s}));
        QCOMPARE(queryFile(path, u"SELECT MorvaneID, Title FROM Illustrations ORDER BY MorvaneID"_s),
            QList<QVariantList>({{1, u"Changed"_s}, {3, u"New"_s}}));
    }

    // What a supplement deletes is kept as withdrawn by it, and comes back whole, under its own key.
    void aSupplementsDeletionsCanBeRestored()
    {
        TestCollection collection;
        QVariantMap withdrawn = illustration(2, u"Gone"_s);
        withdrawn.insert(u"Topics"_s, u"Grace, Hope"_s);
        collection.addIllustration(illustration(1, u"Stays"_s)).addIllustration(withdrawn);
        TestSupplement supplement;
        supplement.addCommand(u"DeleteRecords"_s, u"OldIll"_s, u"Illustrations"_s)
            .addSourceRow(u"OldIll"_s, RecordKind::Illustrations, illustration(2, QString()));
        const QString path = write(collection);
        const QString supplementPath = write(supplement);
        TDaoDatabase db;
        db.F_Set_Database(path);
        db.Open();
        DeletedRecords::ensureTables(db.engineDatabase());
        runImport(db, supplementPath);
        QCOMPARE(m_log, QStringList({u"EVENT: Deleting records"_s, u"RESULT: Deleted 1 records"_s}));
        const QList<DeletedRecords::Entry> entries = DeletedRecords::entries(db.engineDatabase());
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries[0].title, u"Gone"_s);
        QCOMPARE(DeletedRecords::whyText(entries[0]),
            u"Withdrawn by the supplement %1"_s.arg(QFileInfo(supplementPath).fileName()));
        QVERIFY(entries[0].when.isValid());
        QCOMPARE(entries[0].key, 2);
        restoreDeletedRecords(db.engineDatabase(), RecordKind::Illustrations, {entries[0].id});
        QCOMPARE(queryFile(path, u"SELECT Number, MorvaneID, Title, Topics FROM Illustrations ORDER BY MorvaneID"_s),
            QList<QVariantList>({{1, 1, u"Stays"_s, QVariant()}, {2, 2, u"Gone"_s, u"Grace, Hope"_s}}));
        QCOMPARE(topicNames(path), QStringList({u"Grace"_s, u"Hope"_s}));
        QVERIFY(DeletedRecords::entries(db.engineDatabase()).isEmpty());
    }

    // The import's writes keep the collection's text index in step: what the index offers for a word is what a
    // scan finds, for the texts taken away and for those brought in.
    void importKeepsTheTextIndexInStep()
    {
        NUV_FILE_ONLY("a server keeps its text index inside its tables");
        auto withBody = [](int morvaneId, const QString &title, const QString &body) {
            QVariantMap values = illustration(morvaneId, title);
            values.insert(u"Illustration"_s, body);
            return values;
        };
        TestCollection collection;
        collection.addIllustration(withBody(1, u"Old"_s, u"an old lighthouse"_s))
            .addIllustration(withBody(2, u"Gone"_s, u"a harbour at dusk"_s));
        TestSupplement supplement;
        supplement.addCommand(u"AddRecords"_s, u"NewIll"_s, u"Illustrations"_s, u"add"_s)
            .addCommand(u"DeleteRecords"_s, u"OldIll"_s, u"Illustrations"_s, u"delete"_s)
            .addCommand(u"UpdateRecords"_s, u"UpdIll"_s, u"Illustrations"_s, u"update"_s)
            .addSourceRow(u"NewIll"_s, RecordKind::Illustrations, withBody(3, u"Orchard"_s, u"a fresh orchard"_s))
            .addSourceRow(u"OldIll"_s, RecordKind::Illustrations, illustration(2, QString()))
            .addSourceRow(u"UpdIll"_s, RecordKind::Illustrations, withBody(1, u"Windmill"_s, u"a new windmill"_s));
        const QString path = write(collection);
        {
            EngineDatabase db;
            db.open(path);
            QVERIFY(TextIndex::build(db));
        }
        runImport(path, write(supplement));

        EngineDatabase db;
        db.open(path);
        QVERIFY(TextIndex::isWhole(db, RecordKind::Illustrations));
        auto titles = [&](const QString &where) {
            QStringList found;
            EngineStatement read
                = db.prepare(u"SELECT Title FROM Illustrations WHERE "_s + where + u" ORDER BY Title"_s);
            while (read.step())
                found << read.text(0);
            return found;
        };
        for (const QString &column : {u"Title"_s, u"Illustration"_s}) {
            for (const QString &word :
                {u"old"_s, u"lighthouse"_s, u"gone"_s, u"harbour"_s, u"orchard"_s, u"windmill"_s}) {
                const std::optional<QString> offered = TextIndex::likeCandidates(
                    db, RecordKind::Illustrations, column, JetLikePattern(u"*"_s + word + u"*"_s));
                QVERIFY(offered);
                QCOMPARE(titles(*offered), titles(u"%1 LIKE '%%2%'"_s.arg(sqliteQuoteIdentifier(column), word)));
            }
        }
        QCOMPARE(titles(*TextIndex::likeCandidates(
                     db, RecordKind::Illustrations, u"Illustration"_s, JetLikePattern(u"*orchard*"_s))),
            QStringList {u"Orchard"_s});
    }

    // Added, updated and withdrawn records are found by passage at once on the program's own connection.
    void importKeepsThePassageIndexInStep()
    {
        auto withText = [](int id, const QString &title, const QString &text) {
            QVariantMap values = illustration(id, title);
            values.insert(u"Text"_s, text);
            return values;
        };
        TestCollection collection;
        collection.addIllustration(withText(1, u"Old"_s, u"Luke 15:1-7"_s))
            .addIllustration(withText(2, u"Gone"_s, u"Luke 15:8-10"_s));
        TestSupplement supplement;
        supplement.addCommand(u"AddRecords"_s, u"NewIll"_s, u"Illustrations"_s, u"add"_s)
            .addCommand(u"DeleteRecords"_s, u"OldIll"_s, u"Illustrations"_s, u"delete"_s)
            .addCommand(u"UpdateRecords"_s, u"UpdIll"_s, u"Illustrations"_s, u"update"_s)
            .addSourceRow(u"NewIll"_s, RecordKind::Illustrations, withText(3, u"Found"_s, u"Lk 15:20"_s))
            .addSourceRow(u"OldIll"_s, RecordKind::Illustrations, illustration(2, QString()))
            .addSourceRow(u"UpdIll"_s, RecordKind::Illustrations, withText(1, u"Moved"_s, u"Ps 23"_s));
        TDaoDatabase db;
        db.F_Set_Database(write(collection));
        db.Open();
        EngineDatabase &engine = db.engineDatabase();
        PassageIndex::attach(engine, PassageSearch::recordSpans);
        QVERIFY(PassageIndex::build(engine));
        runImport(db, write(supplement));

        auto titles = [&](const QString &passage) {
            const QString condition = PassageIndex::overlapCondition(
                engine, RecordKind::Illustrations, PassageSearch::spansOf(Scripture::readPassage(passage).ranges));
            QStringList found;
            EngineStatement read
                = engine.prepareJet(u"SELECT [Title] FROM [Illustrations] WHERE %1 ORDER BY [Title]"_s.arg(condition));
            while (read.step())
                found << read.text(0);
            return found;
        };
        EngineStatement queued = engine.prepare(uR"(SELECT count(*) FROM "nuvpassage_Illustrations_queue")"_s);
        QVERIFY(queued.step());
        QCOMPARE(queued.int64(0), 0);
        QCOMPARE(titles(u"Luke 15"_s), QStringList {u"Found"_s});
        QCOMPARE(titles(u"Luke 15:1-10"_s), QStringList {});
        QCOMPARE(titles(u"Psalm 23:1"_s), QStringList {u"Moved"_s});
    }

    void heldRecordsAreNeitherUpdatedNorDeleted()
    {
        TestCollection collection;
        QVariantMap held = illustration(1, u"Mine"_s);
        held.insert(u"do_not_update"_s, u"Yes"_s);
        collection.addIllustration(held).addIllustration(illustration(2, u"Theirs"_s));
        QVariantMap heldSermon = sermon(7, u"My sermon"_s);
        heldSermon.insert(u"Do_not_update"_s, u"Yes"_s);
        collection.addSermon(heldSermon);
        TestSupplement supplement;
        supplement.addCommand(u"UpdateRecords"_s, u"Upd"_s, u"Illustrations"_s)
            .addCommand(u"DeleteRecords"_s, u"Del"_s, u"Illustrations"_s)
            .addCommand(u"DeleteRecords"_s, u"DelSerm"_s, u"Sermons"_s)
            .addSourceRow(u"Upd"_s, RecordKind::Illustrations, illustration(1, u"Overwritten"_s))
            .addSourceRow(u"Upd"_s, RecordKind::Illustrations, illustration(2, u"Updated"_s))
            .addSourceRow(u"Del"_s, RecordKind::Illustrations, illustration(1, QString()))
            .addSourceRow(u"DelSerm"_s, RecordKind::Sermons, sermon(7, QString()));
        const QString path = write(collection);
        runImport(path, write(supplement));
        QCOMPARE(m_log,
            QStringList({u"EVENT: Updating records"_s, u"RESULT: Updated 1 records"_s, u"EVENT: Deleting records"_s,
                u"RESULT: Deleted 0 records"_s, u"EVENT: Deleting records"_s, u"RESULT: Deleted 0 records"_s}));
        QCOMPARE(queryFile(path, u"SELECT MorvaneID, Title FROM Illustrations ORDER BY MorvaneID"_s),
            QList<QVariantList>({{1, u"Mine"_s}, {2, u"Updated"_s}}));
        QCOMPARE(countIn(path, u"SELECT count(*) FROM Sermons"_s), 1);
    }

    void updateLeavesTheUsersColumnsAlone()
    {
        TestCollection collection;
        QVariantMap mine = illustration(1, u"Old"_s);
        mine.insert(u"Date used"_s, u"Easter 2009"_s);
        mine.insert(u"Rating"_s, 4);
        collection.addIllustration(mine);
        QVariantMap mySermon = sermon(5, u"Old sermon"_s);
        mySermon.insert(u"Personal_note"_s, u"Preached twice"_s);
        mySermon.insert(u"DatePreached"_s, QDate(2001, 2, 3));
        collection.addSermon(mySermon);
        QVariantMap incoming = illustration(1, u"New"_s);
        incoming.insert(u"Date used"_s, u"never"_s);
        incoming.insert(u"Rating"_s, 1);
        QVariantMap incomingSermon = sermon(5, u"New sermon"_s);
        incomingSermon.insert(u"Personal_note"_s, u"theirs"_s);
        incomingSermon.insert(u"DatePreached"_s, QDate(2020, 1, 1));
        TestSupplement supplement;
        supplement.addCommand(u"UpdateRecords"_s, u"UpdIll"_s, u"Illustrations"_s)
            .addCommand(u"UpdateRecords"_s, u"UpdSerm"_s, u"Sermons"_s)
            .addSourceRow(u"UpdIll"_s, RecordKind::Illustrations, incoming)
            .addSourceRow(u"UpdSerm"_s, RecordKind::Sermons, incomingSermon);
        const QString path = write(collection);
        runImport(path, write(supplement));
        QCOMPARE(queryFile(path, u"SELECT Title, [Date used], Rating FROM Illustrations"_s),
            QList<QVariantList>({{u"New"_s, u"Easter 2009"_s, 4}}));
        QCOMPARE(queryFile(path, u"SELECT Title, Personal_note, DatePreached FROM Sermons"_s),
            QList<QVariantList>({{u"New sermon"_s, u"Preached twice"_s, u"2001-02-03 00:00:00"_s}}));
    }

    void destinations_data()
    {
        QTest::addColumn<QString>("destName");
        QTest::addColumn<QStringList>("log");
        const QStringList added {u"EVENT: Adding records"_s, u"RESULT: Added 1 records"_s};
        QTest::newRow("Illustrations") << u"Illustrations"_s << added;
        QTest::newRow("Morvane's Illustrations") << u"Morvane's Illustrations"_s << added;
        QTest::newRow("the same in lower case")
            << u"morvane's illustrations"_s
            << QStringList {u"SKIPPED: \"morvane's illustrations\" is neither Illustrations nor Sermons"_s};
        QTest::newRow("lower-case table name")
            << u"illustrations"_s << QStringList {u"SKIPPED: \"illustrations\" is neither Illustrations nor Sermons"_s};
    }

    void destinations()
    {
        QFETCH(QString, destName);
        QFETCH(QStringList, log);
        TestCollection collection;
        TestSupplement supplement;
        supplement.addCommand(u"AddRecords"_s, u"NewIll"_s, destName)
            .addSourceRow(u"NewIll"_s, RecordKind::Illustrations, illustration(9, u"New"_s));
        const QString path = write(collection);
        runImport(path, write(supplement));
        QCOMPARE(m_log, log);
        QCOMPARE(countIn(path, u"SELECT count(*) FROM Illustrations"_s), log.size() == 2 ? 1 : 0);
    }

    void otherCommandsDoNothing()
    {
        TestSupplement supplement;
        supplement.addCommand(u"addrecords"_s, u"NewIll"_s, u"Illustrations"_s)
            .addCommand(u"Import"_s, u"NewIll"_s, u"Illustrations"_s)
            .addSourceRow(u"NewIll"_s, RecordKind::Illustrations, illustration(9, u"New"_s));
        const QString path = write(TestCollection());
        runImport(path, write(supplement));
        QCOMPARE(m_log, QStringList());
        QCOMPARE(m_running, QList<bool>());
        QCOMPARE(countIn(path, u"SELECT count(*) FROM Illustrations"_s), 0);
    }

    void sourceNamesThatCannotBeLinked_data()
    {
        QTest::addColumn<QString>("srcName");
        QTest::addColumn<QString>("line");
        QTest::newRow("Illustrations")
            << u"Illustrations"_s
            << u"SKIPPED: The source table \"Illustrations\" has the name of a collection table"_s;
        QTest::newRow("topics table in capitals")
            << u"TBLILLTOPICS"_s << u"SKIPPED: The source table \"TBLILLTOPICS\" has the name of a collection table"_s;
        QTest::newRow("Sermons") << u"sermons"_s
                                 << u"SKIPPED: The source table \"sermons\" has the name of a collection table"_s;
        QTest::newRow("closing bracket") << u"New]Ill"_s << u"SKIPPED: The source table name \"New]Ill\" holds \"]\""_s;
    }

    void sourceNamesThatCannotBeLinked()
    {
        QFETCH(QString, srcName);
        QFETCH(QString, line);
        TestCollection collection;
        collection.addIllustration(illustration(1, u"Kept"_s)).addTopic(u"Love"_s);
        TestSupplement supplement;
        supplement.addCommand(u"DeleteRecords"_s, srcName, u"Illustrations"_s)
            .addSourceRow(srcName, RecordKind::Illustrations, illustration(1, QString()));
        const QString path = write(collection);
        TDaoDatabase db;
        db.F_Set_Database(path);
        db.Open();
        runImport(db, write(supplement), true);
        QCOMPARE(m_log, QStringList({line}));
        QCOMPARE(collectionTables(db), QStringList({u"Illustrations"_s, u"Sermons"_s, u"tblIllTopics"_s}));
        QCOMPARE(attachedFiles(db), 0);
        QCOMPARE(countIn(path, u"SELECT count(*) FROM Illustrations"_s), 1);
        QCOMPARE(topicNames(path), QStringList({u"Love"_s}));
    }

    // A source table whose name the link cannot carry as it is ("." becomes "#") is read through its link and
    // the link goes again; the result is logged once the task has stayed.
    void sourceNamesWithDots_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("log");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("adding") << u"AddRecords"_s
                                << QStringList({u"EVENT: Adding Topic records"_s, u"EVENT: Adding records"_s,
                                       u"RESULT: Added 1 records"_s})
                                << QStringList({u"Kept"_s, u"New"_s});
        QTest::newRow("updating") << u"UpdateRecords"_s
                                  << QStringList({u"EVENT: Updating Topic records"_s, u"EVENT: Updating records"_s,
                                         u"RESULT: Updated 1 records"_s})
                                  << QStringList({u"Changed"_s});
    }

    void sourceNamesWithDots()
    {
        QFETCH(QString, command);
        QFETCH(QStringList, log);
        QFETCH(QStringList, titles);
        TestCollection collection;
        collection.addIllustration(illustration(1, u"Kept"_s));
        TestSupplement supplement;
        supplement.addCommand(command, u"New.Ill"_s, u"Illustrations"_s)
            .addSourceRow(u"New.Ill"_s, RecordKind::Illustrations,
                command == u"AddRecords"_s ? illustration(2, u"New"_s) : illustration(1, u"Changed"_s));
        const QString path = write(collection);
        TDaoDatabase db;
        db.F_Set_Database(path);
        db.Open();
        runImport(db, write(supplement), true);
        QCOMPARE(m_log, log);
        QStringList kept;
        for (const QVariantList &row : queryFile(path, u"SELECT Title FROM Illustrations ORDER BY Title"_s))
            kept << row.value(0).toString();
        QCOMPARE(kept, titles);
        QCOMPARE(collectionTables(db), QStringList({u"Illustrations"_s, u"Sermons"_s, u"tblIllTopics"_s}));
        QCOMPARE(attachedFiles(db), 0);
    }

    // A supplement with damaged pages is refused before its first task, and the message names it.
    void aDamagedSupplementIsRefusedWhole()
    {
        TestCollection collection;
        collection.addIllustration(illustration(1, u"Old"_s));
        TestSupplement supplement;
        supplement.addCommand(u"UpdateRecords"_s, u"UpdIll"_s, u"Illustrations"_s)
            .addCommand(u"AddRecords"_s, u"NewIll"_s, u"Illustrations"_s);
        supplement.addSourceRow(u"UpdIll"_s, RecordKind::Illustrations, illustration(1, u"Changed"_s));
        for (int i = 2; i < 1000; ++i)
            supplement.addSourceRow(u"NewIll"_s, RecordKind::Illustrations,
                {{u"MorvaneID"_s, i}, {u"Title"_s, u"New %1"_s.arg(i)}, {u"Illustration"_s, QString(300, u'x')}});
        const QString supplementPath = write(supplement);
        {
            QFile file(supplementPath);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.size() > 40 * 4096);
            QVERIFY(file.seek(file.size() - 20 * 4096));
            file.write(QByteArray(4096, '\x55'));
        }
        const QString path = write(collection);
        const QList<QVariantList> before = queryFile(path, u"SELECT * FROM Illustrations"_s);
        try {
            runImport(path, supplementPath);
            QFAIL("a damaged supplement was imported");
        } catch (const EEngineError &error) {
            QVERIFY2(error.message().startsWith(
                         u"Cannot import from '%1': the supplement is damaged ("_s.arg(supplementPath)),
                qPrintable(error.message()));
            QVERIFY2(!error.message().contains(u"Restore the collection"_s), qPrintable(error.message()));
        }
        QCOMPARE(m_log, QStringList());
        QCOMPARE(queryFile(path, u"SELECT * FROM Illustrations"_s), before);
    }

    void anEngineErrorLeavesThatTaskUndone()
    {
        TestCollection collection;
        collection.addIllustration(illustration(1, u"Old"_s));
        TestSupplement supplement;
        supplement.addCommand(u"UpdateRecords"_s, u"UpdIll"_s, u"Illustrations"_s)
            .addCommand(u"AddRecords"_s, u"NewIll"_s, u"Illustrations"_s)
            .addSourceRow(u"NewIll"_s, RecordKind::Illustrations, illustration(2, u"New"_s));
        supplement.addTable(recordTableWithout(RecordKind::Illustrations, u"Replaced"_s), u"UpdIll"_s)
            .addRow(u"UpdIll"_s, illustration(1, u"Changed"_s, u"Love"_s));
        const QString path = write(collection);
        TDaoDatabase db;
        db.F_Set_Database(path);
        db.Open();
        try {
            runImport(db, write(supplement), true);
            QFAIL("the update ran without its Replaced column");
        } catch (const EEngineError &error) {
            QVERIFY2(error.message().contains(u"Replaced"_s), qPrintable(error.message()));
        }
        // The topic step ran inside the task and went with it; the addition after it never ran.
        QCOMPARE(m_log, QStringList({u"EVENT: Updating Topic records"_s, u"EVENT: Updating records"_s}));
        QCOMPARE(m_running, QList<bool>({true, false}));
        QCOMPARE(
            queryFile(path, u"SELECT MorvaneID, Title FROM Illustrations"_s), QList<QVariantList>({{1, u"Old"_s}}));
        QCOMPARE(topicNames(path), QStringList());
        QVERIFY(!db.engineDatabase().isLinkedTable(u"UpdIll"_s));
        QVERIFY(!db.engineDatabase().inTransaction());
        QCOMPARE(attachedFiles(db), 0);
    }

    void topicsFollowTheTasks()
    {
        TestCollection collection;
        collection.addIllustration(illustration(1, u"Old"_s, u"Patience, Grief"_s))
            .addIllustration(illustration(2, u"Withdrawn"_s, u"Envy"_s))
            .addTopic(u"Patience"_s)
            .addTopic(u"Grief"_s)
            .addTopic(u"Envy"_s);
        TestSupplement supplement;
        supplement.addCommand(u"UpdateRecords"_s, u"UpdIll"_s, u"Illustrations"_s)
            .addCommand(u"DeleteRecords"_s, u"OldIll"_s, u"Illustrations"_s)
            .addCommand(u"AddRecords"_s, u"NewIll"_s, u"Morvane's Illustrations"_s)
            .addCommand(u"AddRecords"_s, u"NewSerm"_s, u"Sermons"_s)
            .addSourceRow(u"UpdIll"_s, RecordKind::Illustrations, illustration(1, u"Changed"_s, u"Patience, Hope"_s))
            .addSourceRow(u"OldIll"_s, RecordKind::Illustrations, illustration(2, QString()))
            .addSourceRow(u"NewIll"_s, RecordKind::Illustrations, illustration(3, u"New"_s, u"-\"Joy\", love"_s))
            .addSourceRow(u"NewIll"_s, RecordKind::Illustrations, illustration(4, u"No topics"_s))
            .addSourceRow(u"NewSerm"_s, RecordKind::Sermons, sermon(8, u"New sermon"_s));
        const QString path = write(collection);
        runImport(path, write(supplement), true);
        QCOMPARE(m_log,
            QStringList({u"EVENT: Updating Topic records"_s, u"EVENT: Updating records"_s,
                u"RESULT: Updated 1 records"_s, u"EVENT: Deleting Topic records"_s, u"EVENT: Deleting records"_s,
                u"RESULT: Deleted 1 records"_s, u"EVENT: Adding Topic records"_s, u"EVENT: Adding records"_s,
                u"RESULT: Added 2 records"_s, u"EVENT: Adding records"_s, u"RESULT: Added 1 records"_s}));
        // The update registers the incoming names; the outgoing Grief stays until the table is rebuilt.
        QCOMPARE(topicNames(path), QStringList({u"Grief"_s, u"Hope"_s, u"Joy"_s, u"love"_s, u"Patience"_s}));
    }

    void aLinkLeftBehindIsReplaced()
    {
        TestSupplement other;
        other.addSourceRow(u"NewIll"_s, RecordKind::Illustrations, illustration(5, u"Stale"_s));
        TestSupplement supplement;
        supplement.addCommand(u"AddRecords"_s, u"NewIll"_s, u"Illustrations"_s)
            .addSourceRow(u"NewIll"_s, RecordKind::Illustrations, illustration(6, u"Fresh"_s));
        const QString path = write(TestCollection());
        TDaoDatabase db;
        db.F_Set_Database(path);
        db.Open();
        db.LinkExternalTable(write(other), u"NewIll"_s, u";DATABASE=%s"_s, 0);
        runImport(db, write(supplement));
        QCOMPARE(
            queryFile(path, u"SELECT MorvaneID, Title FROM Illustrations"_s), QList<QVariantList>({{6, u"Fresh"_s}}));
        QVERIFY(!db.engineDatabase().isLinkedTable(u"NewIll"_s));
        QCOMPARE(attachedFiles(db), 0);
    }

    void resultSetsAreClosedBeforeATask()
    {
        TestSupplement supplement;
        supplement.addCommand(u"AddRecords"_s, u"NewIll"_s, u"Sermons"_s)
            .addSourceRow(u"NewIll"_s, RecordKind::Sermons, sermon(6, u"Fresh"_s));
        TestCollection collection;
        collection.addIllustration(illustration(1, u"Shown"_s));
        const QString path = write(collection);
        TDaoDatabase db;
        db.F_Set_Database(path);
        db.Open();
        CollectionResults results(db);
        results.resultDataset(RecordKind::Illustrations)->Open();
        runImport(db, results, write(supplement), false);
        QVERIFY(!results.resultDataset(RecordKind::Illustrations)->Active());
        QCOMPARE(countIn(path, u"SELECT count(*) FROM Sermons"_s), 1);
    }
};

QTEST_GUILESS_MAIN(TestImportRun)
#include "tst_importrun.moc"
