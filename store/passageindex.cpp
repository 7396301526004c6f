#include "passageindex.h"

#include "engine.h"
#include "indexbuild.h"
#include "schema.h"
#include "serverengine.h"
#include "serverpassageindex.h"

#include <QHash>

#include <sqlite3.h>

#include <algorithm>
#include <limits>

namespace {

const QString indexPrefix = QStringLiteral("nuvpassage_");
const char spansFunction[] = "nuvpassage_spans";
// Records indexed between two progress reports.
constexpr int rowsPerStep = 5000;

QString quoted(const QString &name)
{
    return sqliteQuoteIdentifier(name);
}

// The reference fields, read as text.
const QStringList &textColumnsOf(RecordKind kind)
{
    static const QStringList illustrations {QStringLiteral("Text")};
    static const QStringList sermons {QStringLiteral("Main Text"), QStringLiteral("Secondary text")};
    return kind == RecordKind::Illustrations ? illustrations : sermons;
}

// The body, in which references stand in running text.
QString bodyColumnOf(RecordKind kind)
{
    return kind == RecordKind::Illustrations ? QStringLiteral("Illustration") : QStringLiteral("Sermon");
}

// A sermon's structured main text, read as numbers.
const QStringList structuredColumns = {QStringLiteral("BibleBook"), QStringLiteral("BeginChapter"),
    QStringLiteral("BeginVerse"), QStringLiteral("EndChapter"), QStringLiteral("EndVerse")};

// The names of one kind's objects.
struct Names
{
    explicit Names(RecordKind kind)
        : tree(indexPrefix + Schema::recordTableName(kind))
        , ranges(tree + QStringLiteral("_ranges"))
        , rangesByRecord(tree + QStringLiteral("_ranges_record"))
        , queue(tree + QStringLiteral("_queue"))
        , rangeAdded(tree + QStringLiteral("_ranges_insert"))
        , rangeRemoved(tree + QStringLiteral("_ranges_delete"))
        , recordAdded(tree + QStringLiteral("_insert"))
        , recordRemoved(tree + QStringLiteral("_delete"))
        , recordChanged(tree + QStringLiteral("_update"))
        , live(tree + QStringLiteral("_live"))
    { }
    QString tree, ranges, rangesByRecord, queue, rangeAdded, rangeRemoved, recordAdded, recordRemoved, recordChanged,
        live;
};

// The call of the reader on a record row named `row`.
QString spansCall(RecordKind kind, const QString &row)
{
    QStringList arguments {QString::number(int(kind))};
    for (const QString &column : PassageIndex::indexedColumns(kind))
        arguments.append(row + QLatin1Char('.') + quoted(column));
    return QStringLiteral("%1(%2)").arg(QLatin1String(spansFunction), arguments.join(QStringLiteral(", ")));
}

// Adds the ranges of the records (named `r`) that `where` chooses. Names are not qualified: a temporary
// trigger may not qualify the tables it writes.
QString addRangesSql(RecordKind kind, const QString &where)
{
    const Names names(kind);
    return QStringLiteral("INSERT INTO %1(record, first_verse, last_verse) "
                          "SELECT r.%2, json_extract(s.value, '$[0]'), json_extract(s.value, '$[1]') "
                          "FROM %3 AS r, json_each(%4) AS s WHERE %5")
        .arg(quoted(names.ranges), quoted(Schema::recordKeyColumn(kind)), quoted(Schema::recordTableName(kind)),
            spansCall(kind, QStringLiteral("r")), where);
}

// The index's tables come first in createSql(), its triggers after them.
constexpr int tableCount = 4;

// The objects that the file keeps, as the schema stores their texts, in the order they are made.
QStringList createSql(RecordKind kind)
{
    const Names names(kind);
    const QString table = quoted(Schema::recordTableName(kind));
    const QString key = quoted(Schema::recordKeyColumn(kind));
    auto enqueue = [&](const char *row) {
        return QStringLiteral("INSERT INTO %1(record) SELECT %2.%3 WHERE NOT EXISTS "
                              "(SELECT 1 FROM %1 WHERE record = %2.%3);")
            .arg(quoted(names.queue), QLatin1String(row), key);
    };
    QStringList updated {key};
    for (const QString &column : PassageIndex::indexedColumns(kind))
        updated.append(quoted(column));
    return {
        QStringLiteral("CREATE VIRTUAL TABLE %1 USING rtree_i32(id, first_verse, last_verse, +record)")
            .arg(quoted(names.tree)),
        QStringLiteral("CREATE TABLE %1 (id INTEGER PRIMARY KEY, record INTEGER NOT NULL, "
                       "first_verse INTEGER NOT NULL, last_verse INTEGER NOT NULL)")
            .arg(quoted(names.ranges)),
        QStringLiteral("CREATE INDEX %1 ON %2 (record)").arg(quoted(names.rangesByRecord), quoted(names.ranges)),
        QStringLiteral("CREATE TABLE %1 (record INTEGER PRIMARY KEY)").arg(quoted(names.queue)),
        QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 BEGIN INSERT INTO %3(id, first_verse, last_verse, "
                       "record) VALUES (new.id, new.first_verse, new.last_verse, new.record); END")
            .arg(quoted(names.rangeAdded), quoted(names.ranges), quoted(names.tree)),
        QStringLiteral("CREATE TRIGGER %1 AFTER DELETE ON %2 BEGIN DELETE FROM %3 WHERE id = old.id; END")
            .arg(quoted(names.rangeRemoved), quoted(names.ranges), quoted(names.tree)),
        QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 BEGIN %3 END")
            .arg(quoted(names.recordAdded), table, enqueue("new")),
        QStringLiteral("CREATE TRIGGER %1 AFTER DELETE ON %2 BEGIN %3 END")
            .arg(quoted(names.recordRemoved), table, enqueue("old")),
        QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF %2 ON %3 BEGIN %4 %5 END")
            .arg(
                quoted(names.recordChanged), updated.join(QStringLiteral(", ")), table, enqueue("old"), enqueue("new")),
    };
}

QStringList objectNames(RecordKind kind)
{
    const Names names(kind);
    return {names.tree, names.ranges, names.rangesByRecord, names.queue, names.rangeAdded, names.rangeRemoved,
        names.recordAdded, names.recordRemoved, names.recordChanged};
}

QHash<QString, QString> storedSql(EngineDatabase &db)
{
    QHash<QString, QString> objects;
    EngineStatement statement
        = db.prepare(QStringLiteral("SELECT name, sql FROM main.sqlite_schema WHERE substr(name, 1, %1) = ?1")
                         .arg(indexPrefix.size()));
    statement.bind(1, indexPrefix);
    while (statement.step())
        objects.insert(statement.text(0), statement.text(1));
    return objects;
}

bool hasColumns(EngineDatabase &db, RecordKind kind)
{
    const QString table = Schema::recordTableName(kind);
    if (!db.hasTable(table) || db.isLinkedTable(table))
        return false;
    const QStringList present = db.columnNames(table);
    QStringList needed = PassageIndex::indexedColumns(kind);
    needed.append(Schema::recordKeyColumn(kind));
    return std::all_of(needed.begin(), needed.end(),
        [&](const QString &column) { return present.contains(column, Qt::CaseInsensitive); });
}

// The connection's own trigger that indexes a record as soon as it is queued, and takes it off the queue.
void makeLiveTrigger(EngineDatabase &db, RecordKind kind)
{
    const Names names(kind);
    db.executeNative(QStringLiteral("DROP TRIGGER IF EXISTS temp.%1").arg(quoted(names.live)));
    db.executeNative(
        QStringLiteral("CREATE TEMP TRIGGER %1 AFTER INSERT ON main.%2 BEGIN "
                       "DELETE FROM %3 WHERE record = new.record; %4; "
                       "DELETE FROM %2 WHERE record = new.record; END")
            .arg(quoted(names.live), quoted(names.queue), quoted(names.ranges),
                addRangesSql(kind, QStringLiteral("r.%1 = new.record").arg(quoted(Schema::recordKeyColumn(kind))))));
}

void dropLiveTriggers(EngineDatabase &db)
{
    for (const RecordKind kind : kRecordKinds)
        db.executeNative(QStringLiteral("DROP TRIGGER IF EXISTS temp.%1").arg(quoted(Names(kind).live)));
}

void dropParts(EngineDatabase &db, RecordKind kind)
{
    const Names names(kind);
    db.executeNative(QStringLiteral("DROP TRIGGER IF EXISTS temp.%1").arg(quoted(names.live)));
    const QHash<QString, QString> objects = storedSql(db);
    for (const QString &trigger :
        {names.recordAdded, names.recordRemoved, names.recordChanged, names.rangeAdded, names.rangeRemoved}) {
        if (objects.contains(trigger))
            db.executeNative(QStringLiteral("DROP TRIGGER %1").arg(quoted(trigger)));
    }
    for (const QString &table : {names.tree, names.ranges, names.queue})
        db.executeNative(QStringLiteral("DROP TABLE IF EXISTS %1").arg(quoted(table)));
    // Parts of an R*Tree whose table is gone.
    for (auto it = objects.begin(); it != objects.end(); ++it) {
        if (it.key().startsWith(names.tree + QLatin1Char('_')) && it->startsWith(QLatin1String("CREATE TABLE")))
            db.executeNative(QStringLiteral("DROP TABLE IF EXISTS %1").arg(quoted(it.key())));
    }
}

int intArgument(sqlite3_value *value)
{
    const int type = sqlite3_value_numeric_type(value);
    if (type != SQLITE_INTEGER && type != SQLITE_FLOAT)
        return 0;
    const qint64 number = sqlite3_value_int64(value);
    return number > 0 && number < std::numeric_limits<int>::max() ? int(number) : 0;
}

// nuvpassage_spans(kind, values of the indexed columns...): the record's spans as a JSON array of pairs.
void spansFunctionCall(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    const auto *reader = static_cast<const PassageIndex::Reader *>(sqlite3_user_data(context));
    const std::optional<RecordKind> kind = argc > 0 ? recordKindAt(sqlite3_value_int(argv[0])) : std::nullopt;
    if (!kind || argc != 1 + int(PassageIndex::indexedColumns(*kind).size())) {
        sqlite3_result_error(context, "nuvpassage_spans: wrong arguments", -1);
        return;
    }
    PassageIndex::RecordPassages record;
    auto text = [&](int i) {
        const int type = sqlite3_value_type(argv[i]);
        if (type != SQLITE_TEXT && type != SQLITE_BLOB)
            return QString();
        return QString::fromUtf8(
            reinterpret_cast<const char *>(sqlite3_value_text(argv[i])), sqlite3_value_bytes(argv[i]));
    };
    const int texts = int(textColumnsOf(*kind).size());
    for (int i = 1; i <= texts; ++i) {
        if (const QString value = text(i); !value.isEmpty())
            record.texts.append(value);
    }
    record.body = text(texts + 1);
    const int structured = texts + 2;
    if (argc > structured) {
        record.structured = true;
        int *fields[] = {&record.book, &record.beginChapter, &record.beginVerse, &record.endChapter, &record.endVerse};
        for (int i = 0; i < 5; ++i)
            *fields[i] = intArgument(argv[structured + i]);
    }
    QByteArray json = "[";
    try {
        for (const PassageIndex::Span &span : (*reader)(record)) {
            if (json.size() > 1)
                json += ',';
            json += '[' + QByteArray::number(span.first) + ',' + QByteArray::number(span.last) + ']';
        }
    } catch (const std::exception &error) {
        sqlite3_result_error(context, error.what(), -1);
        return;
    }
    json += ']';
    sqlite3_result_text(context, json.constData(), int(json.size()), SQLITE_TRANSIENT);
}

void deleteReader(void *reader)
{
    delete static_cast<PassageIndex::Reader *>(reader);
}

// Indexes the table's records in steps of keys; false when cancelled.
bool fillIndex(EngineDatabase &db, RecordKind kind, qint64 &done, qint64 total, const PassageIndex::Progress &progress)
{
    const QString table = quoted(Schema::recordTableName(kind));
    const QString key = quoted(Schema::recordKeyColumn(kind));
    EngineStatement nextStep = db.prepare(
        QStringLiteral("SELECT count(*), max(k) FROM (SELECT %1 AS k FROM %2 WHERE %1 > ?1 ORDER BY %1 LIMIT %3)")
            .arg(key, table)
            .arg(rowsPerStep));
    EngineStatement add = db.prepare(addRangesSql(kind, QStringLiteral("r.%1 > ?1 AND r.%1 <= ?2").arg(key)));
    QVariant after = std::numeric_limits<qint64>::min();
    while (true) {
        nextStep.reset();
        nextStep.bind(1, after);
        nextStep.step();
        const qint64 rows = nextStep.int64(0);
        if (rows == 0)
            return true;
        const QVariant last = nextStep.int64(1);
        add.reset();
        add.bind(1, after);
        add.bind(2, last);
        while (add.step()) { }
        after = last;
        done += rows;
        if (progress && !progress(done, total))
            return false;
    }
}

bool hasQueued(EngineDatabase &db, RecordKind kind)
{
    EngineStatement any = db.prepare(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(quoted(Names(kind).queue)));
    return any.step();
}

} // namespace

namespace PassageIndex {

bool isIndexObject(const QString &name)
{
    return name.startsWith(indexPrefix, Qt::CaseInsensitive);
}

QStringList indexedColumns(RecordKind kind)
{
    QStringList columns = textColumnsOf(kind);
    columns.append(bodyColumnOf(kind));
    if (kind == RecordKind::Sermons)
        columns.append(structuredColumns);
    return columns;
}

bool isWhole(EngineDatabase &db, RecordKind kind)
{
    if (db.isServer())
        return ServerPassageIndex::isWhole(*db.server(), kind);
    const QHash<QString, QString> objects = storedSql(db);
    const QStringList names = objectNames(kind);
    const QStringList sql = createSql(kind);
    for (int i = 0; i < names.size(); ++i) {
        if (objects.value(names[i]) != sql[i])
            return false;
    }
    return true;
}

void attach(EngineDatabase &db, Reader reader)
{
    if (db.isServer())
        return db.server()->setPassageReader(std::move(reader));
    const int rc = sqlite3_create_function_v2(db.handle(), spansFunction, -1, SQLITE_UTF8,
        new Reader(std::move(reader)), spansFunctionCall, nullptr, nullptr, deleteReader);
    if (rc != SQLITE_OK)
        throw EEngineError(QString::fromUtf8(sqlite3_errmsg(db.handle())));
    // A file that cannot be written needs no triggers; its queued records are read when asked.
    if (sqlite3_db_readonly(db.handle(), "main") != 0)
        return;
    for (const RecordKind kind : kRecordKinds) {
        if (isWhole(db, kind))
            makeLiveTrigger(db, kind);
    }
}

bool isAttached(EngineDatabase &db)
{
    if (db.isServer())
        return bool(db.server()->passageReader());
    try {
        db.prepare(QStringLiteral("SELECT %1(0, NULL)").arg(QLatin1String(spansFunction)));
        return true;
    } catch (const EEngineError &) {
        return false;
    }
}

bool build(EngineDatabase &db, const Progress &progress)
{
    if (db.isServer()) {
        db.server()->addPassageTables();
        return ServerPassageIndex::catchUp(*db.server(), progress);
    }
    const PendingIndexBuild plan
        = pendingIndexBuild(db, [&db](RecordKind kind) { return hasColumns(db, kind) && !isWhole(db, kind); });
    const std::vector<RecordKind> &pending = plan.kinds;
    const qint64 total = plan.rows;
    if (pending.empty())
        return true;
    if (!isAttached(db))
        throw EEngineError(QStringLiteral("The passage index cannot be built without its reader."));
    EngineTransaction transaction(db);
    qint64 done = 0;
    for (const RecordKind kind : pending) {
        dropParts(db, kind);
        const QStringList sql = createSql(kind);
        // The tables first, filled before the triggers that keep them in step exist.
        for (int i = 0; i < tableCount; ++i)
            db.executeNative(sql[i]);
        if (!fillIndex(db, kind, done, total, progress))
            return false;
        const Names names(kind);
        db.executeNative(QStringLiteral("INSERT INTO %1(id, first_verse, last_verse, record) "
                                        "SELECT id, first_verse, last_verse, record FROM %2")
                             .arg(quoted(names.tree), quoted(names.ranges)));
        for (int i = tableCount; i < sql.size(); ++i)
            db.executeNative(sql[i]);
    }
    transaction.commit();
    for (const RecordKind kind : pending)
        makeLiveTrigger(db, kind);
    return true;
}

void catchUp(EngineDatabase &db)
{
    if (db.isServer()) {
        ServerPassageIndex::catchUp(*db.server());
        return;
    }
    for (const RecordKind kind : kRecordKinds) {
        if (!isWhole(db, kind) || !hasQueued(db, kind))
            continue;
        const Names names(kind);
        EngineTransaction transaction(db);
        db.executeNative(QStringLiteral("DELETE FROM main.%1 WHERE record IN (SELECT record FROM main.%2)")
                             .arg(quoted(names.ranges), quoted(names.queue)));
        db.executeNative(addRangesSql(kind,
            QStringLiteral("r.%1 IN (SELECT record FROM main.%2)")
                .arg(quoted(Schema::recordKeyColumn(kind)), quoted(names.queue))));
        db.executeNative(QStringLiteral("DELETE FROM main.%1").arg(quoted(names.queue)));
        transaction.commit();
    }
}

void emptyTable(EngineDatabase &db, const QString &table, const std::function<void()> &deleteEveryRow)
{
    // On a server the records emptied are queued as they go and indexed, as none, before the emptying commits.
    if (db.isServer()) {
        EngineTransaction transaction(db);
        deleteEveryRow();
        transaction.commit();
        return;
    }
    const auto kind = std::find_if(std::begin(kRecordKinds), std::end(kRecordKinds),
        [&](RecordKind k) { return table.compare(Schema::recordTableName(k), Qt::CaseInsensitive) == 0; });
    if (kind == std::end(kRecordKinds) || !isWhole(db, *kind)) {
        deleteEveryRow();
        return;
    }
    const Names names(*kind);
    const QStringList sql = createSql(*kind);
    db.executeNative(QStringLiteral("SAVEPOINT nuvpassage_empty"));
    try {
        for (const QString &trigger :
            {names.recordAdded, names.recordRemoved, names.recordChanged, names.rangeAdded, names.rangeRemoved})
            db.executeNative(QStringLiteral("DROP TRIGGER %1").arg(quoted(trigger)));
        deleteEveryRow();
        for (const QString &emptied : {names.tree, names.ranges, names.queue})
            db.executeNative(QStringLiteral("DELETE FROM %1").arg(quoted(emptied)));
        for (int i = tableCount; i < sql.size(); ++i)
            db.executeNative(sql[i]);
        db.executeNative(QStringLiteral("RELEASE nuvpassage_empty"));
    } catch (...) {
        db.executeNative(QStringLiteral("ROLLBACK TO nuvpassage_empty"));
        db.executeNative(QStringLiteral("RELEASE nuvpassage_empty"));
        throw;
    }
}

void drop(EngineDatabase &db)
{
    if (db.isServer())
        return;
    EngineTransaction transaction(db);
    dropLiveTriggers(db);
    for (const RecordKind kind : kRecordKinds)
        dropParts(db, kind);
    transaction.commit();
}

QString overlapCondition(EngineDatabase &db, RecordKind kind, const std::vector<Span> &spans)
{
    if (db.isServer())
        return ServerPassageIndex::overlapCondition(*db.server(), kind, spans);
    if (!isWhole(db, kind))
        throw EEngineError(QStringLiteral("The collection has no passage index."));
    const Names names(kind);
    // Written so that it stands in a statement of the program's Jet dialect as well.
    const QString key = QLatin1Char('[') + Schema::recordKeyColumn(kind) + QLatin1Char(']');
    QStringList overlaps;
    for (const Span &span : spans) {
        overlaps.append(QStringLiteral("SELECT record FROM %1 WHERE first_verse <= %2 AND last_verse >= %3")
                            .arg(names.tree)
                            .arg(span.last)
                            .arg(span.first));
    }
    if (overlaps.isEmpty())
        return QStringLiteral("0 = 1");
    const QString indexed = QStringLiteral("%1 IN (%2)").arg(key, overlaps.join(QStringLiteral(" UNION ")));
    if (!hasQueued(db, kind))
        return indexed;
    try {
        catchUp(db);
        return indexed;
    } catch (const EEngineError &) {
        if (!isAttached(db))
            throw;
    }
    // A file that cannot be written: the queued records are read here, and named.
    EngineStatement queued = db.prepare(
        QStringLiteral("SELECT r.%1, json_extract(s.value, '$[0]'), json_extract(s.value, '$[1]') FROM main.%2 AS r, "
                       "json_each(%3) AS s WHERE r.%1 IN (SELECT record FROM main.%4)")
            .arg(quoted(Schema::recordKeyColumn(kind)), quoted(Schema::recordTableName(kind)),
                spansCall(kind, QStringLiteral("r")), quoted(names.queue)));
    QStringList matching;
    while (queued.step()) {
        const Span read {int(queued.int64(1)), int(queued.int64(2))};
        const bool overlapping = std::any_of(spans.begin(), spans.end(),
            [&](const Span &span) { return read.first <= span.last && read.last >= span.first; });
        if (overlapping)
            matching.append(QString::number(queued.int64(0)));
    }
    matching.removeDuplicates();
    QString condition = QStringLiteral("(%1 AND %2 NOT IN (SELECT record FROM %3)").arg(indexed, key, names.queue);
    if (!matching.isEmpty())
        condition += QStringLiteral(" OR %1 IN (%2)").arg(key, matching.join(QStringLiteral(", ")));
    return condition + QLatin1Char(')');
}

} // namespace PassageIndex
