#include "jetfile.h"

#include "jettext.h"
#include "mdb.h"

#include "store/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace {

constexpr int kOffsetMask = 0x1fff;
// Flags of a row's entry in its page's table of rows, read as libmdb and its export read them: a row of the
// first is passed over, a row of the second is read when it can be taken apart and passed over when not.
constexpr int kPassedOverRow = 0x4000;
constexpr int kReadIfWholeRow = 0x8000;

quint16 le16(const unsigned char *p)
{
    return quint16(p[0] | (p[1] << 8));
}

quint32 le32(const unsigned char *p)
{
    return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}

JetColumnType typeOf(int mdbType)
{
    switch (mdbType) {
    case MDB_BOOL:
        return JetColumnType::Boolean;
    case MDB_BYTE:
        return JetColumnType::Byte;
    case MDB_INT:
        return JetColumnType::Integer;
    case MDB_LONGINT:
        return JetColumnType::LongInteger;
    case MDB_MONEY:
        return JetColumnType::Currency;
    case MDB_FLOAT:
        return JetColumnType::Single;
    case MDB_DOUBLE:
        return JetColumnType::Double;
    case MDB_DATETIME:
        return JetColumnType::DateTime;
    case MDB_BINARY:
        return JetColumnType::Binary;
    case MDB_TEXT:
        return JetColumnType::Text;
    case MDB_OLE:
        return JetColumnType::OleObject;
    case MDB_MEMO:
        return JetColumnType::Memo;
    case MDB_REPID:
        return JetColumnType::ReplicationId;
    case MDB_NUMERIC:
        return JetColumnType::Decimal;
    default:
        return JetColumnType::Unsupported;
    }
}

bool sameAsciiIgnoringCase(const QString &a, const QString &b)
{
    const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (lower(a.at(i).unicode()) != lower(b.at(i).unicode()))
            return false;
    }
    return true;
}

MdbColumn *columnAt(MdbTableDef *def, int i)
{
    return static_cast<MdbColumn *>(def->columns->pdata[i]);
}

} // namespace

bool isJetFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(19);
    return head.size() == 19 && head.startsWith(QByteArray("\0\1\0\0", 4))
        && (head.mid(4, 15) == "Standard Jet DB" || head.mid(4, 15) == "Standard ACE DB");
}

struct JetFile::Private
{
    MdbHandle *mdb = nullptr;
    // The definitions of the user tables, read once and rewound by each reader.
    std::vector<MdbTableDef *> defs;
    std::unique_ptr<Jet3Codec> codec;
    qint64 pageCount = 0;

    ~Private()
    {
        for (MdbTableDef *def : defs)
            mdb_free_tabledef(def);
        if (mdb)
            mdb_close(mdb);
    }
};

JetFile::JetFile(const QString &path)
    : m_path(path)
    , d(std::make_unique<Private>())
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EDatabaseError(errorText(file.errorString()));
    const QByteArray head = file.read(0x18);
    if (head.size() < 0x18 || !isJetFile(path))
        throw EDatabaseError(errorText(QStringLiteral("it is not an Access database file")));
    const quint32 version = le32(reinterpret_cast<const unsigned char *>(head.constData()) + 0x14);
    if (version > MDB_VER_JET4)
        throw EDatabaseError(errorText(QStringLiteral("it is an Access 2007 or later file (ACE); NUV reads the "
                                                      "formats of Access 97 to 2003 (Jet 3 and Jet 4) only")));
    const qint64 pageSize = version == MDB_VER_JET3 ? 2048 : 4096;
    const qint64 size = file.size();
    file.close();
    // The catalogue lives on page 2, so anything shorter, or a file cut in the middle of a page, is incomplete.
    if (size < 3 * pageSize || size % pageSize != 0)
        throw EDatabaseError(errorText(QStringLiteral("the file is incomplete (%1 bytes, not a whole number of "
                                                      "%2-byte pages)")
                                           .arg(size)
                                           .arg(pageSize)));
    d->pageCount = size / pageSize;

    d->mdb = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
    if (!d->mdb)
        throw EDatabaseError(errorText(QStringLiteral("the Access library cannot open it")));
    if (d->mdb->fmt->pg_size != pageSize)
        throw EDatabaseError(errorText(QStringLiteral("its header is damaged")));
    if (isJet3())
        d->codec = std::make_unique<Jet3Codec>(d->mdb->f->code_page);

    GPtrArray *catalog = mdb_read_catalog(d->mdb, MDB_TABLE);
    if (!catalog)
        throw EDatabaseError(errorText(QStringLiteral("its list of tables is damaged")));
    for (guint i = 0; i < catalog->len; ++i) {
        auto *entry = static_cast<MdbCatalogEntry *>(catalog->pdata[i]);
        if (!entry || !mdb_is_user_table(entry))
            continue;
        const QString name = QString::fromUtf8(entry->object_name);
        MdbTableDef *def = mdb_read_table(entry);
        if (def)
            d->defs.push_back(def);
        if (!def || !mdb_read_columns(def) || def->columns->len != def->num_cols)
            throw EDatabaseError(errorText(QStringLiteral("the definition of table '%1' is damaged").arg(name)));
        JetTable table {name, {}, def->num_rows};
        for (guint c = 0; c < def->num_cols; ++c) {
            const MdbColumn *col = columnAt(def, int(c));
            JetColumn column {QString::fromUtf8(col->name), typeOf(col->col_type), 0, col->is_long_auto != 0};
            if (column.type == JetColumnType::Text)
                column.size = isJet3() ? col->col_size : col->col_size / 2;
            else if (column.type == JetColumnType::Binary)
                column.size = col->col_size;
            // Jet keeps the names of a table's columns apart, letter case ignored; the native file must tell
            // them apart with the letters A to Z in either case taken as the same.
            for (int other = 0; other < table.columns.size(); ++other) {
                if (sameAsciiIgnoringCase(table.columns.at(other).name, column.name))
                    throw EDatabaseError(errorText(
                        QStringLiteral("the definition of table '%1' is damaged (columns %2 and %3 have the same name)")
                            .arg(name)
                            .arg(other + 1)
                            .arg(c + 1)));
            }
            table.columns.append(column);
        }
        m_tables.append(table);
    }
}

JetFile::~JetFile() = default;

QString JetFile::formatName() const
{
    return isJet3() ? QStringLiteral("Access 97 (Jet 3)") : QStringLiteral("Access 2000-2003 (Jet 4)");
}

bool JetFile::isJet3() const
{
    return d->mdb && IS_JET3(d->mdb);
}

const JetTable *JetFile::table(const QString &name) const
{
    for (const JetTable &t : m_tables) {
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    }
    return nullptr;
}

QString JetFile::errorText(const QString &reason) const
{
    return QStringLiteral("'%1' cannot be read: %2.").arg(QDir::toNativeSeparators(m_path), reason);
}

namespace {

MdbTableDef *defOf(void *p)
{
    return static_cast<MdbTableDef *>(p);
}

} // namespace

struct JetRowFields
{
    std::vector<MdbField> fields;
};

JetRowReader::JetRowReader(JetFile &file, const JetTable &table)
    : m_file(file)
    , m_table(table)
    , m_fields(std::make_unique<JetRowFields>())
{
    const auto index = std::size_t(&table - file.m_tables.constData());
    if (index >= file.d->defs.size())
        throw EDatabaseError(file.errorText(QStringLiteral("it has no table '%1'").arg(table.name)));
    m_def = file.d->defs[index];
    if (mdb_rewind_table(defOf(m_def)) != 0)
        throw EDatabaseError(file.errorText(QStringLiteral("the definition of table '%1' is damaged").arg(table.name)));
    m_values.resize(std::size_t(table.columns.size()));
    // The library writes one field for each column of the definition.
    m_fields->fields.resize(std::max<std::size_t>(defOf(m_def)->num_cols, 1));
}

JetRowReader::~JetRowReader() = default;

bool JetRowReader::next()
{
    MdbTableDef *def = defOf(m_def);
    MdbHandle *mdb = m_file.d->mdb;
    MdbField *fields = m_fields->fields.data();
    // The rows are walked here rather than by the library's fetch, which passes over a row it cannot take
    // apart without a word; its page is the library's buffer.
    for (;;) {
        if (!m_onPage || def->cur_row >= le16(mdb->pg_buf + mdb->fmt->row_count_offset)) {
            if (!mdb_read_next_dpg(def))
                return false;
            m_onPage = true;
            def->cur_row = 0;
            continue;
        }
        const int row = int(def->cur_row++);
        int start = 0;
        size_t length = 0;
        const bool found = mdb_find_row(mdb, row, &start, &length) == 0 && length > 0;
        if (start & kPassedOverRow)
            continue;
        // The library fills a field for every column of the table and returns how many columns the row
        // itself stores, which differs from the table's count once columns were added or deleted after the
        // row was written; only a negative count means that the row cannot be taken apart.
        const int stored = found ? mdb_crack_row(def, start & kOffsetMask, length, fields) : -1;
        if (stored < 0) {
            if (start & kReadIfWholeRow)
                continue;
            throw EDatabaseError(m_file.errorText(
                QStringLiteral("row %1 of table '%2' is damaged").arg(m_rowsRead + 1).arg(m_table.name)));
        }
        ++m_rowsRead;
        const int count = int(m_values.size());
        for (int i = 0; i < count; ++i) {
            MdbField &field = fields[i];
            // A column added after the row was written has no bit in the row's null mask: it is NULL there.
            if (columnAt(def, i)->col_num >= stored)
                field.is_null = 1;
            m_values[std::size_t(i)] = decode(i, &field);
        }
        return true;
    }
}

QString JetRowReader::columnLabel(int column) const
{
    // A damaged definition can leave a column without a name; its place still tells it apart.
    const QString &name = m_table.columns.at(column).name;
    return name.isEmpty() ? QStringLiteral("column %1").arg(column + 1) : QStringLiteral("column '%1'").arg(name);
}

QString JetRowReader::text(const char *data, qsizetype size) const
{
    if (m_file.d->codec)
        return m_file.d->codec->decode(data, size);
    return jet4Text(data, size);
}

QVariant JetRowReader::decode(int column, const void *fieldPointer)
{
    const auto &field = *static_cast<const MdbField *>(fieldPointer);
    const JetColumnType type = m_table.columns.at(column).type;
    if (type == JetColumnType::Boolean)
        return qint64(field.is_null ? 0 : -1);
    if (field.is_null)
        return QVariant();

    MdbHandle *mdb = m_file.d->mdb;
    const auto damaged = [&] {
        return QStringLiteral("%1 in row %2 of table '%3' is damaged")
            .arg(columnLabel(column))
            .arg(m_rowsRead)
            .arg(m_table.name);
    };
    const auto need = [&](int bytes) {
        if (field.siz < bytes)
            throw EDatabaseError(m_file.errorText(damaged()));
    };
    if (field.start < 0 || field.siz < 0 || field.start + field.siz > mdb->fmt->pg_size)
        throw EDatabaseError(m_file.errorText(damaged()));
    const unsigned char *data = mdb->pg_buf + field.start;
    const char *chars = reinterpret_cast<const char *>(data);

    switch (type) {
    case JetColumnType::Byte:
        need(1);
        return qint64(data[0]);
    case JetColumnType::Integer:
        need(2);
        return qint64(qint16(le16(data)));
    case JetColumnType::LongInteger:
        need(4);
        return qint64(qint32(le32(data)));
    case JetColumnType::Currency: {
        need(8);
        qint64 units = 0;
        std::memcpy(&units, data, 8);
        return double(qFromLittleEndian(units)) / 10000.0;
    }
    case JetColumnType::Single:
        need(4);
        return double(mdb_get_single(mdb->pg_buf, field.start));
    case JetColumnType::Double:
        need(8);
        return mdb_get_double(mdb->pg_buf, field.start);
    case JetColumnType::DateTime: {
        need(8);
        const QString text = jetDateTimeText(mdb_get_double(mdb->pg_buf, field.start));
        if (text.isEmpty())
            throw EDatabaseError(m_file.errorText(damaged() + QStringLiteral(" (a date out of range)")));
        return text;
    }
    case JetColumnType::Text:
        return text(chars, field.siz);
    case JetColumnType::Memo: {
        const QByteArray bytes = longValue(column, data, field.siz);
        return text(bytes.constData(), bytes.size());
    }
    case JetColumnType::OleObject:
        return longValue(column, data, field.siz);
    case JetColumnType::ReplicationId:
        need(16);
        return QUuid(le32(data), le16(data + 4), le16(data + 6), data[8], data[9], data[10], data[11], data[12],
            data[13], data[14], data[15])
            .toString(QUuid::WithBraces)
            .toUpper();
    case JetColumnType::Decimal: {
        need(17);
        char *number = mdb_numeric_to_string(
            mdb, field.start, columnAt(defOf(m_def), column)->col_scale, columnAt(defOf(m_def), column)->col_prec);
        if (!number)
            throw EDatabaseError(m_file.errorText(damaged()));
        const QString value = QString::fromLatin1(number);
        g_free(number);
        return value;
    }
    case JetColumnType::Boolean:
    case JetColumnType::Binary:
    case JetColumnType::Unsupported:
        break;
    }
    return QByteArray(chars, field.siz);
}

QByteArray JetRowReader::longValue(int column, const unsigned char *data, int size)
{
    // A memo or OLE value: 12 bytes of length, flags and where the data lies, then the data when it is
    // inline; else a chain of rows on other pages, each but the last starting with the next one's address.
    const auto fail = [&]() {
        throw EDatabaseError(m_file.errorText(QStringLiteral("the long value of %1 in row %2 of table '%3' is damaged")
                                                  .arg(columnLabel(column))
                                                  .arg(m_rowsRead)
                                                  .arg(m_table.name)));
    };
    if (size == 0)
        return QByteArray();
    if (size < MDB_MEMO_OVERHEAD)
        fail();
    const quint32 header = le32(data);
    const qint64 length = header & 0x3fffffff;
    if (header & 0x80000000) {
        if (length > size - MDB_MEMO_OVERHEAD)
            fail();
        return QByteArray(reinterpret_cast<const char *>(data) + MDB_MEMO_OVERHEAD, length);
    }

    MdbHandle *mdb = m_file.d->mdb;
    const int pageSize = int(mdb->fmt->pg_size);
    const int rco = mdb->fmt->row_count_offset;
    // The row `pageRow` (page number << 8 | row) of another data page, checked against its page.
    const auto lvalRow = [&](quint32 pageRow, const unsigned char **rowData) -> int {
        const quint32 page = pageRow >> 8;
        const int row = int(pageRow & 0xff);
        if (page == 0 || page >= quint64(m_file.d->pageCount) || mdb_read_alt_pg(mdb, page) != pageSize)
            fail();
        const unsigned char *p = mdb->alt_pg_buf;
        if (p[0] != MDB_PAGE_DATA || row >= le16(p + rco))
            fail();
        const int start = le16(p + rco + 2 + row * 2) & kOffsetMask;
        const int end = row == 0 ? pageSize : (le16(p + rco + row * 2) & kOffsetMask);
        if (start < rco + 2 || start > end || end > pageSize)
            fail();
        *rowData = p + start;
        return end - start;
    };

    QByteArray value;
    quint32 pageRow = le32(data + 4);
    if (header & 0x40000000) {
        const unsigned char *rowData = nullptr;
        const int rowLength = lvalRow(pageRow, &rowData);
        if (rowLength < length)
            fail();
        return QByteArray(reinterpret_cast<const char *>(rowData), length);
    }
    value.reserve(length);
    // A chain longer than the file has pages goes round in a circle.
    for (qint64 hops = 0; value.size() < length; ++hops) {
        if (pageRow == 0 || hops > m_file.d->pageCount)
            fail();
        const unsigned char *rowData = nullptr;
        const int rowLength = lvalRow(pageRow, &rowData);
        if (rowLength < 4 || value.size() + rowLength - 4 > length)
            fail();
        value.append(reinterpret_cast<const char *>(rowData) + 4, rowLength - 4);
        pageRow = le32(rowData);
    }
    return value;
}
