#include "serverpassageindex.h"

#include "errors.h"
#include "schema.h"
#include "serverengine.h"
#include "storelog.h"

#include <libpq-fe.h>

#include <QSet>

#include <algorithm>
#include <limits>

namespace {

// Records read and indexed at once; a step of the catch-up is one transaction of at most this many.
constexpr int recordsPerStep = 2000;

QString quoted(const QString &name)
{
    return sqliteQuoteIdentifier(name);
}

struct Names
{
    explicit Names(RecordKind kind)
        : table(Schema::recordTableName(kind))
        , key(Schema::recordKeyColumn(kind))
        , ranges(QStringLiteral("nuvpassage_%1_ranges").arg(table))
        , queue(QStringLiteral("nuvpassage_%1_queue").arg(table))
        , enqueue(QStringLiteral("nuvpassage_%1_enqueue").arg(table))
    { }
    QString table, key, ranges, queue, enqueue;
};

const QStringList triggerNames = {QStringLiteral("nuvpassage_added"), QStringLiteral("nuvpassage_removed"),
    QStringLiteral("nuvpassage_changed"), QStringLiteral("nuvpassage_emptied")};

QString keyArray(const std::vector<qint64> &keys)
{
    QStringList texts;
    texts.reserve(qsizetype(keys.size()));
    for (const qint64 key : keys)
        texts << QString::number(key);
    return QLatin1Char('{') + texts.join(QLatin1Char(',')) + QLatin1Char('}');
}

QString intArray(const std::vector<int> &numbers)
{
    QStringList texts;
    texts.reserve(qsizetype(numbers.size()));
    for (const int n : numbers)
        texts << QString::number(n);
    return QLatin1Char('{') + texts.join(QLatin1Char(',')) + QLatin1Char('}');
}

// The key and the indexed columns, as a select list.
QString indexedList(RecordKind kind, const QString &keyAlias = QString())
{
    const Names names(kind);
    QStringList columns {quoted(names.key) + (keyAlias.isEmpty() ? QString() : QStringLiteral(" AS ") + keyAlias)};
    for (const QString &column : PassageIndex::indexedColumns(kind))
        columns << quoted(column);
    return columns.join(QStringLiteral(", "));
}

int wholeNumber(const QVariant &value)
{
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok && number > 0 && number < std::numeric_limits<int>::max() ? int(number) : 0;
}

// A record row as the reader takes it: the indexed columns from `first` on.
PassageIndex::RecordPassages passagesOf(RecordKind kind, const PGresult *rows, int row, int first)
{
    PassageIndex::RecordPassages record;
    const auto text = [&](int column) {
        if (PQgetisnull(rows, row, column))
            return QString();
        return QString::fromUtf8(PQgetvalue(rows, row, column), PQgetlength(rows, row, column));
    };
    const int texts = kind == RecordKind::Illustrations ? 1 : 2;
    for (int i = 0; i < texts; ++i) {
        if (const QString value = text(first + i); !value.isEmpty())
            record.texts.append(value);
    }
    record.body = text(first + texts);
    if (kind == RecordKind::Sermons) {
        record.structured = true;
        int *fields[] = {&record.book, &record.beginChapter, &record.beginVerse, &record.endChapter, &record.endVerse};
        for (int i = 0; i < 5; ++i)
            *fields[i] = wholeNumber(text(first + texts + 1 + i));
    }
    return record;
}

const PassageIndex::Reader &readerOf(ServerConnection &server)
{
    if (!server.passageReader())
        throw EEngineError(QStringLiteral("The passage index cannot be built without its reader."));
    return server.passageReader();
}

std::vector<qint64> keysOf(const PGresult *rows)
{
    std::vector<qint64> keys;
    for (int r = 0; r < PQntuples(rows); ++r)
        keys.push_back(QByteArray(PQgetvalue(rows, r, 0)).toLongLong());
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

// Indexes the records of `keys`, taken off the queue already. Records locked by another transaction are left to it
// (when it wrote them it queued them again) and queued again here, so that none is lost when it only read them.
void indexRecords(ServerConnection &server, RecordKind kind, const std::vector<qint64> &keys, bool locked)
{
    const Names names(kind);
    const PassageIndex::Reader &reader = readerOf(server);
    for (size_t start = 0; start < keys.size(); start += recordsPerStep) {
        const std::vector<qint64> step(
            keys.begin() + qsizetype(start), keys.begin() + qsizetype(std::min(keys.size(), start + recordsPerStep)));
        const QString wanted = keyArray(step);
        const ServerResult rows = server.run(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ANY($1::bigint[])%4")
                                                 .arg(indexedList(kind), quoted(names.table), quoted(names.key),
                                                     locked ? QString() : QStringLiteral(" FOR SHARE SKIP LOCKED")),
            {wanted});
        std::vector<qint64> skipped;
        if (!locked) {
            const ServerResult present = server.run(QStringLiteral("SELECT %1 FROM %2 WHERE %1 = ANY($1::bigint[])")
                                                        .arg(quoted(names.key), quoted(names.table)),
                {wanted});
            const std::vector<qint64> read = keysOf(rows.get());
            for (const qint64 key : keysOf(present.get())) {
                if (!std::binary_search(read.begin(), read.end(), key))
                    skipped.push_back(key);
            }
        }
        std::vector<qint64> done;
        std::set_difference(step.begin(), step.end(), skipped.begin(), skipped.end(), std::back_inserter(done));
        std::vector<qint64> records;
        std::vector<int> firsts;
        std::vector<int> lasts;
        for (int r = 0; r < PQntuples(rows.get()); ++r) {
            const qint64 key = QByteArray(PQgetvalue(rows.get(), r, 0)).toLongLong();
            for (const PassageIndex::Span &span : reader(passagesOf(kind, rows.get(), r, 1))) {
                records.push_back(key);
                firsts.push_back(std::min(span.first, span.last));
                lasts.push_back(std::max(span.first, span.last));
            }
        }
        server.run(QStringLiteral("DELETE FROM %1 WHERE record = ANY($1::bigint[])").arg(quoted(names.ranges)),
            {keyArray(done)});
        if (!records.empty())
            server.run(QStringLiteral("INSERT INTO %1 (record, verses) SELECT r, int4range(f, l, '[]') FROM "
                                      "unnest($1::bigint[], $2::int[], $3::int[]) AS u(r, f, l)")
                           .arg(quoted(names.ranges)),
                {keyArray(records), intArray(firsts), intArray(lasts)});
        // Queued again as nobody's own, for the next catch-up.
        if (!skipped.empty())
            server.run(QStringLiteral("INSERT INTO %1 (record, xact) SELECT unnest($1::bigint[]), '0'::xid8")
                           .arg(quoted(names.queue)),
                {keyArray(skipped)});
    }
}

bool hasQueued(ServerConnection &server, RecordKind kind)
{
    const ServerResult any = server.run(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(quoted(Names(kind).queue)));
    return PQntuples(any.get()) > 0;
}

qint64 queuedCount(ServerConnection &server, RecordKind kind)
{
    const ServerResult count = server.run(QStringLiteral("SELECT count(*) FROM %1").arg(quoted(Names(kind).queue)));
    return QByteArray(PQgetvalue(count.get(), 0, 0)).toLongLong();
}

// Takes one step of others' queued keys and indexes them, in the open transaction; false when none was left.
bool catchUpStep(ServerConnection &server, RecordKind kind, qint64 &done)
{
    const Names names(kind);
    const ServerResult taken = server.run(
        QStringLiteral("DELETE FROM %1 WHERE ctid = ANY(ARRAY(SELECT ctid FROM %1 LIMIT %2 FOR UPDATE SKIP LOCKED)) "
                       "RETURNING record")
            .arg(quoted(names.queue))
            .arg(recordsPerStep));
    if (PQntuples(taken.get()) == 0)
        return false;
    done += PQntuples(taken.get());
    indexRecords(server, kind, keysOf(taken.get()), false);
    return true;
}

} // namespace

namespace ServerPassageIndex {

QStringList tableStatements(RecordKind kind)
{
    const Names names(kind);
    const QString table = quoted(names.table);
    const QString queue = quoted(names.queue);
    const QString ranges = quoted(names.ranges);
    const QString columns = indexedList(kind);
    // An update queues the keys whose indexed values changed, before and after: a renumbered record under both.
    const QString changed
        = QStringLiteral("SELECT DISTINCT k FROM ((SELECT %1 FROM nuv_new EXCEPT SELECT %2 FROM nuv_old) UNION ALL "
                         "(SELECT %1 FROM nuv_old EXCEPT SELECT %2 FROM nuv_new)) AS c")
              .arg(indexedList(kind, QStringLiteral("k")), columns);
    QStringList statements {
        // Inlined by the planner, so that the GiST index answers it.
        QStringLiteral("CREATE OR REPLACE FUNCTION nuvpassage_overlaps(verses int4range, first integer, last integer) "
                       "RETURNS boolean LANGUAGE sql IMMUTABLE PARALLEL SAFE AS "
                       "$nuv$ SELECT verses && int4range(first, last, '[]') $nuv$"),
        QStringLiteral("CREATE TABLE %1 (record bigint NOT NULL, verses int4range NOT NULL)").arg(ranges),
        QStringLiteral("CREATE INDEX %1 ON %2 USING gist (verses)")
            .arg(quoted(names.ranges + QStringLiteral("_verses")), ranges),
        QStringLiteral("CREATE INDEX %1 ON %2 (record)").arg(quoted(names.ranges + QStringLiteral("_record")), ranges),
        // Who queued a key: the transaction that wrote the record, which indexes it before it commits. No sequence,
        // which would change what lastval() gives after a record is added.
        QStringLiteral("CREATE TABLE %1 (record bigint NOT NULL, xact xid8 NOT NULL DEFAULT pg_current_xact_id())")
            .arg(queue),
        QStringLiteral("CREATE INDEX %1 ON %2 (xact)").arg(quoted(names.queue + QStringLiteral("_xact")), queue),
        QStringLiteral("CREATE OR REPLACE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $nuv$\n"
                       "BEGIN\n"
                       "    IF TG_OP = 'INSERT' THEN\n"
                       "        INSERT INTO %2 (record) SELECT %3 FROM nuv_new;\n"
                       "    ELSIF TG_OP = 'DELETE' THEN\n"
                       "        INSERT INTO %2 (record) SELECT %3 FROM nuv_old;\n"
                       "    ELSIF TG_OP = 'UPDATE' THEN\n"
                       "        INSERT INTO %2 (record) %4;\n"
                       "    ELSE\n"
                       "        DELETE FROM %5;\n"
                       "        DELETE FROM %2;\n"
                       "    END IF;\n"
                       "    RETURN NULL;\n"
                       "EXCEPTION WHEN OTHERS THEN\n"
                       "    RAISE WARNING 'The passage index missed a change to %6: %', SQLERRM;\n"
                       "    RETURN NULL;\n"
                       "END $nuv$")
            .arg(quoted(names.enqueue), queue, quoted(names.key), changed, ranges, names.table),
        QStringLiteral("CREATE TRIGGER nuvpassage_added AFTER INSERT ON %1 REFERENCING NEW TABLE AS nuv_new "
                       "FOR EACH STATEMENT EXECUTE FUNCTION %2()")
            .arg(table, quoted(names.enqueue)),
        QStringLiteral("CREATE TRIGGER nuvpassage_removed AFTER DELETE ON %1 REFERENCING OLD TABLE AS nuv_old "
                       "FOR EACH STATEMENT EXECUTE FUNCTION %2()")
            .arg(table, quoted(names.enqueue)),
        QStringLiteral("CREATE TRIGGER nuvpassage_changed AFTER UPDATE ON %1 REFERENCING OLD TABLE AS nuv_old "
                       "NEW TABLE AS nuv_new FOR EACH STATEMENT EXECUTE FUNCTION %2()")
            .arg(table, quoted(names.enqueue)),
        QStringLiteral(
            "CREATE TRIGGER nuvpassage_emptied AFTER TRUNCATE ON %1 FOR EACH STATEMENT EXECUTE FUNCTION %2()")
            .arg(table, quoted(names.enqueue)),
    };
    return statements;
}

QStringList missingStatements(ServerConnection &server)
{
    QStringList statements;
    for (const RecordKind kind : kRecordKinds) {
        const Names names(kind);
        const ServerTable *table = server.catalog().table(names.table);
        if (!table || server.catalog().table(names.ranges) || server.catalog().table(names.queue))
            continue;
        const QStringList wanted = PassageIndex::indexedColumns(kind) + QStringList {names.key};
        const bool complete = std::all_of(wanted.begin(), wanted.end(), [&](const QString &column) {
            return std::any_of(table->columns.begin(), table->columns.end(),
                [&](const ServerColumn &c) { return c.name.compare(column, Qt::CaseInsensitive) == 0; });
        });
        if (!complete)
            continue;
        statements += tableStatements(kind);
        statements << QStringLiteral("INSERT INTO %1 (record, xact) SELECT %2, '0'::xid8 FROM %3")
                          .arg(quoted(names.queue), quoted(names.key), quoted(names.table));
    }
    return statements;
}

bool isWhole(ServerConnection &server, RecordKind kind)
{
    const Names names(kind);
    if (!server.catalog().table(names.table) || !server.catalog().table(names.ranges)
        || !server.catalog().table(names.queue))
        return false;
    const ServerResult triggers = server.run(
        QStringLiteral("SELECT count(*) FROM pg_trigger WHERE tgrelid = to_regclass($1) AND tgname = ANY($2::text[]) "
                       "AND tgenabled <> 'D'"),
        {quoted(names.table), QLatin1Char('{') + triggerNames.join(QLatin1Char(',')) + QLatin1Char('}')});
    return QByteArray(PQgetvalue(triggers.get(), 0, 0)).toInt() == triggerNames.size();
}

void indexOwnQueue(ServerConnection &server)
{
    // One statement for both kinds: it runs before every commit that wrote rows.
    QStringList parts;
    for (const RecordKind kind : kRecordKinds) {
        const Names names(kind);
        if (server.catalog().table(names.queue))
            parts << QStringLiteral("(DELETE FROM %1 WHERE xact = pg_current_xact_id() RETURNING %2, record)")
                         .arg(quoted(names.queue))
                         .arg(int(kind));
    }
    if (parts.isEmpty())
        return;
    QStringList ctes;
    QStringList selects;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        ctes << QStringLiteral("q%1 AS %2").arg(i).arg(parts[i]);
        selects << QStringLiteral("SELECT * FROM q%1").arg(i);
    }
    const ServerResult taken = server.run(
        QStringLiteral("WITH %1 %2").arg(ctes.join(QStringLiteral(", ")), selects.join(QStringLiteral(" UNION ALL "))));
    for (const RecordKind kind : kRecordKinds) {
        std::vector<qint64> keys;
        for (int r = 0; r < PQntuples(taken.get()); ++r) {
            if (QByteArray(PQgetvalue(taken.get(), r, 0)).toInt() == int(kind))
                keys.push_back(QByteArray(PQgetvalue(taken.get(), r, 1)).toLongLong());
        }
        std::sort(keys.begin(), keys.end());
        keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
        // The records this transaction wrote are locked by it already.
        if (!keys.empty())
            indexRecords(server, kind, keys, true);
    }
}

bool catchUp(ServerConnection &server, const PassageIndex::Progress &progress)
{
    std::vector<std::pair<RecordKind, qint64>> queued;
    qint64 total = 0;
    for (const RecordKind kind : kRecordKinds) {
        if (!isWhole(server, kind))
            continue;
        if (const qint64 count = queuedCount(server, kind); count > 0) {
            queued.emplace_back(kind, count);
            total += count;
        }
    }
    readerOf(server);
    qint64 done = 0;
    for (const auto &[kind, count] : queued) {
        // No more than was queued at the start: a record another desk holds comes back to the queue at once.
        const qint64 end = done + count;
        for (bool more = true; more && done < end;) {
            server.beginTransaction();
            try {
                more = catchUpStep(server, kind, done);
                server.commit();
            } catch (...) {
                server.rollback();
                throw;
            }
            // What was indexed stays so; a cancelled catch-up goes on at the next one.
            if (progress && !progress(std::min(done, total), total))
                return false;
        }
    }
    if (done > 0)
        qCDebug(lcStore) << "passage index: indexed" << done << "queued records";
    return true;
}

QString overlapCondition(ServerConnection &server, RecordKind kind, const std::vector<PassageIndex::Span> &spans)
{
    if (!isWhole(server, kind))
        throw EEngineError(QStringLiteral("The collection has no passage index."));
    const Names names(kind);
    const QString key = QLatin1Char('[') + names.key + QLatin1Char(']');
    QStringList overlaps;
    for (const PassageIndex::Span &span : spans) {
        overlaps << QStringLiteral("SELECT record FROM [%1] WHERE nuvpassage_overlaps(verses, %2, %3)")
                        .arg(names.ranges)
                        .arg(std::min(span.first, span.last))
                        .arg(std::max(span.first, span.last));
    }
    if (overlaps.isEmpty())
        return QStringLiteral("0 = 1");
    const QString indexed = QStringLiteral("%1 IN (%2)").arg(key, overlaps.join(QStringLiteral(" UNION ")));
    if (!hasQueued(server, kind))
        return indexed;
    if (!server.isReadOnly()) {
        try {
            catchUp(server);
        } catch (const EEngineError &) {
            // A role that may not write them: the queued records are read below.
        }
        if (!hasQueued(server, kind))
            return indexed;
    }
    // Queued records that cannot be indexed here (a read-only desk, records another desk holds): read and named.
    const ServerResult rows
        = server.run(QStringLiteral("SELECT %1 FROM %2 WHERE %3 IN (SELECT record FROM %4)")
                         .arg(indexedList(kind), quoted(names.table), quoted(names.key), quoted(names.queue)));
    QStringList matching;
    for (int r = 0; r < PQntuples(rows.get()); ++r) {
        for (const PassageIndex::Span &read : readerOf(server)(passagesOf(kind, rows.get(), r, 1))) {
            const bool overlapping = std::any_of(spans.begin(), spans.end(), [&](const PassageIndex::Span &span) {
                return std::min(read.first, read.last) <= std::max(span.first, span.last)
                    && std::max(read.first, read.last) >= std::min(span.first, span.last);
            });
            if (overlapping) {
                matching << QString::fromUtf8(PQgetvalue(rows.get(), r, 0));
                break;
            }
        }
    }
    QString condition = QStringLiteral("(%1 AND %2 NOT IN (SELECT record FROM [%3])").arg(indexed, key, names.queue);
    if (!matching.isEmpty())
        condition += QStringLiteral(" OR %1 IN (%2)").arg(key, matching.join(QStringLiteral(", ")));
    return condition + QLatin1Char(')');
}

} // namespace ServerPassageIndex
