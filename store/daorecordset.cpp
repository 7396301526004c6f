#include "daorecordset.h"

#include "engine.h"
#include "errors.h"
#include "jetsql.h"

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <limits>
#include <utility>

namespace {

[[noreturn]] void throwEngineError(sqlite3 *db)
{
    const QString fullDisk = fullDiskText(db, QStringLiteral("change"));
    throw EEngineError(fullDisk.isEmpty() ? Schema::engineMessage(QString::fromUtf8(sqlite3_errmsg(db))) : fullDisk);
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

void bindText(sqlite3_stmt *stmt, int index, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    sqlite3_bind_text(stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

// Keys are unique. Dense ones (the usual case: a table's rowids) are sorted through a bitmap of their
// range in linear time; others by comparison.
void sortKeys(std::vector<qint64> &keys)
{
    if (std::is_sorted(keys.begin(), keys.end()))
        return;
    const auto [low, high] = std::minmax_element(keys.begin(), keys.end());
    const qint64 first = *low;
    const quint64 span = quint64(*high - first) + 1;
    if (span > 8 * quint64(keys.size())) {
        std::sort(keys.begin(), keys.end());
        return;
    }
    std::vector<quint64> present((span + 63) / 64);
    for (const qint64 key : keys) {
        const quint64 bit = quint64(key - first);
        present[bit / 64] |= quint64(1) << (bit % 64);
    }
    auto out = keys.begin();
    for (size_t word = 0; word < present.size(); ++word) {
        for (quint64 bits = present[word]; bits != 0; bits &= bits - 1)
            *out++ = first + qint64(word * 64 + size_t(std::countr_zero(bits)));
    }
}

// The first word of SQLite SQL, past blanks and comments.
QStringView firstWord(QStringView sql)
{
    qsizetype i = 0;
    while (i < sql.size()) {
        if (sql[i].isSpace()) {
            ++i;
        } else if (sql.mid(i, 2) == u"--") {
            const qsizetype end = sql.indexOf(u'\n', i);
            i = end < 0 ? sql.size() : end + 1;
        } else if (sql.mid(i, 2) == u"/*") {
            const qsizetype end = sql.indexOf(u"*/", i + 2);
            i = end < 0 ? sql.size() : end + 2;
        } else {
            break;
        }
    }
    qsizetype end = i;
    while (end < sql.size() && sql[end].isLetter())
        ++end;
    return sql.mid(i, end - i);
}

// A dataset is a row source only: a statement that would change the database is refused before it runs, so
// an action statement left in a dataset's text is never carried out by opening it. SQLite calls some
// pragmas read-only that change the connection (locking_mode) or write statistics (optimize), so only
// queries count.
void refuseActionStatement(sqlite3 *db, const QString &sqliteSql)
{
    const QStringView word = firstWord(sqliteSql);
    const bool query = word.compare(u"SELECT", Qt::CaseInsensitive) == 0
        || word.compare(u"WITH", Qt::CaseInsensitive) == 0 || word.compare(u"VALUES", Qt::CaseInsensitive) == 0;
    const Statement probe(db, sqliteSql);
    if (!query || !sqlite3_stmt_readonly(probe.get()) || sqlite3_column_count(probe.get()) == 0)
        throw EEngineError(QStringLiteral("Invalid operation. Only a query that returns rows can be opened as a "
                                          "dataset; run an action query with ExecuteSQL."));
}

} // namespace

std::atomic<quint64> DaoRecordset::s_writeGeneration = 0;

const QString &DaoRecordset::deletedRecordMessage()
{
    static const QString message = QStringLiteral("Record is deleted.");
    return message;
}

const QString &DaoRecordset::writeConflictMessage()
{
    static const QString message
        = QStringLiteral("Write conflict: another statement changed this record since the edit began. The edit was "
                         "not saved; cancel it and edit the record again.");
    return message;
}

int DaoRecordset::fieldIndex(const QString &name) const
{
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void DaoRecordset::noteWrite()
{
    s_writeGeneration.fetch_add(1, std::memory_order_relaxed);
}

SqliteRecordset::SqliteRecordset(sqlite3 *db, const QString &sqliteSql, const QString &sortText, bool tableSource)
    : m_db(db)
    , m_tableSource(tableSource)
{
    refuseActionStatement(db, sqliteSql);
    const std::optional<SingleTableSelect> select = parseSingleTableSelect(sqliteSql);
    if (select && resolveRowidTable(select->table))
        openKeyset(*select, sortText);
    else
        openWhole(sqliteSql, sortText);
    m_changesSeen = sqlite3_total_changes64(m_db);
    m_rollbacksSeen = engineRollbackCount();
}

SqliteRecordset::~SqliteRecordset()
{
    endEdit();
    sqlite3_finalize(m_pageStmt);
    sqlite3_finalize(m_rangeStmt);
    sqlite3_finalize(m_insertStmt);
}

bool SqliteRecordset::resolveRowidTable(const QString &name)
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

void SqliteRecordset::openKeyset(SingleTableSelect select, const QString &sortText)
{
    m_keyset = true;
    // The keys query lists no columns of its own, so an order by alias or place must name the column itself.
    QStringList tableColumns;
    if (std::any_of(select.items.begin(), select.items.end(), [](const auto &item) { return item.allColumns; })) {
        Statement columns(m_db, QStringLiteral("SELECT name FROM pragma_table_info(?1)"));
        bindText(columns.get(), 1, m_table);
        while (columns.step())
            tableColumns.append(sqliteQuoteIdentifier(columnText(columns.get(), 0)));
    }
    select.orderBy = resolvedOrderBy(select, tableColumns);
    Statement pageStmt(m_db, pageQueryOf(select, PageSize));
    Statement rangeStmt(m_db, rangeQueryOf(select));
    Statement keys(m_db, keysQueryOf(select, sortText));
    while (keys.step())
        m_keys.push_back(sqlite3_column_int64(keys.get(), 0));
    // Without an order the engine may read keys from any index; key order makes the result stable.
    if (sortText.trimmed().isEmpty() && select.orderBy.isEmpty())
        sortKeys(m_keys);
    // Fixed capacity: m_lastPage points into the cache.
    m_cache.reserve(CachedPages);
    m_pageStmt = pageStmt.release();
    m_rangeStmt = rangeStmt.release();
    readFields(m_pageStmt, 1);
}

void SqliteRecordset::openWhole(const QString &sqliteSql, const QString &sortText)
{
    Statement stmt(m_db, sortText.trimmed().isEmpty() ? sqliteSql : sortedQueryOf(sqliteSql, sortText));
    readFields(stmt.get(), 0);
    const int n = int(m_fields.size());
    const ConnectionLock lock(m_db);
    while (stmt.step()) {
        m_whole.resize(m_rowCount + 1, n);
        m_whole.store(m_rowCount, stmt.get(), 0, n);
        ++m_rowCount;
    }
}

void SqliteRecordset::readFields(sqlite3_stmt *stmt, int firstColumn)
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

void SqliteRecordset::StoredRows::store(int row, sqlite3_stmt *stmt, int firstColumn, int fieldCount)
{
    Cell *target = cells.data() + size_t(row) * size_t(fieldCount);
    for (int f = 0; f < fieldCount; ++f) {
        sqlite3_value *value = sqlite3_column_value(stmt, firstColumn + f);
        Cell &cell = target[f];
        cell.type = sqlite3_value_type(value);
        switch (cell.type) {
        case SQLITE_INTEGER:
            cell.integer = sqlite3_value_int64(value);
            break;
        case SQLITE_FLOAT:
            cell.real = sqlite3_value_double(value);
            break;
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            const void *data = cell.type == SQLITE_TEXT ? static_cast<const void *>(sqlite3_value_text(value))
                                                        : sqlite3_value_blob(value);
            cell.length = sqlite3_value_bytes(value);
            cell.offset = bytes.size();
            bytes.append(static_cast<const char *>(data), cell.length);
            break;
        }
        default:
            break;
        }
    }
}

QVariant SqliteRecordset::cellValue(const StoredRows &rows, const StoredRows::Cell &cell, ColumnKind kind)
{
    const bool text = kind == ColumnKind::Text || kind == ColumnKind::Memo;
    switch (cell.type) {
    case SQLITE_INTEGER:
        if (text)
            return QString::number(cell.integer);
        if (kind == ColumnKind::Real)
            return double(cell.integer);
        return integerValue(cell.integer);
    case SQLITE_FLOAT:
        return text ? QVariant(QString::number(cell.real, 'g', 15)) : QVariant(cell.real);
    case SQLITE_TEXT: {
        const char *data = rows.bytes.constData() + cell.offset;
        if (kind == ColumnKind::DateTime || kind == ColumnKind::Date) {
            QDate date;
            QTime time;
            if (readIsoDateTime(reinterpret_cast<const unsigned char *>(data), cell.length, date, time)) {
                if (kind == ColumnKind::Date)
                    return date;
                // The stored wall-clock time as it is, in no time zone: it round-trips exactly, also
                // across a change to or from summer time, and costs no zone look-up.
                return QDateTime(date, time, Qt::UTC);
            }
        }
        return QString::fromUtf8(data, cell.length);
    }
    case SQLITE_BLOB: {
        const char *data = rows.bytes.constData() + cell.offset;
        return text ? QVariant(QString::fromUtf8(data, cell.length)) : QVariant(QByteArray(data, cell.length));
    }
    default:
        return QVariant();
    }
}

void SqliteRecordset::bindValue(sqlite3_stmt *stmt, int index, const QVariant &value, ColumnKind kind) const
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
            return bindText(stmt, index, Schema::dateText(value.toDate()));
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
    bindEngineValue(stmt, index, value);
}

int SqliteRecordset::rowOfKey(qint64 key) const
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

const SqliteRecordset::StoredRows::Cell *SqliteRecordset::cellsOf(int row, const StoredRows **rows)
{
    const int fieldCount = int(m_fields.size());
    if (!m_keyset) {
        *rows = &m_whole;
        return m_whole.row(row, fieldCount);
    }
    // The fields of one row are read one after the other: asking the engine whether anything changed
    // once per row is enough, as long as no dataset wrote and no transaction was rolled back in between.
    const quint64 generation = writeGeneration();
    if (row != m_lastRow || m_lastRowGeneration != generation || m_rollbacksSeen != engineRollbackCount()) {
        dropCacheIfStale();
        m_lastRowStore = &page(row / PageSize);
        m_lastRowCells = m_lastRowStore->row(row % PageSize, fieldCount);
        m_lastRow = row;
        m_lastRowGeneration = generation;
    }
    *rows = m_lastRowStore;
    return m_lastRowCells;
}

QVariant SqliteRecordset::value(int row, int field)
{
    const StoredRows *rows = nullptr;
    const StoredRows::Cell *cells = cellsOf(row, &rows);
    return cellValue(*rows, cells[field], m_fields.at(field).kind);
}

QVariantList SqliteRecordset::rowValues(int row)
{
    const StoredRows *rows = nullptr;
    const StoredRows::Cell *cells = cellsOf(row, &rows);
    QVariantList values;
    values.reserve(m_fields.size());
    for (int f = 0; f < m_fields.size(); ++f)
        values.append(cellValue(*rows, cells[f], m_fields.at(f).kind));
    return values;
}

void SqliteRecordset::dropCacheIfStale()
{
    // A rollback takes changes back without counting them.
    if (sqlite3_total_changes64(m_db) != m_changesSeen || engineRollbackCount() != m_rollbacksSeen)
        invalidate();
}

void SqliteRecordset::invalidate()
{
    m_cache.clear();
    m_lastPage = nullptr;
    m_lastRow = -1;
    m_changesSeen = sqlite3_total_changes64(m_db);
    m_rollbacksSeen = engineRollbackCount();
}

const SqliteRecordset::StoredRows &SqliteRecordset::page(int index)
{
    if (m_lastPage && m_lastPage->index == index)
        return m_lastPage->rows;
    for (CachedPage &cached : m_cache) {
        if (cached.index == index) {
            cached.lastUse = ++m_useCounter;
            m_lastPage = &cached;
            return cached.rows;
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

    const int fieldCount = int(m_fields.size());
    // A row that another statement deleted since opening reads as nulls.
    StoredRows rows;
    rows.resize(n, fieldCount);
    rows.bytes.reserve(m_bytesHint);
    {
        const ConnectionLock lock(m_db);
        if (range) {
            // Rows come in key order, as the keys of the page stand; keys between them that the result
            // does not hold are passed over.
            int next = 0;
            while (next < n && Statement::stepStatement(m_db, stmt)) {
                const qint64 key = sqlite3_column_int64(stmt, 0);
                while (next < n && keys[next] < key)
                    ++next;
                if (next < n && keys[next] == key)
                    rows.store(next++, stmt, 1, fieldCount);
            }
        } else {
            std::vector<std::pair<qint64, int>> offsets;
            offsets.reserve(n);
            for (int i = 0; i < n; ++i)
                offsets.emplace_back(keys[i], i);
            std::sort(offsets.begin(), offsets.end());
            while (Statement::stepStatement(m_db, stmt)) {
                const qint64 key = sqlite3_column_int64(stmt, 0);
                const auto it = std::lower_bound(offsets.begin(), offsets.end(), std::make_pair(key, 0));
                if (it != offsets.end() && it->first == key)
                    rows.store(it->second, stmt, 1, fieldCount);
            }
        }
        sqlite3_reset(stmt);
    }
    m_bytesHint = rows.bytes.size() + rows.bytes.size() / 4;

    CachedPage *slot = nullptr;
    if (int(m_cache.size()) < CachedPages) {
        slot = &m_cache.emplace_back();
    } else {
        slot = &*std::min_element(m_cache.begin(), m_cache.end(),
            [](const CachedPage &a, const CachedPage &b) { return a.lastUse < b.lastUse; });
    }
    slot->index = index;
    slot->lastUse = ++m_useCounter;
    slot->rows = std::move(rows);
    m_lastPage = slot;
    return slot->rows;
}

QString SqliteRecordset::quotedTable() const
{
    return quotedName(m_table);
}

QString SqliteRecordset::quotedColumn(int field) const
{
    return quotedName(m_fields.at(field).originColumn);
}

QList<int> SqliteRecordset::tableFields() const
{
    QList<int> fields;
    for (int f = 0; f < m_fields.size(); ++f) {
        if (!m_fields.at(f).originColumn.isEmpty())
            fields.append(f);
    }
    return fields;
}

void SqliteRecordset::checkRowExists(int row)
{
    if (!m_keyset)
        return;
    Statement stmt(m_db, QStringLiteral("SELECT 1 FROM %1 WHERE rowid = ?1").arg(quotedTable()));
    sqlite3_bind_int64(stmt.get(), 1, m_keys[row]);
    if (!stmt.step())
        throw EEngineError(deletedRecordMessage());
}

void SqliteRecordset::beginEdit(int row)
{
    endEdit();
    const QList<int> fields = tableFields();
    QStringList columns {QStringLiteral("rowid")};
    for (const int f : fields)
        columns.append(quotedColumn(f));
    Statement stmt(m_db,
        QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?1").arg(columns.join(QStringLiteral(", ")), quotedTable()));
    sqlite3_bind_int64(stmt.get(), 1, m_keys[row]);
    if (!stmt.step())
        throw EEngineError(deletedRecordMessage());
    m_editValues.assign(m_fields.size(), nullptr);
    for (int i = 0; i < fields.size(); ++i)
        m_editValues[fields.at(i)] = sqlite3_value_dup(sqlite3_column_value(stmt.get(), i + 1));
    // The edit starts from the values as they are now, which the cache may not hold yet.
    invalidate();
}

void SqliteRecordset::endEdit()
{
    for (sqlite3_value *value : m_editValues)
        sqlite3_value_free(value);
    m_editValues.clear();
}

void SqliteRecordset::update(int row, const QList<QPair<int, QVariant>> &changes)
{
    if (changes.isEmpty()) {
        endEdit();
        return;
    }
    QStringList assignments;
    for (int i = 0; i < changes.size(); ++i)
        assignments.append(quotedColumn(changes.at(i).first) + QStringLiteral(" = ?") + QString::number(i + 1));
    // The row is written only while the fields this edit writes still hold, byte for byte, what they held when
    // the edit began: another statement's write to one of them is not overwritten, one to other fields stays.
    QString unchanged;
    int next = int(changes.size()) + 2;
    QList<QPair<int, sqlite3_value *>> expected;
    for (const auto &change : changes) {
        sqlite3_value *before = change.first < int(m_editValues.size()) ? m_editValues[change.first] : nullptr;
        if (!before)
            continue;
        unchanged += QStringLiteral(" AND %1 IS ?%2 COLLATE BINARY").arg(quotedColumn(change.first)).arg(next);
        expected.append({next++, before});
    }
    Statement stmt(m_db,
        QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?%3%4")
            .arg(
                quotedTable(), assignments.join(QStringLiteral(", ")), QString::number(changes.size() + 1), unchanged));
    for (int i = 0; i < changes.size(); ++i)
        bindValue(stmt.get(), i + 1, changes.at(i).second, m_fields.at(changes.at(i).first).kind);
    sqlite3_bind_int64(stmt.get(), int(changes.size()) + 1, m_keys[row]);
    for (const auto &[index, value] : expected)
        sqlite3_bind_value(stmt.get(), index, value);
    stmt.step();
    const bool written = sqlite3_changes(m_db) > 0;
    noteWrite();
    invalidate();
    if (!written) {
        checkRowExists(row);
        throw EEngineError(writeConflictMessage());
    }
    endEdit();
}

int SqliteRecordset::insert(const QList<QPair<int, QVariant>> &changes)
{
    std::vector<int> fields;
    fields.reserve(changes.size());
    for (const auto &change : changes)
        fields.push_back(change.first);
    if (!m_insertStmt || fields != m_insertFields) {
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
        sqlite3_finalize(m_insertStmt);
        m_insertStmt = stmt.release();
        m_insertFields = std::move(fields);
    }
    sqlite3_clear_bindings(m_insertStmt);
    for (int i = 0; i < changes.size(); ++i)
        bindValue(m_insertStmt, i + 1, changes.at(i).second, m_fields.at(changes.at(i).first).kind);
    Statement::stepStatement(m_db, m_insertStmt);
    sqlite3_reset(m_insertStmt);
    m_keys.push_back(sqlite3_last_insert_rowid(m_db));
    noteWrite();
    invalidate();
    return int(m_keys.size()) - 1;
}

void SqliteRecordset::remove(int row)
{
    Statement stmt(m_db, QStringLiteral("DELETE FROM %1 WHERE rowid = ?1").arg(quotedTable()));
    sqlite3_bind_int64(stmt.get(), 1, m_keys[row]);
    stmt.step();
    if (sqlite3_changes(m_db) == 0)
        throw EEngineError(deletedRecordMessage());
    endEdit();
    m_keys.erase(m_keys.begin() + row);
    noteWrite();
    invalidate();
}

void SqliteRecordset::removeAll()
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
    noteWrite();
    invalidate();
}
