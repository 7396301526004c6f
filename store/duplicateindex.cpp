#include "duplicateindex.h"

#include "engine.h"
#include "schema.h"
#include "serverengine.h"

#include <QByteArray>
#include <QHash>
#include <QSet>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <map>
#include <numeric>

namespace {

const QString prefix = QStringLiteral("nuvdup_");

constexpr int kHashes = 64;
// Bands of three: bodies sharing 75% of their runs meet in a bucket with a chance of 0.998, bodies sharing 10%
// with one of 0.012; the signatures then decide.
constexpr int kBands = 12;
constexpr int kRows = 3;
constexpr double kSimilar = 0.5;
constexpr int kRowsPerStep = 2000;

// RTF groups whose text is no part of the body.
const QSet<QString> &skippedDestinations()
{
    static const QSet<QString> names {QStringLiteral("fonttbl"), QStringLiteral("colortbl"),
        QStringLiteral("stylesheet"), QStringLiteral("info"), QStringLiteral("pict"), QStringLiteral("header"),
        QStringLiteral("footer"), QStringLiteral("listtable"), QStringLiteral("listoverridetable"),
        QStringLiteral("themedata"), QStringLiteral("generator")};
    return names;
}

// The text of an RTF body without its formatting: only the words matter, so control words end a word and
// destinations that hold no body text are passed over.
QString plainTextOf(const QString &body)
{
    if (!body.startsWith(QLatin1String("{\\rtf")))
        return body;
    QString text;
    text.reserve(body.size());
    std::vector<bool> skipping {false};
    const qsizetype n = body.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = body[i];
        if (c == QLatin1Char('{')) {
            skipping.push_back(skipping.back());
        } else if (c == QLatin1Char('}')) {
            if (skipping.size() > 1)
                skipping.pop_back();
        } else if (c == QLatin1Char('\\') && i + 1 < n) {
            const QChar next = body[++i];
            if (next == QLatin1Char('\\') || next == QLatin1Char('{') || next == QLatin1Char('}')) {
                if (!skipping.back())
                    text.append(next);
            } else if (next == QLatin1Char('\'') && i + 2 < n) {
                bool ok = false;
                const int code = body.mid(i + 1, 2).toInt(&ok, 16);
                i += 2;
                if (ok && !skipping.back())
                    text.append(QChar(char16_t(code)));
            } else if (next == QLatin1Char('*')) {
                skipping.back() = true;
            } else if (next.isLetter()) {
                const qsizetype start = i;
                while (i < n && body[i].isLetter() && body[i].unicode() < 0x80)
                    ++i;
                const QString word = body.mid(start, i - start);
                const qsizetype digits = i;
                if (i < n && (body[i] == QLatin1Char('-') || body[i].isDigit()))
                    ++i;
                while (i < n && body[i].isDigit())
                    ++i;
                const int parameter = body.mid(digits, i - digits).toInt();
                if (i >= n || body[i] != QLatin1Char(' '))
                    --i;
                if (skippedDestinations().contains(word)) {
                    skipping.back() = true;
                } else if (!skipping.back()) {
                    if (word == QLatin1String("u")) {
                        text.append(QChar(char16_t(parameter < 0 ? parameter + 65536 : parameter)));
                        // The stand-in character after \uN.
                        if (i + 1 < n && body[i + 1] != QLatin1Char('\\') && body[i + 1] != QLatin1Char('{')
                            && body[i + 1] != QLatin1Char('}'))
                            ++i;
                    } else {
                        text.append(QLatin1Char(' '));
                    }
                }
            } else if (!skipping.back()) {
                text.append(QLatin1Char(' '));
            }
        } else if (!skipping.back() && c != QLatin1Char('\r') && c != QLatin1Char('\n')) {
            text.append(c);
        }
    }
    return text;
}

std::uint64_t mix(std::uint64_t x)
{
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

std::uint64_t wordHash(const QString &word)
{
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (const QChar c : word) {
        h ^= c.unicode();
        h *= 0x100000001b3ULL;
    }
    return mix(h);
}

struct Permutations
{
    std::array<std::uint64_t, kHashes> a;
    std::array<std::uint64_t, kHashes> b;
    Permutations()
    {
        std::uint64_t seed = 20270104;
        for (int i = 0; i < kHashes; ++i) {
            a[i] = mix(seed++) | 1;
            b[i] = mix(seed++);
        }
    }
};

const Permutations &permutations()
{
    static const Permutations p;
    return p;
}

std::int64_t bucketOf(const std::vector<std::uint32_t> &minHashes, int band)
{
    std::uint64_t h = mix(std::uint64_t(band) + 1);
    for (int r = 0; r < kRows; ++r)
        h = mix(h ^ minHashes[band * kRows + r]);
    return std::int64_t(h);
}

QList<qint64> bandsOf(const std::vector<std::uint32_t> &minHashes)
{
    QList<qint64> bands;
    for (int band = 0; band < kBands && minHashes.size() == size_t(kHashes); ++band)
        bands.append(qint64(bucketOf(minHashes, band)));
    return bands;
}

QByteArray blobOf(const std::vector<std::uint32_t> &minHashes)
{
    return QByteArray(reinterpret_cast<const char *>(minHashes.data()), qsizetype(minHashes.size() * 4));
}

std::vector<std::uint32_t> minHashesOf(const QByteArray &blob)
{
    std::vector<std::uint32_t> values(size_t(blob.size() / 4));
    std::memcpy(values.data(), blob.constData(), values.size() * 4);
    return values;
}

QString quoted(const QString &name)
{
    return sqliteQuoteIdentifier(name);
}

QString signatures(RecordKind kind)
{
    return quoted(DuplicateIndex::objectName(kind, ""));
}

QString buckets(RecordKind kind)
{
    return quoted(DuplicateIndex::objectName(kind, "_buckets"));
}

QString queue(RecordKind kind)
{
    return quoted(DuplicateIndex::objectName(kind, "_queue"));
}

QString shared(RecordKind kind)
{
    return quoted(DuplicateIndex::objectName(kind, "_shared"));
}

// The tables first, then the triggers.
constexpr int kTables = 4;
QStringList objectNames(RecordKind kind)
{
    return {DuplicateIndex::objectName(kind, ""), DuplicateIndex::objectName(kind, "_buckets"),
        DuplicateIndex::objectName(kind, "_queue"), DuplicateIndex::objectName(kind, "_shared"),
        DuplicateIndex::objectName(kind, "_insert"), DuplicateIndex::objectName(kind, "_delete"),
        DuplicateIndex::objectName(kind, "_update")};
}

QStringList createSql(RecordKind kind)
{
    const QString table = quoted(Schema::recordTableName(kind));
    const QString key = quoted(Schema::recordKeyColumn(kind));
    const QString note = QStringLiteral("INSERT OR IGNORE INTO %1 VALUES (%2.%3);").arg(queue(kind));
    return {QStringLiteral("CREATE TABLE %1 (key INTEGER PRIMARY KEY, exact INTEGER NOT NULL, title TEXT, "
                           "sig BLOB NOT NULL)")
                .arg(signatures(kind)),
        QStringLiteral("CREATE TABLE %1 (bucket INTEGER NOT NULL, key INTEGER NOT NULL, PRIMARY KEY (bucket, key)) "
                       "WITHOUT ROWID")
            .arg(buckets(kind)),
        QStringLiteral("CREATE TABLE %1 (key INTEGER PRIMARY KEY)").arg(queue(kind)),
        // The buckets that more than one record shares: what a search reads.
        QStringLiteral("CREATE TABLE %1 (bucket INTEGER PRIMARY KEY)").arg(shared(kind)),
        QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 BEGIN %3 END")
            .arg(quoted(DuplicateIndex::objectName(kind, "_insert")), table, note.arg(QStringLiteral("new"), key)),
        QStringLiteral("CREATE TRIGGER %1 AFTER DELETE ON %2 BEGIN %3 END")
            .arg(quoted(DuplicateIndex::objectName(kind, "_delete")), table, note.arg(QStringLiteral("old"), key)),
        QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF %2, %3, %4 ON %5 BEGIN %6 %7 END")
            .arg(quoted(DuplicateIndex::objectName(kind, "_update")), key, quoted(DuplicateIndex::bodyColumn(kind)),
                quoted(QStringLiteral("Title")), table, note.arg(QStringLiteral("old"), key),
                note.arg(QStringLiteral("new"), key))};
}

bool hasRecordTable(EngineDatabase &db, RecordKind kind)
{
    const QString table = Schema::recordTableName(kind);
    if (!db.hasTable(table) || db.isLinkedTable(table))
        return false;
    const QStringList columns = db.columnNames(table);
    return columns.contains(DuplicateIndex::bodyColumn(kind), Qt::CaseInsensitive)
        && columns.contains(QStringLiteral("Title"), Qt::CaseInsensitive);
}

QString titleWords(const QString &title)
{
    return DuplicateIndex::bodyWords(title).join(QLatin1Char(' '));
}

// Union-find over the keys of the candidates.
class Groups
{
public:
    int indexOf(qint64 key)
    {
        const auto found = m_index.constFind(key);
        if (found != m_index.constEnd())
            return *found;
        m_index.insert(key, int(m_parent.size()));
        m_keys.push_back(key);
        m_parent.push_back(int(m_parent.size()));
        return int(m_parent.size()) - 1;
    }
    int root(int i)
    {
        while (m_parent[i] != i)
            i = m_parent[i] = m_parent[m_parent[i]];
        return i;
    }
    void join(int a, int b) { m_parent[root(a)] = root(b); }
    std::map<qint64, QList<qint64>> components()
    {
        std::map<int, QList<qint64>> byRoot;
        for (int i = 0; i < int(m_parent.size()); ++i)
            byRoot[root(i)].append(m_keys[i]);
        std::map<qint64, QList<qint64>> byFirstKey;
        for (auto &[rootIndex, keys] : byRoot) {
            if (keys.size() < 2)
                continue;
            std::sort(keys.begin(), keys.end());
            byFirstKey.emplace(keys.first(), keys);
        }
        return byFirstKey;
    }

private:
    QHash<qint64, int> m_index;
    std::vector<qint64> m_keys;
    std::vector<int> m_parent;
};

struct Stored
{
    DuplicateIndex::Signature signature;
    QString title;
};

// Whether the desk may write the collection at all: not a file open read-only, nor a server connection opened
// read-only or to a standby replica.
bool deskWrites(EngineDatabase &db)
{
    if (const ServerConnection *server = db.server()) {
        if (server->isReadOnly())
            return false;
        EngineStatement standby = db.prepare(QStringLiteral("SELECT CASE WHEN pg_is_in_recovery() THEN 1 ELSE 0 END"));
        standby.step();
        return standby.int64(0) == 0;
    }
    return sqlite3_db_readonly(db.handle(), "main") == 0 && db.readOnlyReason().isEmpty();
}

// The records that have no stored signature to read: the queued ones, or every one where there is no index. Each
// is signed here, as update() would store it; a body without words has none. Their keys go to `unsigned_`, a
// queued key whose record is gone among them.
QHash<qint64, Stored> signedInMemory(EngineDatabase &db, RecordKind kind, bool present, QSet<qint64> &unsigned_)
{
    const QString key = quoted(Schema::recordKeyColumn(kind));
    QString records = QStringLiteral("SELECT %1, %2, %3 FROM %4")
                          .arg(key, quoted(QStringLiteral("Title")), quoted(DuplicateIndex::bodyColumn(kind)),
                              quoted(Schema::recordTableName(kind)));
    if (present) {
        EngineStatement queued = db.prepare(QStringLiteral("SELECT DISTINCT key FROM %1").arg(queue(kind)));
        while (queued.step())
            unsigned_.insert(queued.int64(0));
        if (unsigned_.isEmpty())
            return {};
        records += QStringLiteral(" WHERE %1 IN (SELECT key FROM %2)").arg(key, queue(kind));
    }
    QHash<qint64, Stored> signedRecords;
    EngineStatement read = db.prepare(records);
    while (read.step()) {
        unsigned_.insert(read.int64(0));
        DuplicateIndex::Signature signature = DuplicateIndex::signatureOf(DuplicateIndex::bodyWords(read.text(2)));
        if (!signature.minHashes.empty())
            signedRecords.insert(read.int64(0), {std::move(signature), titleWords(read.text(1))});
    }
    return signedRecords;
}

} // namespace

namespace DuplicateIndex {

QString objectName(RecordKind kind, const char *part)
{
    return prefix + Schema::recordTableName(kind) + QLatin1String(part);
}

QString bodyColumn(RecordKind kind)
{
    return kind == RecordKind::Illustrations ? QStringLiteral("Illustration") : QStringLiteral("Sermon");
}

QString updateWork(RecordKind kind)
{
    return QStringLiteral("duplicate index of ") + Schema::recordTableName(kind);
}

bool isIndexObject(const QString &name)
{
    return name.startsWith(prefix, Qt::CaseInsensitive);
}

QString plainText(const QString &body)
{
    return plainTextOf(body);
}

QStringList bodyWords(const QString &body)
{
    const QString text = plainTextOf(body).toCaseFolded();
    QStringList words;
    qsizetype start = -1;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool inWord = i < text.size() && (text[i].isLetterOrNumber() || text[i].isMark());
        if (inWord && start < 0)
            start = i;
        else if (!inWord && start >= 0) {
            words.append(text.mid(start, i - start));
            start = -1;
        }
    }
    return words;
}

Signature signatureOf(const QStringList &words)
{
    Signature signature;
    if (words.isEmpty())
        return signature;
    std::vector<std::uint64_t> hashes;
    hashes.reserve(size_t(words.size()));
    std::uint64_t exact = 0x84222325cbf29ce4ULL;
    for (const QString &word : words) {
        hashes.push_back(wordHash(word));
        exact = mix(exact ^ hashes.back());
    }
    signature.exact = std::int64_t(exact == 0 ? 1 : exact);
    signature.minHashes.assign(kHashes, std::numeric_limits<std::uint32_t>::max());
    const Permutations &p = permutations();
    const size_t runs = hashes.size() >= 3 ? hashes.size() - 2 : 1;
    for (size_t i = 0; i < runs; ++i) {
        std::uint64_t run = hashes[i];
        for (size_t k = i + 1; k < std::min(i + 3, hashes.size()); ++k)
            run = mix(run * 31 + hashes[k]);
        for (int h = 0; h < kHashes; ++h) {
            const auto value = std::uint32_t((p.a[h] * run + p.b[h]) >> 32);
            signature.minHashes[h] = std::min(signature.minHashes[h], value);
        }
    }
    return signature;
}

double similarity(const Signature &a, const Signature &b)
{
    if (a.minHashes.size() != b.minHashes.size() || a.minHashes.empty())
        return 0.0;
    int same = 0;
    for (size_t i = 0; i < a.minHashes.size(); ++i)
        same += a.minHashes[i] == b.minHashes[i] ? 1 : 0;
    return double(same) / double(a.minHashes.size());
}

bool isPresent(EngineDatabase &db, RecordKind kind)
{
    if (const ServerConnection *server = db.server())
        return server->hasDuplicateIndex(kind);
    EngineStatement count = db.prepare(QStringLiteral("SELECT count(*) FROM main.sqlite_schema WHERE name IN "
                                                      "(?1, ?2, ?3, ?4, ?5, ?6, ?7)"));
    const QStringList names = objectNames(kind);
    for (int i = 0; i < names.size(); ++i)
        count.bind(i + 1, names[i]);
    count.step();
    return count.int64(0) == names.size();
}

void ensure(EngineDatabase &db)
{
    if (!deskWrites(db))
        return;
    // The server makes it as the collection's other tables, under a lock that keeps two desks from both doing so.
    if (ServerConnection *server = db.server())
        return server->addDuplicateIndexTables();
    for (const RecordKind kind : kRecordKinds) {
        if (!hasRecordTable(db, kind) || isPresent(db, kind))
            continue;
        EngineTransaction transaction(db);
        const QStringList names = objectNames(kind);
        for (int i = names.size() - 1; i >= 0; --i) {
            db.executeNative(
                QStringLiteral("DROP %1 IF EXISTS %2")
                    .arg(i >= kTables ? QStringLiteral("TRIGGER") : QStringLiteral("TABLE"), quoted(names[i])));
        }
        for (const QString &statement : createSql(kind))
            db.executeNative(statement);
        db.executeNative(
            QStringLiteral("INSERT INTO %1 SELECT %2 FROM %3")
                .arg(queue(kind), quoted(Schema::recordKeyColumn(kind)), quoted(Schema::recordTableName(kind))));
        transaction.commit();
    }
}

void clear(EngineDatabase &db, RecordKind kind)
{
    if (!isPresent(db, kind))
        return;
    EngineTransaction transaction(db);
    db.holdCollectionWork(updateWork(kind));
    for (const QString &table : {signatures(kind), buckets(kind), queue(kind), shared(kind)})
        db.executeNative(QStringLiteral("DELETE FROM %1").arg(table));
    transaction.commit();
}

qint64 pending(EngineDatabase &db, RecordKind kind)
{
    if (!isPresent(db, kind))
        return 0;
    EngineStatement count = db.prepare(QStringLiteral("SELECT count(DISTINCT key) FROM %1").arg(queue(kind)));
    count.step();
    return count.int64(0);
}

bool canUpdate(EngineDatabase &db, RecordKind kind)
{
    if (!isPresent(db, kind) || !deskWrites(db))
        return false;
    if (!db.isServer())
        return true;
    // A role that may only read the collection.
    const std::pair<const char *, const char *> needed[] {{"", "INSERT"}, {"", "DELETE"}, {"_buckets", "INSERT"},
        {"_buckets", "DELETE"}, {"_shared", "INSERT"}, {"_shared", "DELETE"}, {"_queue", "DELETE"}};
    QStringList checks;
    for (const auto &[part, privilege] : needed)
        checks.append(QStringLiteral("has_table_privilege(CAST($%1 AS text), '%2')")
                          .arg(checks.size() + 1)
                          .arg(QLatin1String(privilege)));
    EngineStatement allowed
        = db.prepare(QStringLiteral("SELECT CASE WHEN %1 THEN 1 ELSE 0 END").arg(checks.join(QStringLiteral(" AND "))));
    for (int i = 0; i < int(std::size(needed)); ++i)
        allowed.bind(i + 1, quoted(objectName(kind, needed[i].first)));
    allowed.step();
    return allowed.int64(0) == 1;
}

bool update(EngineDatabase &db, RecordKind kind, const Progress &progress)
{
    // A desk that cannot write leaves the queue to one that can; its searches sign the queued records themselves.
    if (!canUpdate(db, kind))
        return true;
    const qint64 total = pending(db, kind);
    // A file's queue holds each key once; a server's holds a row per write, done by its place in the table (its
    // ctid), which stays put while the step's transaction reads it.
    EngineStatement next = db.prepare(QStringLiteral("SELECT key%1 FROM %2 LIMIT %3")
                                          .arg(db.isServer() ? QStringLiteral(", ctid") : QString(), queue(kind))
                                          .arg(kRowsPerStep));
    EngineStatement oldSignatures = db.prepare(
        QStringLiteral("SELECT key, sig FROM %1 WHERE key IN (%2)").arg(signatures(kind), db.keySetSql(1)));
    EngineStatement dropSignatures
        = db.prepare(QStringLiteral("DELETE FROM %1 WHERE key IN (%2)").arg(signatures(kind), db.keySetSql(1)));
    EngineStatement dropBuckets = db.prepare(
        QStringLiteral("DELETE FROM %1 WHERE key = $1 AND bucket IN (%2)").arg(buckets(kind), db.keySetSql(2)));
    EngineStatement records
        = db.prepare(QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %1 IN (%5)")
                         .arg(quoted(Schema::recordKeyColumn(kind)), quoted(QStringLiteral("Title")),
                             quoted(bodyColumn(kind)), quoted(Schema::recordTableName(kind)), db.keySetSql(1)));
    EngineStatement addSignature = db.prepare(
        QStringLiteral("INSERT INTO %1 (key, exact, title, sig) VALUES ($1, $2, $3, $4)").arg(signatures(kind)));
    EngineStatement addBuckets
        = db.prepare(QStringLiteral("INSERT INTO %1 (bucket, key) SELECT b.*, CAST($1 AS BIGINT) FROM (%2) AS b "
                                    "WHERE true ON CONFLICT DO NOTHING")
                         .arg(buckets(kind), db.keySetSql(2)));
    EngineStatement done = db.prepare(db.isServer()
            ? QStringLiteral("DELETE FROM %1 WHERE ctid = ANY(CAST($1 AS tid[]))").arg(queue(kind))
            : QStringLiteral("DELETE FROM %1 WHERE key IN (%2)").arg(queue(kind), db.keySetSql(1)));
    // The shared buckets are those that more than one record is in: made again for the buckets a step touched.
    EngineStatement unshare
        = db.prepare(QStringLiteral("DELETE FROM %1 WHERE bucket IN (%2)").arg(shared(kind), db.keySetSql(1)));
    EngineStatement share = db.prepare(
        QStringLiteral("INSERT INTO %1 (bucket) SELECT bucket FROM %2 WHERE bucket IN (%3) GROUP BY bucket HAVING "
                       "count(*) > 1")
            .arg(shared(kind), buckets(kind), db.keySetSql(1)));
    auto run = [](EngineStatement &statement, const QVariantList &values) {
        statement.reset();
        for (int i = 0; i < values.size(); ++i)
            statement.bind(i + 1, values[i]);
        statement.step();
    };
    qint64 doneRows = 0;
    while (true) {
        EngineTransaction transaction(db);
        // Another desk bringing the same index up to date finishes its step first; its rows are gone then.
        db.holdCollectionWork(updateWork(kind));
        QStringList tickets;
        QList<qint64> keys;
        QSet<qint64> seen;
        next.reset();
        while (next.step()) {
            if (db.isServer())
                tickets.append(QLatin1Char('"') + next.text(1) + QLatin1Char('"'));
            if (!seen.contains(next.int64(0))) {
                seen.insert(next.int64(0));
                keys.append(next.int64(0));
            }
        }
        if (keys.isEmpty()) {
            transaction.commit();
            // After a large catch-up the server's planner would read the tables by sizes it no longer has until
            // its autovacuum comes by, and take the search's join for a walk through every bucket.
            if (db.isServer() && doneRows >= kRowsPerStep)
                db.executeNative(
                    QStringLiteral("ANALYZE %1, %2, %3").arg(signatures(kind), buckets(kind), shared(kind)));
            return true;
        }
        const QString keySet = db.keySetValue(keys);
        QSet<qint64> touched;
        QHash<qint64, QList<qint64>> oldBands;
        oldSignatures.reset();
        oldSignatures.bind(1, keySet);
        while (oldSignatures.step())
            oldBands.insert(oldSignatures.int64(0), bandsOf(minHashesOf(oldSignatures.bytes(1))));
        for (auto old = oldBands.cbegin(); old != oldBands.cend(); ++old) {
            run(dropBuckets, {old.key(), db.keySetValue(old.value())});
            touched.unite(QSet<qint64>(old.value().begin(), old.value().end()));
        }
        run(dropSignatures, {keySet});
        records.reset();
        records.bind(1, keySet);
        while (records.step()) {
            const Signature signature = signatureOf(bodyWords(records.text(2)));
            if (signature.minHashes.empty())
                continue;
            const qint64 key = records.int64(0);
            run(addSignature, {key, qint64(signature.exact), titleWords(records.text(1)), blobOf(signature.minHashes)});
            const QList<qint64> bands = bandsOf(signature.minHashes);
            run(addBuckets, {key, db.keySetValue(bands)});
            touched.unite(QSet<qint64>(bands.begin(), bands.end()));
        }
        const QString touchedSet = db.keySetValue(QList<qint64>(touched.begin(), touched.end()));
        run(unshare, {touchedSet});
        run(share, {touchedSet});
        run(done, {db.isServer() ? QLatin1Char('{') + tickets.join(QLatin1Char(',')) + QLatin1Char('}') : keySet});
        transaction.commit();
        doneRows += keys.size();
        if (progress && !progress(std::min(doneRows, total), total))
            return false;
    }
}

QList<Group> findGroups(EngineDatabase &db, RecordKind kind)
{
    QList<Group> groups;
    const bool present = isPresent(db, kind);
    // A desk that cannot write leaves the queue waiting, and signs the queued records (without an index, every
    // record) itself.
    const bool signsHere = present ? !canUpdate(db, kind) : !deskWrites(db) && hasRecordTable(db, kind);
    if (!present && !signsHere)
        return groups;
    QSet<qint64> unsigned_;
    const QHash<qint64, Stored> signedRecords
        = signsHere ? signedInMemory(db, kind, present, unsigned_) : QHash<qint64, Stored> {};
    std::vector<std::pair<qint64, qint64>> pairs;
    auto pairUp = [&](QList<qint64> &members) {
        std::sort(members.begin(), members.end());
        for (int i = 0; i < members.size(); ++i) {
            for (int j = i + 1; j < members.size(); ++j)
                pairs.emplace_back(members[i], members[j]);
        }
        members.clear();
    };
    // The buckets of the records signed here, and the stored records in them.
    QHash<qint64, QList<qint64>> unsignedBuckets;
    for (auto record = signedRecords.cbegin(); record != signedRecords.cend(); ++record) {
        for (const qint64 bucket : bandsOf(record->signature.minHashes))
            unsignedBuckets[bucket].append(record.key());
    }
    if (!present) {
        for (QList<qint64> &members : unsignedBuckets)
            pairUp(members);
    } else {
        if (!unsignedBuckets.isEmpty()) {
            EngineStatement storedMembers = db.prepare(
                QStringLiteral("SELECT bucket, key FROM %1 WHERE bucket IN (%2)").arg(buckets(kind), db.keySetSql(1)));
            storedMembers.bind(1, db.keySetValue(unsignedBuckets.keys()));
            while (storedMembers.step()) {
                if (!unsigned_.contains(storedMembers.int64(1)))
                    unsignedBuckets[storedMembers.int64(0)].append(storedMembers.int64(1));
            }
            for (QList<qint64> &members : unsignedBuckets)
                pairUp(members);
        }
        // Only the buckets that more than one record shares; a queued record's stored signature is out of date.
        EngineStatement sharedBuckets
            = db.prepare(QStringLiteral("SELECT s.bucket, b.key FROM %1 s JOIN %2 b ON b.bucket = s.bucket ORDER BY "
                                        "s.bucket, b.key")
                             .arg(shared(kind), buckets(kind)));
        qint64 currentBucket = 0;
        QList<qint64> members;
        while (sharedBuckets.step()) {
            const qint64 bucket = sharedBuckets.int64(0);
            if (!members.isEmpty() && bucket != currentBucket)
                pairUp(members);
            currentBucket = bucket;
            if (!unsigned_.contains(sharedBuckets.int64(1)))
                members.append(sharedBuckets.int64(1));
        }
        pairUp(members);
    }
    std::sort(pairs.begin(), pairs.end());
    pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());

    // The signatures of every record of a pair, read in one statement: on a server each statement is a round trip.
    QList<qint64> candidates;
    for (const auto &[a, b] : pairs)
        candidates << a << b;
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    candidates.removeIf([&](qint64 key) { return unsigned_.contains(key); });
    QHash<qint64, Stored> stored = signedRecords;
    if (!candidates.isEmpty()) {
        EngineStatement read = db.prepare(QStringLiteral("SELECT key, exact, title, sig FROM %1 WHERE key IN (%2)")
                                              .arg(signatures(kind), db.keySetSql(1)));
        read.bind(1, db.keySetValue(candidates));
        while (read.step())
            stored.insert(read.int64(0), {{read.int64(1), minHashesOf(read.bytes(3))}, read.text(2)});
    }
    const auto storedOf = [&](qint64 key) { return stored.value(key); };
    Groups union_;
    for (const auto &[a, b] : pairs) {
        const Stored first = storedOf(a);
        const Stored second = storedOf(b);
        const bool titlesAgree = first.title.isEmpty() || second.title.isEmpty() || first.title == second.title;
        const bool same = first.signature.exact == second.signature.exact
            || similarity(first.signature, second.signature) >= kSimilar;
        if (titlesAgree && same)
            union_.join(union_.indexOf(a), union_.indexOf(b));
    }
    for (const auto &[firstKey, keys] : union_.components()) {
        Group group {keys, true};
        for (const qint64 key : keys)
            group.exact = group.exact && storedOf(key).signature.exact == storedOf(keys.first()).signature.exact;
        groups.append(group);
    }
    return groups;
}

} // namespace DuplicateIndex
