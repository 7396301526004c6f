#include "serverrecordset.h"

#include "errors.h"
#include "schema.h"
#include "selectshape.h"

#include <QDate>
#include <QDateTime>

#include <libpq-fe.h>

#include <algorithm>
#include <limits>

namespace {

// The keys that opening reads: those of the pages a grid shows first and a few more.
constexpr int firstKeys = 2048;

QString quotedName(const QString &name)
{
    return sqliteQuoteIdentifier(name);
}

QVariant integerValue(qint64 value)
{
    if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max())
        return int(value);
    return value;
}

QString keyArray(std::vector<qint64>::const_iterator begin, std::vector<qint64>::const_iterator end)
{
    QString text = QStringLiteral("{");
    for (auto it = begin; it != end; ++it) {
        if (it != begin)
            text += QLatin1Char(',');
        text += QString::number(*it);
    }
    return text + QLatin1Char('}');
}

// The kind a computed column's server type gives.
ColumnKind kindOfType(Oid type)
{
    switch (type) {
    case 20:
    case 21:
    case 23:
    case 1700:
        return ColumnKind::Integer;
    case 700:
    case 701:
        return ColumnKind::Real;
    case 17:
        return ColumnKind::Blob;
    default:
        return ColumnKind::Memo;
    }
}

bool readIsoDateTime(const QString &text, QDate &date, QTime &time)
{
    if (text.size() != 10 && text.size() != 19)
        return false;
    date = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
    time = text.size() == 19 ? QTime::fromString(text.mid(11), QStringLiteral("HH:mm:ss")) : QTime(0, 0);
    return date.isValid() && time.isValid() && (text.size() == 10 || text.at(10) == QLatin1Char(' '));
}

} // namespace

ServerRecordset::ServerRecordset(
    ServerConnection &connection, const ServerSql &sql, const QString &sortText, bool tableSource)
    : m_connection(connection)
    , m_sql(sql)
    , m_tableSource(tableSource)
{
    for (const ServerParameter &p : sql.parameters) {
        if (!p.name.isEmpty())
            throw EEngineError(QStringLiteral("No value given for one or more required parameters."));
    }
    const QString word = sql.sql.trimmed().section(QLatin1Char(' '), 0, 0);
    if (word.compare(QLatin1String("SELECT"), Qt::CaseInsensitive) != 0
        && word.compare(QLatin1String("WITH"), Qt::CaseInsensitive) != 0
        && word.compare(QLatin1String("VALUES"), Qt::CaseInsensitive) != 0)
        throw EEngineError(QStringLiteral("Invalid operation. Only a query that returns rows can be opened as a "
                                          "dataset; run an action query with ExecuteSQL."));
    const std::optional<SingleTableSelect> select = parseSingleTableSelect(sql.sql);
    const ServerTable *table = select ? connection.catalog().table(select->table) : nullptr;
    if (table && !table->key.isEmpty() && !select->selectList.contains(QLatin1Char('$'))) {
        m_table = table->name;
        m_key = table->key;
        openKeyset(*select, sortText);
    } else {
        if (table && tableSource)
            m_table = table->name;
        openWhole(sortText);
    }
    m_changesSeen = m_connection.changeCount();
    m_generationSeen = writeGeneration();
}

void ServerRecordset::openKeyset(const SingleTableSelect &select, const QString &sortText)
{
    m_keyset = true;
    const QString sort = serverOrderBy(sortText, m_connection.catalog(), m_table);
    QString tail;
    if (!select.where.isEmpty())
        tail += QStringLiteral(" WHERE ") + select.where;
    // Rows that sort alike come in key order, as the file gives them.
    const QString statementOrder
        = QStringLiteral(" ORDER BY %1%2")
              .arg(select.orderBy.isEmpty() ? QString() : select.orderBy + QStringLiteral(", "), quotedKey());
    const QString limit = select.limit.isEmpty() ? QString() : statementOrder + QLatin1Char(' ') + select.limit;
    QString keys;
    if (sort.isEmpty()) {
        keys = QStringLiteral("SELECT %1 AS nuv_key FROM %2%3%4")
                   .arg(quotedKey(), select.fromItem, tail, limit.isEmpty() ? statementOrder : limit);
    } else {
        // The sort names result columns, which only the select list gives; a LIMIT still picks its rows in the
        // statement's own order before they are sorted.
        keys = QStringLiteral(
            "SELECT nuv_key FROM (SELECT %1 AS nuv_key, %2 FROM %3%4%5) AS nuv_rows ORDER BY %6, nuv_key")
                   .arg(quotedKey(), select.selectList, select.fromItem, tail, limit, sort);
    }
    // The keys come as one array in the server's binary form, which the aggregate fills in the order of its
    // input: a million of them in one value, without a row or a text to parse each.
    m_keysQuery = QStringLiteral("SELECT array_agg(nuv_key::bigint) FROM (%1) AS nuv_keys").arg(keys);
    if (select.limit.isEmpty() && select.where.isEmpty()) {
        // A whole table opens with its exact count and the keys of its first pages; the others wait until they
        // are needed. A condition is rather tested once, as every key is read.
        const ServerResult first = m_connection.run(
            ServerSql {QStringLiteral("SELECT (SELECT count(*) FROM %1%2), (SELECT array_agg(nuv_key::bigint) FROM "
                                      "(%3 LIMIT %4) AS nuv_keys)")
                           .arg(select.fromItem, tail, keys)
                           .arg(firstKeys),
                m_sql.parameters},
            true);
        const auto *count = reinterpret_cast<const unsigned char *>(PQgetvalue(first.get(), 0, 0));
        quint64 total = 0;
        for (int b = 0; b < 8; ++b)
            total = (total << 8) | count[b];
        m_total = int(total);
        readKeyArray(
            PQgetvalue(first.get(), 0, 1), PQgetisnull(first.get(), 0, 1) ? 0 : PQgetlength(first.get(), 0, 1));
        m_allKeys = int(m_keys.size()) >= m_total;
    } else {
        needKeys(0);
    }
    m_pageQuery = QStringLiteral("SELECT %1, %2 FROM %3 WHERE %1 = ANY($1::bigint[])")
                      .arg(quotedKey(), select.selectList, select.fromItem);
    // The first page tells the fields, and is the page shown first.
    if (m_keys.empty()) {
        const ServerResult none
            = m_connection.run(ServerSql {m_pageQuery, {ServerParameter {QString(), QStringLiteral("{}")}}});
        readFields(none.get(), 1);
    } else {
        readFields(page(0).rows.get(), 1);
    }
}

void ServerRecordset::needKeys(int row) const
{
    if (m_allKeys || (row >= 0 && row < int(m_keys.size())))
        return;
    const ServerResult all = m_connection.run(ServerSql {m_keysQuery, m_sql.parameters}, true);
    m_keys.clear();
    readKeyArray(PQgetvalue(all.get(), 0, 0), PQgetisnull(all.get(), 0, 0) ? 0 : PQgetlength(all.get(), 0, 0));
    m_allKeys = true;
    // Rows written by others since opening are not the dataset's; its count stays what it showed.
    if (m_total == 0 || int(m_keys.size()) < m_total)
        const_cast<ServerRecordset *>(this)->m_total = int(m_keys.size());
}

qint64 ServerRecordset::keyAt(int row) const
{
    if (!m_keyset)
        return row;
    needKeys(row);
    return m_keys[size_t(row)];
}

void ServerRecordset::readKeyArray(const char *data, int length) const
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(data);
    const auto number = [&](int at, int size) {
        quint64 value = 0;
        for (int b = 0; b < size; ++b)
            value = (value << 8) | bytes[at + b];
        return value;
    };
    // Dimensions, a null flag and the element type, then each dimension's size and lower bound, then each
    // element as its length and its bytes.
    if (length < 12 || number(0, 4) != 1)
        return;
    const int count = int(number(12, 4));
    m_keys.reserve(size_t(count));
    int at = 20;
    for (int i = 0; i < count && at + 12 <= length; ++i, at += 12)
        m_keys.push_back(qint64(number(at + 4, 8)));
}

void ServerRecordset::openWhole(const QString &sortText)
{
    ServerSql sql = m_sql;
    const QString order = serverOrderBy(sortText, m_connection.catalog(), QString());
    if (!order.isEmpty()) {
        QString inner = sql.sql.trimmed();
        while (inner.endsWith(QLatin1Char(';')))
            inner.chop(1);
        sql.sql = QStringLiteral("SELECT * FROM (%1) AS nuv_sorted ORDER BY %2").arg(inner, order);
    }
    m_whole = m_connection.run(sql);
    m_rowCount = PQntuples(m_whole.get());
    readFields(m_whole.get(), 0);
}

void ServerRecordset::readFields(const PGresult *result, int firstColumn)
{
    m_fields.clear();
    const ServerCatalog &catalog = m_connection.catalog();
    const ServerTable *table = catalog.table(m_table);
    for (int c = firstColumn; c < PQnfields(result); ++c) {
        DaoFieldDef field;
        field.name = QString::fromUtf8(PQfname(result, c));
        field.readOnly = true;
        const ServerColumn *column = catalog.column(PQftable(result, c), PQftablecol(result, c));
        field.kind = column ? column->kind : kindOfType(PQftype(result, c));
        if (m_keyset && column && table && PQftable(result, c) == table->oid) {
            field.originColumn = column->name;
            field.readOnly = field.kind == ColumnKind::AutoNumber;
        }
        m_fields.append(field);
    }
}

int ServerRecordset::rowOfKey(qint64 key) const
{
    if (!m_keyset)
        return key >= 0 && key < m_rowCount ? int(key) : -1;
    needAllKeys();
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

const ServerRecordset::Page &ServerRecordset::page(int index)
{
    if (m_connection.changeCount() != m_changesSeen || writeGeneration() != m_generationSeen)
        invalidate();
    for (Page &cached : m_cache) {
        if (cached.index == index) {
            cached.lastUse = ++m_useCounter;
            return cached;
        }
    }
    const int first = index * PageSize;
    const int n = std::min(PageSize, count() - first);
    needKeys(first + n - 1);
    const auto keys = m_keys.begin() + first;
    Page fresh;
    fresh.index = index;
    fresh.lastUse = ++m_useCounter;
    fresh.rows = m_connection.run(ServerSql {m_pageQuery, {ServerParameter {QString(), keyArray(keys, keys + n)}}});
    fresh.rowOf.assign(size_t(n), -1);
    std::vector<std::pair<qint64, int>> offsets;
    offsets.reserve(size_t(n));
    for (int i = 0; i < n; ++i)
        offsets.emplace_back(keys[i], i);
    std::sort(offsets.begin(), offsets.end());
    for (int r = 0; r < PQntuples(fresh.rows.get()); ++r) {
        const qint64 key = QByteArray(PQgetvalue(fresh.rows.get(), r, 0)).toLongLong();
        const auto it = std::lower_bound(offsets.begin(), offsets.end(), std::make_pair(key, 0));
        if (it != offsets.end() && it->first == key)
            fresh.rowOf[size_t(it->second)] = r;
    }
    if (int(m_cache.size()) < CachedPages) {
        m_cache.push_back(std::move(fresh));
        return m_cache.back();
    }
    Page &slot = *std::min_element(
        m_cache.begin(), m_cache.end(), [](const Page &a, const Page &b) { return a.lastUse < b.lastUse; });
    slot = std::move(fresh);
    return slot;
}

std::pair<const PGresult *, int> ServerRecordset::locate(int row)
{
    if (!m_keyset)
        return {m_whole.get(), row};
    const Page &p = page(row / PageSize);
    const int r = p.rowOf[size_t(row % PageSize)];
    return {r < 0 ? nullptr : p.rows.get(), r};
}

QVariant ServerRecordset::cell(const PGresult *result, int row, int field) const
{
    const int column = field + (m_keyset ? 1 : 0);
    if (!result || PQgetisnull(result, row, column))
        return QVariant();
    const char *data = PQgetvalue(result, row, column);
    const int length = PQgetlength(result, row, column);
    // A truth value is a number, as the file gives it.
    if (PQftype(result, column) == 16)
        return *data == 't' ? 1 : 0;
    switch (m_fields.at(field).kind) {
    case ColumnKind::Integer:
    case ColumnKind::SmallInteger:
    case ColumnKind::AutoNumber: {
        const QByteArray digits = QByteArray::fromRawData(data, length);
        if (digits.contains('.'))
            return digits.toDouble();
        return integerValue(digits.toLongLong());
    }
    case ColumnKind::Real:
        return QByteArray::fromRawData(data, length).toDouble();
    case ColumnKind::DateTime:
    case ColumnKind::Date: {
        const QString text = QString::fromUtf8(data, length);
        QDate date;
        QTime time;
        if (!readIsoDateTime(text, date, time))
            return text;
        if (m_fields.at(field).kind == ColumnKind::Date)
            return date;
        return QDateTime(date, time, Qt::UTC);
    }
    case ColumnKind::Blob: {
        if (PQftype(result, column) != 17)
            return QString::fromUtf8(data, length);
        size_t size = 0;
        unsigned char *raw = PQunescapeBytea(reinterpret_cast<const unsigned char *>(data), &size);
        const QByteArray bytes(reinterpret_cast<const char *>(raw), qsizetype(size));
        PQfreemem(raw);
        return bytes;
    }
    case ColumnKind::Text:
    case ColumnKind::Memo:
        break;
    }
    return QString::fromUtf8(data, length);
}

QVariant ServerRecordset::value(int row, int field)
{
    const auto [result, r] = locate(row);
    return cell(result, r, field);
}

QVariantList ServerRecordset::rowValues(int row)
{
    const auto [result, r] = locate(row);
    QVariantList values;
    values.reserve(m_fields.size());
    for (int f = 0; f < m_fields.size(); ++f)
        values.append(cell(result, r, f));
    return values;
}

void ServerRecordset::invalidate()
{
    m_cache.clear();
    m_changesSeen = m_connection.changeCount();
    m_generationSeen = writeGeneration();
}

QString ServerRecordset::quotedTable() const
{
    return quotedName(m_table);
}

QString ServerRecordset::quotedColumn(int field) const
{
    return quotedName(m_fields.at(field).originColumn);
}

QString ServerRecordset::quotedKey() const
{
    return quotedName(m_key);
}

QList<int> ServerRecordset::tableFields() const
{
    QList<int> fields;
    for (int f = 0; f < m_fields.size(); ++f) {
        if (!m_fields.at(f).originColumn.isEmpty())
            fields.append(f);
    }
    return fields;
}

void ServerRecordset::wrote()
{
    noteWrite();
    invalidate();
}

QVariant ServerRecordset::stored(const QVariant &value, ColumnKind kind) const
{
    if (value.isNull())
        return QVariant();
    switch (kind) {
    case ColumnKind::DateTime:
        if (value.typeId() == QMetaType::QDateTime)
            return Schema::dateTimeText(value.toDateTime());
        if (value.typeId() == QMetaType::QDate)
            return Schema::dateText(value.toDate());
        break;
    case ColumnKind::Date:
        if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime)
            return Schema::dateText(value.toDate());
        break;
    case ColumnKind::Text:
    case ColumnKind::Memo:
        return value.toString();
    default:
        break;
    }
    return value;
}

void ServerRecordset::checkRowExists(int row)
{
    if (!m_keyset)
        return;
    const ServerResult found = m_connection.run(
        QStringLiteral("SELECT 1 FROM %1 WHERE %2 = $1").arg(quotedTable(), quotedKey()), {QVariant(keyAt(row))});
    if (PQntuples(found.get()) == 0)
        throw EEngineError(deletedRecordMessage());
}

void ServerRecordset::beginEdit(int row)
{
    endEdit();
    const QList<int> fields = tableFields();
    QStringList columns {quotedKey()};
    for (const int f : fields)
        columns << quotedColumn(f);
    const ServerResult current
        = m_connection.run(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = $1")
                               .arg(columns.join(QStringLiteral(", ")), quotedTable(), quotedKey()),
            {QVariant(keyAt(row))});
    if (PQntuples(current.get()) == 0)
        throw EEngineError(deletedRecordMessage());
    m_editValues.clear();
    for (int f = 0; f < m_fields.size(); ++f)
        m_editValues.append(QVariant());
    for (int i = 0; i < fields.size(); ++i) {
        if (!PQgetisnull(current.get(), 0, i + 1))
            m_editValues[fields.at(i)]
                = QString::fromUtf8(PQgetvalue(current.get(), 0, i + 1), PQgetlength(current.get(), 0, i + 1));
    }
    m_editing = true;
    invalidate();
}

void ServerRecordset::endEdit()
{
    m_editing = false;
    m_editValues.clear();
}

void ServerRecordset::update(int row, const QList<QPair<int, QVariant>> &changes)
{
    if (changes.isEmpty()) {
        endEdit();
        return;
    }
    QStringList assignments;
    QVariantList values;
    for (const auto &change : changes) {
        values.append(stored(change.second, m_fields.at(change.first).kind));
        assignments << QStringLiteral("%1 = $%2").arg(quotedColumn(change.first)).arg(values.size());
    }
    values.append(keyAt(row));
    QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3 = $%4")
                      .arg(quotedTable(), assignments.join(QStringLiteral(", ")), quotedKey())
                      .arg(values.size());
    // Written only while the fields this edit writes still hold what they held when the edit began.
    if (m_editing) {
        for (const auto &change : changes) {
            values.append(m_editValues.value(change.first));
            sql += QStringLiteral(" AND %1::text IS NOT DISTINCT FROM $%2::text")
                       .arg(quotedColumn(change.first))
                       .arg(values.size());
        }
    }
    const ServerResult result = m_connection.run(sql, values);
    const bool written = QByteArray(PQcmdTuples(result.get())).toInt() > 0;
    wrote();
    if (!written) {
        checkRowExists(row);
        throw EEngineError(writeConflictMessage());
    }
    endEdit();
}

int ServerRecordset::insert(const QList<QPair<int, QVariant>> &changes)
{
    QString sql;
    QVariantList values;
    if (changes.isEmpty()) {
        sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES RETURNING %2").arg(quotedTable(), quotedKey());
    } else {
        QStringList columns;
        QStringList marks;
        for (const auto &change : changes) {
            columns << quotedColumn(change.first);
            values.append(stored(change.second, m_fields.at(change.first).kind));
            marks << QStringLiteral("$%1").arg(values.size());
        }
        sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING %4")
                  .arg(
                      quotedTable(), columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")), quotedKey());
    }
    needAllKeys();
    const ServerResult result = m_connection.run(sql, values);
    m_keys.push_back(QByteArray(PQgetvalue(result.get(), 0, 0)).toLongLong());
    m_total = int(m_keys.size());
    wrote();
    return int(m_keys.size()) - 1;
}

void ServerRecordset::remove(int row)
{
    // Every key first, so that the position still names the row deleted.
    needAllKeys();
    const ServerResult result = m_connection.run(
        QStringLiteral("DELETE FROM %1 WHERE %2 = $1").arg(quotedTable(), quotedKey()), {QVariant(keyAt(row))});
    if (QByteArray(PQcmdTuples(result.get())).toInt() == 0)
        throw EEngineError(deletedRecordMessage());
    endEdit();
    m_keys.erase(m_keys.begin() + row);
    m_total = int(m_keys.size());
    wrote();
}

void ServerRecordset::removeAll()
{
    if (m_keyset)
        needAllKeys();
    if (m_tableSource)
        m_connection.run(QStringLiteral("DELETE FROM %1").arg(quotedTable()));
    else
        m_connection.run(QStringLiteral("DELETE FROM %1 WHERE %2 = ANY($1::bigint[])").arg(quotedTable(), quotedKey()),
            {keyArray(m_keys.begin(), m_keys.end())});
    m_keys.clear();
    m_total = 0;
    if (!m_keyset) {
        m_whole = m_connection.run(QStringLiteral("SELECT * FROM %1 WHERE false").arg(quotedTable()));
        m_rowCount = 0;
    }
    wrote();
}
