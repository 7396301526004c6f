#include "daorecordset.h"

#include "errors.h"

#include <sqlite3.h>

#include <algorithm>
#include <limits>
#include <utility>

namespace {

[[noreturn]] void throwEngineError(sqlite3 *db)
{
    throw EEngineError(QString::fromUtf8(sqlite3_errmsg(db)));
}

class Statement
{
public:
    Statement(sqlite3 *db, const QString &sql)
        : m_db(db)
    {
        const QByteArray utf8 = sql.toUtf8();
        if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &m_stmt, nullptr) != SQLITE_OK)
            throwEngineError(db);
        if (!m_stmt)
            throw EEngineError(QStringLiteral("The statement is empty."));
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    sqlite3_stmt *get() const { return m_stmt; }
    sqlite3_stmt *release() { return std::exchange(m_stmt, nullptr); }
    bool step() { return stepStatement(m_db, m_stmt); }

    static bool stepStatement(sqlite3 *db, sqlite3_stmt *stmt)
    {
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        sqlite3_reset(stmt);
        throwEngineError(db);
    }

private:
    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
};

QString quotedName(const QString &name)
{
    QString inner = name;
    inner.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

QString columnText(sqlite3_stmt *stmt, int column)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, column));
    return QString::fromUtf8(text, sqlite3_column_bytes(stmt, column));
}

QString valueText(sqlite3_value *value)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(value));
    return QString::fromUtf8(text, sqlite3_value_bytes(value));
}

// Holds the connection's mutex while rows are read, so that their values can be read directly, without
// each call taking the mutex again.
class ConnectionLock
{
public:
    explicit ConnectionLock(sqlite3 *db)
        : m_mutex(sqlite3_db_mutex(db))
    {
        sqlite3_mutex_enter(m_mutex);
    }
    ~ConnectionLock() { sqlite3_mutex_leave(m_mutex); }
    ConnectionLock(const ConnectionLock &) = delete;
    ConnectionLock &operator=(const ConnectionLock &) = delete;

private:
    sqlite3_mutex *m_mutex;
};

// Reads "YYYY-MM-DD" or "YYYY-MM-DD HH:MM:SS" without a locale or a time zone; false for other text.
bool readIsoDateTime(const unsigned char *text, int length, QDate &date, QTime &time)
{
    auto number = [text](int at, int digits, int &value) {
        value = 0;
        for (int i = at; i < at + digits; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return false;
            value = value * 10 + (text[i] - '0');
        }
        return true;
    };
    int y, mo, d, h = 0, mi = 0, s = 0;
    if ((length != 10 && length != 19) || text[4] != '-' || text[7] != '-' || !number(0, 4, y) || !number(5, 2, mo)
        || !number(8, 2, d))
        return false;
    if (length == 19
        && (text[10] != ' ' || text[13] != ':' || text[16] != ':' || !number(11, 2, h) || !number(14, 2, mi)
            || !number(17, 2, s)))
        return false;
    date = QDate(y, mo, d);
    time = QTime(h, mi, s);
    return date.isValid() && time.isValid();
}

QVariant integerValue(qint64 value)
{
    if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max())
        return int(value);
    return value;
}

QVariant naturalValue(sqlite3_value *value)
{
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        return integerValue(sqlite3_value_int64(value));
    case SQLITE_FLOAT:
        return sqlite3_value_double(value);
    case SQLITE_TEXT:
        return valueText(value);
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char *>(sqlite3_value_blob(value)), sqlite3_value_bytes(value));
    default:
        return QVariant();
    }
}

void bindText(sqlite3_stmt *stmt, int index, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    sqlite3_bind_text(stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

} // namespace

DaoRecordset::DaoRecordset(sqlite3 *db, const QString &sqliteSql, const QString &sortText, bool tableSource)
    : m_db(db)
    , m_tableSource(tableSource)
{
    const std::optional<SingleTableSelect> select = parseSingleTableSelect(sqliteSql);
    if (select && resolveRowidTable(select->table))
        openKeyset(*select, sortText);
    else
        openWhole(sqliteSql, sortText);
    m_changesSeen = sqlite3_total_changes64(m_db);
}

DaoRecordset::~DaoRecordset()
{
    sqlite3_finalize(m_pageStmt);
    sqlite3_finalize(m_rangeStmt);
}

bool DaoRecordset::resolveRowidTable(const QString &name)
{
    // The name resolves as in a statement: a temporary object first, then the main database.
    Statement lookup(m_db,
        QStringLiteral("SELECT type, wr, name FROM pragma_table_list WHERE name = ?1 COLLATE NOCASE "
                       "ORDER BY CASE schema WHEN 'temp' THEN 0 WHEN 'main' THEN 1 ELSE 2 END"));
    bindText(lookup.get(), 1, name);
    if (!lookup.step())
        return false;
    const bool rowidTable
        = columnText(lookup.get(), 0) == QLatin1String("table") && sqlite3_column_int(lookup.get(), 1) == 0;
    m_table = columnText(lookup.get(), 2);
    return rowidTable;
}

void DaoRecordset::openKeyset(const SingleTableSelect &select, const QString &sortText)
{
    m_keyset = true;
    Statement pageStmt(m_db, pageQueryOf(select, PageSize));
    Statement rangeStmt(m_db, rangeQueryOf(select));
    Statement keys(m_db, keysQueryOf(select, sortText));
    while (keys.step())
        m_keys.push_back(sqlite3_column_int64(keys.get(), 0));
    // Without an order the engine may read keys from any index; key order makes the result stable.
    if (sortText.trimmed().isEmpty() && select.orderBy.isEmpty() && !std::is_sorted(m_keys.begin(), m_keys.end()))
        std::sort(m_keys.begin(), m_keys.end());
    // Fixed capacity: m_lastPage points into the cache.
    m_cache.reserve(CachedPages);
    m_pageStmt = pageStmt.release();
    m_rangeStmt = rangeStmt.release();
    readFields(m_pageStmt, 1);
}

void DaoRecordset::openWhole(const QString &sqliteSql, const QString &sortText)
{
    Statement stmt(m_db, sortText.trimmed().isEmpty() ? sqliteSql : sortedQueryOf(sqliteSql, sortText));
    readFields(stmt.get(), 0);
    const int n = int(m_fields.size());
    const ConnectionLock lock(m_db);
    while (stmt.step()) {
        for (int f = 0; f < n; ++f)
            m_values.push_back(columnValue(stmt.get(), f, m_fields.at(f).kind));
        ++m_rowCount;
    }
}

void DaoRecordset::readFields(sqlite3_stmt *stmt, int firstColumn)
{
    m_fields.clear();
    const int columns = sqlite3_column_count(stmt);
    for (int c = firstColumn; c < columns; ++c) {
        DaoFieldDef field;
        field.name = QString::fromUtf8(sqlite3_column_name(stmt, c));
        const char *declared = sqlite3_column_decltype(stmt, c);
        field.kind = declared ? Schema::kindOfDeclaredType(QString::fromUtf8(declared)) : ColumnKind::Blob;
        field.readOnly = true;
        const char *origin = sqlite3_column_origin_name(stmt, c);
        const char *table = sqlite3_column_table_name(stmt, c);
        if (m_keyset && origin && table && m_table.compare(QString::fromUtf8(table), Qt::CaseInsensitive) == 0) {
            field.originColumn = QString::fromUtf8(origin);
            int primaryKey = 0;
            if (sqlite3_table_column_metadata(m_db, sqlite3_column_database_name(stmt, c), table, origin, nullptr,
                    nullptr, nullptr, &primaryKey, nullptr)
                    == SQLITE_OK
                && primaryKey && field.kind == ColumnKind::Integer)
                field.kind = ColumnKind::AutoNumber;
            field.readOnly = field.kind == ColumnKind::AutoNumber;
        }
        m_fields.append(field);
    }
}

int DaoRecordset::fieldIndex(const QString &name) const
{
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QVariant DaoRecordset::columnValue(sqlite3_stmt *stmt, int column, ColumnKind kind) const
{
    sqlite3_value *value = sqlite3_column_value(stmt, column);
    const int type = sqlite3_value_type(value);
    if (type == SQLITE_NULL)
        return QVariant();
    switch (kind) {
    case ColumnKind::Text:
    case ColumnKind::Memo:
        return valueText(value);
    case ColumnKind::DateTime:
    case ColumnKind::Date:
        if (type == SQLITE_TEXT) {
            QDate date;
            QTime time;
            if (!readIsoDateTime(sqlite3_value_text(value), sqlite3_value_bytes(value), date, time))
                return valueText(value);
            if (kind == ColumnKind::Date)
                return date;
            // The stored wall-clock time as it is, in no time zone: it round-trips exactly, also across a
            // change to or from summer time, and costs no zone look-up.
            return QDateTime(date, time, Qt::UTC);
        }
        break;
    case ColumnKind::Real:
        if (type == SQLITE_INTEGER || type == SQLITE_FLOAT)
            return sqlite3_value_double(value);
        break;
    default:
        break;
    }
    return naturalValue(value);
}

void DaoRecordset::bindValue(sqlite3_stmt *stmt, int index, const QVariant &value, ColumnKind kind) const
{
    if (value.isNull()) {
        sqlite3_bind_null(stmt, index);
        return;
    }
    const int type = value.typeId();
    switch (kind) {
    case ColumnKind::DateTime:
        if (type == QMetaType::QDateTime)
            return bindText(stmt, index, Schema::dateTimeText(value.toDateTime()));
        if (type == QMetaType::QDate)
            return bindText(stmt, index, Schema::dateTimeText(QDateTime(value.toDate(), QTime(0, 0))));
        break;
    case ColumnKind::Date:
        if (type == QMetaType::QDate || type == QMetaType::QDateTime)
            return bindText(stmt, index, Schema::dateText(value.toDate()));
        break;
    case ColumnKind::Integer:
    case ColumnKind::SmallInteger:
    case ColumnKind::AutoNumber:
        if (value.canConvert<qlonglong>()) {
            sqlite3_bind_int64(stmt, index, value.toLongLong());
            return;
        }
        break;
    case ColumnKind::Real:
        sqlite3_bind_double(stmt, index, value.toDouble());
        return;
    case ColumnKind::Text:
    case ColumnKind::Memo:
        return bindText(stmt, index, value.toString());
    case ColumnKind::Blob:
        break;
    }
    switch (type) {
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        sqlite3_bind_blob(stmt, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        return;
    }
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Bool:
        sqlite3_bind_int64(stmt, index, value.toLongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(stmt, index, value.toDouble());
        return;
    default:
        bindText(stmt, index, value.toString());
    }
}

int DaoRecordset::rowOfKey(qint64 key) const
{
    if (!m_keyset)
        return key >= 0 && key < m_rowCount ? int(key) : -1;
    if (m_keyIndex.size() != m_keys.size()) {
        m_keyIndex.clear();
        m_keyIndex.reserve(m_keys.size());
        for (int r = 0; r < int(m_keys.size()); ++r)
            m_keyIndex.emplace_back(m_keys[r], r);
        std::sort(m_keyIndex.begin(), m_keyIndex.end());
    }
    const auto it = std::lower_bound(m_keyIndex.begin(), m_keyIndex.end(), std::make_pair(key, 0));
    return it != m_keyIndex.end() && it->first == key ? it->second : -1;
}

const QVariant *DaoRecordset::row(int row)
{
    const int fieldCount = int(m_fields.size());
    if (!m_keyset)
        return m_values.data() + qsizetype(row) * fieldCount;
    dropCacheIfStale();
    return page(row / PageSize).data() + qsizetype(row % PageSize) * fieldCount;
}

void DaoRecordset::dropCacheIfStale()
{
    const qint64 changes = sqlite3_total_changes64(m_db);
    if (changes != m_changesSeen) {
        m_cache.clear();
        m_lastPage = nullptr;
        m_changesSeen = changes;
    }
}

void DaoRecordset::invalidate()
{
    m_cache.clear();
    m_lastPage = nullptr;
    m_changesSeen = sqlite3_total_changes64(m_db);
}

const std::vector<QVariant> &DaoRecordset::page(int index)
{
    if (m_lastPage && m_lastPage->index == index)
        return m_lastPage->values;
    for (CachedPage &cached : m_cache) {
        if (cached.index == index) {
            cached.lastUse = ++m_useCounter;
            m_lastPage = &cached;
            return cached.values;
        }
    }
    const int first = index * PageSize;
    const int n = std::min(PageSize, count() - first);
    const auto keys = m_keys.begin() + first;
    // Keys that follow each other closely are read as one range of the table, in the table's order;
    // any others one by one.
    const bool range = std::is_sorted(keys, keys + n) && keys[n - 1] - keys[0] < 2 * PageSize;
    sqlite3_stmt *stmt = range ? m_rangeStmt : m_pageStmt;
    sqlite3_reset(stmt);
    if (range) {
        sqlite3_bind_int64(stmt, 1, keys[0]);
        sqlite3_bind_int64(stmt, 2, keys[n - 1]);
    } else {
        for (int i = 0; i < PageSize; ++i) {
            if (i < n)
                sqlite3_bind_int64(stmt, i + 1, keys[i]);
            else
                sqlite3_bind_null(stmt, i + 1);
        }
    }
    std::vector<std::pair<qint64, int>> offsets;
    offsets.reserve(n);
    for (int i = 0; i < n; ++i)
        offsets.emplace_back(keys[i], i);
    std::sort(offsets.begin(), offsets.end());

    const int fieldCount = int(m_fields.size());
    // A row that another statement deleted since opening keeps its nulls.
    std::vector<QVariant> values(qsizetype(n) * fieldCount);
    {
        const ConnectionLock lock(m_db);
        while (Statement::stepStatement(m_db, stmt)) {
            const qint64 key = sqlite3_column_int64(stmt, 0);
            const auto it = std::lower_bound(offsets.begin(), offsets.end(), std::make_pair(key, 0));
            if (it == offsets.end() || it->first != key)
                continue;
            QVariant *target = values.data() + qsizetype(it->second) * fieldCount;
            for (int f = 0; f < fieldCount; ++f)
                target[f] = columnValue(stmt, f + 1, m_fields.at(f).kind);
        }
        sqlite3_reset(stmt);
    }

    CachedPage *slot = nullptr;
    if (int(m_cache.size()) < CachedPages) {
        slot = &m_cache.emplace_back();
    } else {
        slot = &*std::min_element(m_cache.begin(), m_cache.end(),
            [](const CachedPage &a, const CachedPage &b) { return a.lastUse < b.lastUse; });
    }
    slot->index = index;
    slot->lastUse = ++m_useCounter;
    slot->values = std::move(values);
    m_lastPage = slot;
    return slot->values;
}

QString DaoRecordset::quotedTable() const
{
    return quotedName(m_table);
}

QString DaoRecordset::quotedColumn(int field) const
{
    return quotedName(m_fields.at(field).originColumn);
}

void DaoRecordset::update(int row, const QList<QPair<int, QVariant>> &changes)
{
    if (changes.isEmpty())
        return;
    QStringList assignments;
    for (int i = 0; i < changes.size(); ++i)
        assignments.append(quotedColumn(changes.at(i).first) + QStringLiteral(" = ?") + QString::number(i + 1));
    Statement stmt(m_db,
        QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?%3")
            .arg(quotedTable(), assignments.join(QStringLiteral(", ")), QString::number(changes.size() + 1)));
    for (int i = 0; i < changes.size(); ++i)
        bindValue(stmt.get(), i + 1, changes.at(i).second, m_fields.at(changes.at(i).first).kind);
    sqlite3_bind_int64(stmt.get(), int(changes.size()) + 1, m_keys[row]);
    stmt.step();
    invalidate();
    if (sqlite3_changes(m_db) == 0)
        throw EEngineError(QStringLiteral("Record is deleted."));
}

int DaoRecordset::insert(const QList<QPair<int, QVariant>> &changes)
{
    QString sql;
    if (changes.isEmpty()) {
        sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quotedTable());
    } else {
        QStringList columns;
        QStringList marks;
        for (int i = 0; i < changes.size(); ++i) {
            columns.append(quotedColumn(changes.at(i).first));
            marks.append(QLatin1Char('?') + QString::number(i + 1));
        }
        sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(quotedTable(), columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    }
    Statement stmt(m_db, sql);
    for (int i = 0; i < changes.size(); ++i)
        bindValue(stmt.get(), i + 1, changes.at(i).second, m_fields.at(changes.at(i).first).kind);
    stmt.step();
    m_keys.push_back(sqlite3_last_insert_rowid(m_db));
    invalidate();
    return int(m_keys.size()) - 1;
}

void DaoRecordset::remove(int row)
{
    Statement stmt(m_db, QStringLiteral("DELETE FROM %1 WHERE rowid = ?1").arg(quotedTable()));
    sqlite3_bind_int64(stmt.get(), 1, m_keys[row]);
    stmt.step();
    m_keys.erase(m_keys.begin() + row);
    invalidate();
}

void DaoRecordset::removeAll()
{
    if (m_tableSource) {
        Statement(m_db, QStringLiteral("DELETE FROM %1").arg(quotedTable())).step();
    } else {
        // In one savepoint, so a failure leaves every row in place, inside a caller's transaction or not.
        Statement(m_db, QStringLiteral("SAVEPOINT nuv_empty")).step();
        try {
            constexpr int chunk = 500;
            for (size_t first = 0; first < m_keys.size(); first += chunk) {
                const int n = int(std::min<size_t>(chunk, m_keys.size() - first));
                QStringList marks;
                for (int i = 1; i <= n; ++i)
                    marks.append(QLatin1Char('?') + QString::number(i));
                Statement stmt(m_db,
                    QStringLiteral("DELETE FROM %1 WHERE rowid IN (%2)")
                        .arg(quotedTable(), marks.join(QLatin1Char(','))));
                for (int i = 0; i < n; ++i)
                    sqlite3_bind_int64(stmt.get(), i + 1, m_keys[first + i]);
                stmt.step();
            }
            Statement(m_db, QStringLiteral("RELEASE nuv_empty")).step();
        } catch (...) {
            sqlite3_exec(m_db, "ROLLBACK TO nuv_empty; RELEASE nuv_empty", nullptr, nullptr, nullptr);
            throw;
        }
    }
    m_keys.clear();
    invalidate();
}
