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

QVariant integerValue(qint64 value)
{
    if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max())
        return int(value);
    return value;
}

QVariant naturalValue(sqlite3_stmt *stmt, int column)
{
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
        return integerValue(sqlite3_column_int64(stmt, column));
    case SQLITE_FLOAT:
        return sqlite3_column_double(stmt, column);
    case SQLITE_TEXT:
        return columnText(stmt, column);
    case SQLITE_BLOB:
        return QByteArray(
            static_cast<const char *>(sqlite3_column_blob(stmt, column)), sqlite3_column_bytes(stmt, column));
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
    Statement keys(m_db, keysQueryOf(select, sortText));
    while (keys.step())
        m_keys.push_back(sqlite3_column_int64(keys.get(), 0));
    // Without an order the engine may read keys from any index; key order makes the result stable.
    if (sortText.trimmed().isEmpty() && select.orderBy.isEmpty() && !std::is_sorted(m_keys.begin(), m_keys.end()))
        std::sort(m_keys.begin(), m_keys.end());
    m_pageStmt = pageStmt.release();
    readFields(m_pageStmt, 1);
}

void DaoRecordset::openWhole(const QString &sqliteSql, const QString &sortText)
{
    Statement stmt(m_db, sortText.trimmed().isEmpty() ? sqliteSql : sortedQueryOf(sqliteSql, sortText));
    readFields(stmt.get(), 0);
    const int n = int(m_fields.size());
    while (stmt.step()) {
        QVariantList values;
        values.reserve(n);
        for (int f = 0; f < n; ++f)
            values.append(columnValue(stmt.get(), f, m_fields.at(f).kind));
        m_rows.push_back(std::move(values));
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
    m_emptyRow = QVariantList(m_fields.size());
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
    const int type = sqlite3_column_type(stmt, column);
    if (type == SQLITE_NULL)
        return QVariant();
    switch (kind) {
    case ColumnKind::Text:
    case ColumnKind::Memo:
        return columnText(stmt, column);
    case ColumnKind::DateTime:
        if (type == SQLITE_TEXT) {
            const QString text = columnText(stmt, column);
            const QDateTime value = Schema::dateTimeFromText(text);
            return value.isValid() ? QVariant(value) : QVariant(text);
        }
        break;
    case ColumnKind::Date:
        if (type == SQLITE_TEXT) {
            const QString text = columnText(stmt, column);
            const QDate value = Schema::dateFromText(text);
            return value.isValid() ? QVariant(value) : QVariant(text);
        }
        break;
    case ColumnKind::Real:
        if (type == SQLITE_INTEGER || type == SQLITE_FLOAT)
            return sqlite3_column_double(stmt, column);
        break;
    default:
        break;
    }
    return naturalValue(stmt, column);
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
        return key >= 0 && key < qint64(m_rows.size()) ? int(key) : -1;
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

const QVariantList &DaoRecordset::row(int row)
{
    if (!m_keyset)
        return m_rows[row];
    dropCacheIfStale();
    return page(row / PageSize)[row % PageSize];
}

void DaoRecordset::dropCacheIfStale()
{
    const qint64 changes = sqlite3_total_changes64(m_db);
    if (changes != m_changesSeen) {
        m_cache.clear();
        m_changesSeen = changes;
    }
}

void DaoRecordset::invalidate()
{
    m_cache.clear();
    m_changesSeen = sqlite3_total_changes64(m_db);
}

const std::vector<QVariantList> &DaoRecordset::page(int index)
{
    for (CachedPage &cached : m_cache) {
        if (cached.index == index) {
            cached.lastUse = ++m_useCounter;
            return cached.rows;
        }
    }
    const int first = index * PageSize;
    const int n = std::min(PageSize, count() - first);
    sqlite3_reset(m_pageStmt);
    std::vector<std::pair<qint64, int>> offsets;
    offsets.reserve(n);
    for (int i = 0; i < PageSize; ++i) {
        if (i < n) {
            sqlite3_bind_int64(m_pageStmt, i + 1, m_keys[first + i]);
            offsets.emplace_back(m_keys[first + i], i);
        } else {
            sqlite3_bind_null(m_pageStmt, i + 1);
        }
    }
    std::sort(offsets.begin(), offsets.end());

    std::vector<QVariantList> rows(n);
    const int fieldCount = int(m_fields.size());
    while (Statement::stepStatement(m_db, m_pageStmt)) {
        const qint64 key = sqlite3_column_int64(m_pageStmt, 0);
        const auto it = std::lower_bound(offsets.begin(), offsets.end(), std::make_pair(key, 0));
        if (it == offsets.end() || it->first != key)
            continue;
        QVariantList &values = rows[it->second];
        values.reserve(fieldCount);
        for (int f = 0; f < fieldCount; ++f)
            values.append(columnValue(m_pageStmt, f + 1, m_fields.at(f).kind));
    }
    sqlite3_reset(m_pageStmt);
    // A row that another statement deleted since opening reads as nulls.
    for (QVariantList &values : rows) {
        if (values.isEmpty())
            values = m_emptyRow;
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
    slot->rows = std::move(rows);
    return slot->rows;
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
