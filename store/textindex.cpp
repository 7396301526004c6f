#include "textindex.h"

#include "engine.h"
#include "fieldcatalogue.h"
#include "indexbuild.h"
#include "schema.h"
#include "storelog.h"

#include <QHash>

#include <sqlite3.h>

#include <algorithm>
#include <limits>

namespace {

const QString indexPrefix = QStringLiteral("nuvindex_");
// Rows indexed between two progress reports: a fraction of a second.
constexpr int rowsPerStep = 2000;

// Fetching a candidate row by its key and testing the Like on it takes about as long as reading this many
// entries of a trigram's list of rows.
constexpr qint64 rowCostInListEntries = 64;

QString quoted(const QString &name)
{
    return sqliteQuoteIdentifier(name);
}

QString indexTableName(RecordKind kind, QString column)
{
    return indexPrefix + Schema::recordTableName(kind) + QLatin1Char('_')
        + column.replace(QLatin1Char(' '), QLatin1Char('_'));
}

QString triggerName(RecordKind kind, const char *event)
{
    return indexPrefix + Schema::recordTableName(kind) + QLatin1Char('_') + QLatin1String(event);
}

QString createIndexTableSql(RecordKind kind, const QString &column)
{
    return QStringLiteral("CREATE VIRTUAL TABLE %1 USING fts5(%2, content=%3, content_rowid=%4, "
                          "tokenize='trigram', detail=none, columnsize=0)")
        .arg(quoted(indexTableName(kind, column)), quoted(column), sqliteQuoteText(Schema::recordTableName(kind)),
            sqliteQuoteText(Schema::recordKeyColumn(kind)));
}

// FTS5's own commands: a row added, or a row taken out by the values it was indexed with.
QString addStatement(RecordKind kind, const QString &column, const QString &from)
{
    return QStringLiteral("INSERT INTO %1(rowid, %2) SELECT %3.%4, %3.%2")
        .arg(quoted(indexTableName(kind, column)), quoted(column), from, quoted(Schema::recordKeyColumn(kind)));
}

QString removeStatement(RecordKind kind, const QString &column, const QString &from)
{
    const QString index = quoted(indexTableName(kind, column));
    return QStringLiteral("INSERT INTO %1(%1, rowid, %2) SELECT 'delete', %3.%4, %3.%2")
        .arg(index, quoted(column), from, quoted(Schema::recordKeyColumn(kind)));
}

// The trigger texts as stored in the schema. An update reindexes a column only when its stored value
// changed, byte for byte (the columns' own collation would call "a" and "A" equal and needs our code).
QStringList createTriggerSql(RecordKind kind)
{
    const QString table = quoted(Schema::recordTableName(kind));
    const QString key = quoted(Schema::recordKeyColumn(kind));
    const QStringList columns = TextIndex::indexedColumns(kind);
    QString inserts;
    QString deletes;
    QString updates;
    QStringList updated {key};
    for (const QString &column : columns) {
        const QString changed = QStringLiteral(" WHERE old.%1 IS NOT new.%1 OR old.%2 IS NOT new.%2 COLLATE BINARY")
                                    .arg(key, quoted(column));
        inserts += QStringLiteral(" ") + addStatement(kind, column, QStringLiteral("new")) + QLatin1Char(';');
        deletes += QStringLiteral(" ") + removeStatement(kind, column, QStringLiteral("old")) + QLatin1Char(';');
        updates
            += QStringLiteral(" ") + removeStatement(kind, column, QStringLiteral("old")) + changed + QLatin1Char(';');
        updates += QStringLiteral(" ") + addStatement(kind, column, QStringLiteral("new")) + changed + QLatin1Char(';');
        updated.append(quoted(column));
    }
    return {QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 BEGIN%3 END")
                .arg(quoted(triggerName(kind, "insert")), table, inserts),
        QStringLiteral("CREATE TRIGGER %1 AFTER DELETE ON %2 BEGIN%3 END")
            .arg(quoted(triggerName(kind, "delete")), table, deletes),
        QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF %2 ON %3 BEGIN%4 END")
            .arg(quoted(triggerName(kind, "update")), updated.join(QStringLiteral(", ")), table, updates)};
}

struct SchemaObject
{
    QString type;
    QString sql;
};

// The index's objects in the file, by name.
QHash<QString, SchemaObject> indexObjects(EngineDatabase &db)
{
    QHash<QString, SchemaObject> objects;
    EngineStatement statement
        = db.prepare(QStringLiteral("SELECT name, type, sql FROM main.sqlite_schema WHERE substr(name, 1, %1) = ?1")
                         .arg(indexPrefix.size()));
    statement.bind(1, indexPrefix);
    while (statement.step())
        objects.insert(statement.text(0), {statement.text(1), statement.text(2)});
    return objects;
}

bool hasColumns(EngineDatabase &db, RecordKind kind)
{
    const QString table = Schema::recordTableName(kind);
    if (!db.hasTable(table) || db.isLinkedTable(table))
        return false;
    const QStringList present = db.columnNames(table);
    QStringList needed = TextIndex::indexedColumns(kind);
    needed.append(Schema::recordKeyColumn(kind));
    for (const QString &column : needed) {
        if (!present.contains(column, Qt::CaseInsensitive))
            return false;
    }
    return true;
}

void dropParts(EngineDatabase &db, const QString &namePrefix)
{
    const QHash<QString, SchemaObject> objects = indexObjects(db);
    // Triggers first, so that no write fires into a table that is gone; a virtual table takes its own
    // tables with it.
    for (const char *type : {"trigger", "table"}) {
        for (auto it = objects.begin(); it != objects.end(); ++it) {
            if (!it.key().startsWith(namePrefix) || it->type != QLatin1String(type))
                continue;
            const bool isVirtual = it->sql.startsWith(QLatin1String("CREATE VIRTUAL"), Qt::CaseInsensitive);
            if (it->type == QLatin1String("trigger"))
                db.executeNative(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(quoted(it.key())));
            else if (isVirtual)
                db.executeNative(QStringLiteral("DROP TABLE IF EXISTS %1").arg(quoted(it.key())));
        }
    }
    // What is left are tables of a virtual table that is gone.
    for (auto it = objects.begin(); it != objects.end(); ++it) {
        if (it.key().startsWith(namePrefix) && it->type == QLatin1String("table"))
            db.executeNative(QStringLiteral("DROP TABLE IF EXISTS %1").arg(quoted(it.key())));
    }
}

// Indexes the table's rows in steps of keys; false when cancelled.
bool fillIndex(EngineDatabase &db, RecordKind kind, qint64 &done, qint64 total, const TextIndex::Progress &progress)
{
    const QString table = quoted(Schema::recordTableName(kind));
    const QString key = quoted(Schema::recordKeyColumn(kind));
    EngineStatement nextStep = db.prepare(
        QStringLiteral("SELECT count(*), max(k) FROM (SELECT %1 AS k FROM %2 WHERE %1 > ?1 ORDER BY %1 LIMIT %3)")
            .arg(key, table)
            .arg(rowsPerStep));
    std::vector<EngineStatement> adds;
    for (const QString &column : TextIndex::indexedColumns(kind)) {
        adds.push_back(db.prepare(QStringLiteral("%1 FROM %2 WHERE %3 > ?1 AND %3 <= ?2")
                                      .arg(addStatement(kind, column, table), table, key)));
    }
    QVariant after = std::numeric_limits<qint64>::min();
    while (true) {
        nextStep.reset();
        nextStep.bind(1, after);
        nextStep.step();
        const qint64 rows = nextStep.int64(0);
        if (rows == 0)
            return true;
        const QVariant last = nextStep.int64(1);
        for (EngineStatement &add : adds) {
            add.reset();
            add.bind(1, after);
            add.bind(2, last);
            while (add.step()) { }
        }
        after = last;
        done += rows;
        if (progress && !progress(done, total))
            return false;
    }
}

// Every trigram of the pattern's runs, overlapping, each once. The runs come folded by the collection's
// letter-case rule. Every character that rule folds to an ASCII character FTS5 folds to the same one; other
// characters FTS5 may fold otherwise, so only runs of ASCII serve.
QStringList patternTrigrams(const JetLikePattern &pattern)
{
    QStringList trigrams;
    for (const std::u32string &run : pattern.literalRuns()) {
        size_t start = 0;
        while (start < run.size()) {
            size_t end = start;
            while (end < run.size() && run[end] < 0x80 && run[end] != 0)
                ++end;
            for (size_t i = start; i + 3 <= end; ++i) {
                QString trigram;
                for (size_t k = i; k < i + 3; ++k)
                    trigram.append(QChar(char16_t(run[k])));
                trigrams.append(trigram);
            }
            start = end + 1;
        }
    }
    trigrams.removeDuplicates();
    return trigrams;
}

QString matchExpression(const QStringList &trigrams)
{
    QStringList phrases;
    for (QString trigram : trigrams)
        phrases.append(QLatin1Char('"') + trigram.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"'));
    return phrases.join(QStringLiteral(" AND "));
}

// How many rows hold a trigram, read from the index's own table of its terms without reading any row. The
// connection makes that table in its temporary schema, so the file never holds it; a read-only connection
// writes nothing, not even there, and counts the rows through the index itself.
class TermRows
{
public:
    TermRows(EngineDatabase &db, const QString &index)
        : m_vocabulary(sqlite3_db_readonly(db.handle(), "main") != 1)
    {
        if (m_vocabulary) {
            const QString terms = quoted(index + QStringLiteral("_terms"));
            db.executeNative(QStringLiteral("CREATE VIRTUAL TABLE IF NOT EXISTS temp.%1 USING fts5vocab(main, %2, row)")
                                 .arg(terms, sqliteQuoteText(index)));
            m_count = db.prepare(QStringLiteral("SELECT doc FROM temp.%1 WHERE term = ?1").arg(terms));
        } else {
            m_count = db.prepare(QStringLiteral("SELECT count(*) FROM %1 WHERE %1 MATCH ?1").arg(quoted(index)));
        }
    }

    qint64 of(const QString &trigram)
    {
        m_count.reset();
        m_count.bind(1, m_vocabulary ? trigram : matchExpression({trigram}));
        return m_count.step() ? m_count.int64(0) : 0;
    }

private:
    bool m_vocabulary;
    EngineStatement m_count;
};

} // namespace

namespace TextIndex {

bool isIndexObject(const QString &name)
{
    return name.startsWith(indexPrefix, Qt::CaseInsensitive);
}

QStringList indexedColumns(RecordKind kind)
{
    QStringList columns;
    const TableDef &table = Schema::recordTable(kind);
    for (const QString &column : FieldCatalogue::textColumns(kind))
        columns.append(table.column(column)->name);
    return columns;
}

bool isWhole(EngineDatabase &db, RecordKind kind)
{
    // A server keeps its trigram index as part of its tables.
    if (db.isServer())
        return true;
    const QHash<QString, SchemaObject> objects = indexObjects(db);
    for (const QString &column : indexedColumns(kind)) {
        if (objects.value(indexTableName(kind, column)).sql != createIndexTableSql(kind, column))
            return false;
    }
    const QStringList triggers = createTriggerSql(kind);
    const char *events[] = {"insert", "delete", "update"};
    for (int i = 0; i < 3; ++i) {
        if (objects.value(triggerName(kind, events[i])).sql != triggers[i])
            return false;
    }
    return true;
}

bool build(EngineDatabase &db, const Progress &progress)
{
    if (db.isServer())
        return true;
    const PendingIndexBuild plan
        = pendingIndexBuild(db, [&db](RecordKind kind) { return hasColumns(db, kind) && !isWhole(db, kind); });
    const std::vector<RecordKind> &pending = plan.kinds;
    const qint64 total = plan.rows;
    if (pending.empty())
        return true;
    qCDebug(lcStore) << "building the text index of" << pending.size() << "tables," << total << "records";
    EngineTransaction transaction(db);
    qint64 done = 0;
    for (const RecordKind kind : pending) {
        dropParts(db, indexPrefix + Schema::recordTableName(kind) + QLatin1Char('_'));
        for (const QString &column : indexedColumns(kind))
            db.executeNative(createIndexTableSql(kind, column));
        if (!fillIndex(db, kind, done, total, progress)) {
            qCDebug(lcStore) << "text index build cancelled after" << done << "records";
            return false;
        }
        for (const QString &trigger : createTriggerSql(kind))
            db.executeNative(trigger);
    }
    transaction.commit();
    qCDebug(lcStore) << "text index built";
    return true;
}

void emptyTable(EngineDatabase &db, const QString &table, const std::function<void()> &deleteEveryRow)
{
    if (db.isServer())
        return deleteEveryRow();
    const auto kind = std::find_if(std::begin(kRecordKinds), std::end(kRecordKinds),
        [&](RecordKind k) { return table.compare(Schema::recordTableName(k), Qt::CaseInsensitive) == 0; });
    if (kind == std::end(kRecordKinds) || !isWhole(db, *kind)) {
        deleteEveryRow();
        return;
    }
    db.executeNative(QStringLiteral("SAVEPOINT nuvindex_empty"));
    try {
        for (const char *event : {"insert", "delete", "update"})
            db.executeNative(QStringLiteral("DROP TRIGGER %1").arg(quoted(triggerName(*kind, event))));
        deleteEveryRow();
        for (const QString &column : indexedColumns(*kind)) {
            const QString index = quoted(indexTableName(*kind, column));
            db.executeNative(QStringLiteral("INSERT INTO %1(%1) VALUES('delete-all')").arg(index));
        }
        for (const QString &trigger : createTriggerSql(*kind))
            db.executeNative(trigger);
        db.executeNative(QStringLiteral("RELEASE nuvindex_empty"));
    } catch (...) {
        // After a full disk the engine may have rolled back the whole transaction, savepoint and all; the
        // error to report is the one that stopped the emptying.
        if (!sqlite3_get_autocommit(db.handle())) {
            try {
                db.executeNative(QStringLiteral("ROLLBACK TO nuvindex_empty; RELEASE nuvindex_empty"));
            } catch (const EEngineError &) { }
        }
        throw;
    }
}

void drop(EngineDatabase &db)
{
    if (db.isServer())
        return;
    EngineTransaction transaction(db);
    dropParts(db, indexPrefix);
    transaction.commit();
}

TrigramChoice chooseTrigrams(EngineDatabase &db, RecordKind kind, const QString &column, const JetLikePattern &pattern)
{
    TrigramChoice choice;
    const QString index = indexTableName(kind, column);
    std::vector<std::pair<qint64, QString>> ranked;
    {
        TermRows rows(db, index);
        for (const QString &trigram : patternTrigrams(pattern))
            ranked.emplace_back(rows.of(trigram), trigram);
    }
    if (ranked.empty())
        return choice;
    // Rarest first: the intersection is small from the start, and each further list is read only where it
    // meets it.
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    choice.trigrams.append(ranked.front().second);
    choice.candidates = ranked.front().first;
    EngineStatement count = db.prepare(QStringLiteral("SELECT count(*) FROM %1 WHERE %1 MATCH ?1").arg(quoted(index)));
    qint64 listed = ranked.front().first;
    for (size_t i = 1; i < ranked.size() && choice.candidates > 0; ++i) {
        // Asking costs a read of every list chosen so far and the new one; once the rows left cost less to
        // fetch and test than that, a further trigram cannot pay for itself.
        if (choice.candidates * rowCostInListEntries <= listed + ranked[i].first)
            break;
        QStringList trial = choice.trigrams;
        trial.append(ranked[i].second);
        count.reset();
        count.bind(1, matchExpression(trial));
        count.step();
        const qint64 left = count.int64(0);
        if (left < choice.candidates) {
            choice.trigrams = trial;
            choice.candidates = left;
            listed += ranked[i].first;
        }
    }
    return choice;
}

std::optional<QString> likeCandidates(
    EngineDatabase &db, RecordKind kind, const QString &column, const JetLikePattern &pattern)
{
    const QStringList columns = indexedColumns(kind);
    const auto found = std::find_if(columns.begin(), columns.end(),
        [&](const QString &indexed) { return indexed.compare(column, Qt::CaseInsensitive) == 0; });
    if (found == columns.end())
        return std::nullopt;
    const TrigramChoice choice = chooseTrigrams(db, kind, *found, pattern);
    if (choice.trigrams.isEmpty())
        return std::nullopt;
    const QString index = quoted(indexTableName(kind, *found));
    return QStringLiteral("%1 IN (SELECT rowid FROM %2 WHERE %2 MATCH %3)")
        .arg(quoted(Schema::recordKeyColumn(kind)), index, sqliteQuoteText(matchExpression(choice.trigrams)));
}

std::optional<LikePrefilter> prefilterFor(EngineDatabase &db, const QString &table)
{
    if (db.isServer())
        return std::nullopt;
    for (const RecordKind kind : kRecordKinds) {
        if (table.compare(Schema::recordTableName(kind), Qt::CaseInsensitive) != 0)
            continue;
        if (!isWhole(db, kind))
            return std::nullopt;
        return LikePrefilter([&db, kind](const QString &column, const JetLikePattern &pattern) {
            return likeCandidates(db, kind, column, pattern);
        });
    }
    return std::nullopt;
}

} // namespace TextIndex
