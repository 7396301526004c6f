#include "jetcopy.h"

#include "store/engine.h"
#include "store/errors.h"
#include "store/textcollation.h"

#include <QFile>
#include <QStringList>

#include <sqlite3.h>

namespace {

QString quoted(const QString &identifier)
{
    QString result = identifier;
    result.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + result + QLatin1Char('"');
}

// Whether every value of the Jet column can be stored in a column of the program's kind.
bool holds(const ColumnDef &column, const JetColumn &jet)
{
    switch (column.kind) {
    case ColumnKind::Text:
        return jet.type == JetColumnType::Text && jet.size <= column.size;
    case ColumnKind::Memo:
        return jet.type != JetColumnType::Binary && jet.type != JetColumnType::OleObject
            && jet.type != JetColumnType::Unsupported;
    case ColumnKind::Integer:
    case ColumnKind::AutoNumber:
        return jet.type == JetColumnType::Boolean || jet.type == JetColumnType::Byte
            || jet.type == JetColumnType::Integer || jet.type == JetColumnType::LongInteger;
    case ColumnKind::SmallInteger:
        return jet.type == JetColumnType::Boolean || jet.type == JetColumnType::Byte
            || jet.type == JetColumnType::Integer;
    case ColumnKind::DateTime:
    case ColumnKind::Date:
        return jet.type == JetColumnType::DateTime;
    case ColumnKind::Real:
        return jet.type == JetColumnType::Single || jet.type == JetColumnType::Double
            || jet.type == JetColumnType::Currency || jet.type == JetColumnType::Decimal;
    case ColumnKind::Blob:
        return true;
    }
    return false;
}

// The program's column for a Jet column of the same name; one that cannot hold the Jet column's values
// (a text widened in Access, a number made fractional) takes the Jet column's own kind, so nothing is lost.
ColumnDef fittedColumn(const ColumnDef &column, const JetColumn &jet)
{
    if (holds(column, jet))
        return column;
    ColumnDef fitted = nativeColumnFor(jet);
    fitted.name = column.name;
    fitted.required = column.required;
    // A Jet counter under a name the program keeps as a plain number stays a plain number.
    if (fitted.kind == ColumnKind::AutoNumber)
        fitted.kind = ColumnKind::Integer;
    return fitted;
}

void appendUnknownColumns(JetTablePlan &plan, const JetTable &source)
{
    for (int i = 0; i < source.columns.size(); ++i) {
        if (plan.target.indexOf(source.columns.at(i).name) >= 0)
            continue;
        ColumnDef column = nativeColumnFor(source.columns.at(i));
        // The program's table has its key already.
        if (column.kind == ColumnKind::AutoNumber)
            column.kind = ColumnKind::Integer;
        plan.target.columns.append(column);
        plan.sourceColumns.push_back(i);
    }
}

// Binds a value as the row reader gives it. Text is handed over as it is decoded, without a copy: the
// reader keeps the row's values until the statement has stepped.
void bindValue(sqlite3 *db, sqlite3_stmt *stmt, int index, const QVariant &value)
{
    int rc = SQLITE_OK;
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        rc = sqlite3_bind_null(stmt, index);
        break;
    case QMetaType::LongLong:
        rc = sqlite3_bind_int64(stmt, index, *static_cast<const qint64 *>(value.constData()));
        break;
    case QMetaType::Double:
        rc = sqlite3_bind_double(stmt, index, *static_cast<const double *>(value.constData()));
        break;
    case QMetaType::QString: {
        const auto *text = static_cast<const QString *>(value.constData());
        rc = sqlite3_bind_text16(stmt, index, text->utf16(), int(text->size() * 2), SQLITE_STATIC);
        break;
    }
    default:
        rc = bindEngineValue(stmt, index, value);
        break;
    }
    if (rc != SQLITE_OK)
        throw EEngineError(Schema::engineMessage(QString::fromUtf8(sqlite3_errmsg(db))));
}

// The one insert of a table, prepared once and stepped for every row.
class RowInsert
{
public:
    RowInsert(sqlite3 *db, const QString &sql)
        : m_db(db)
    {
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &m_stmt, nullptr) != SQLITE_OK)
            fail();
    }
    ~RowInsert() { sqlite3_finalize(m_stmt); }
    RowInsert(const RowInsert &) = delete;
    RowInsert &operator=(const RowInsert &) = delete;

    void bind(int index, const QVariant &value) { bindValue(m_db, m_stmt, index, value); }
    // False when the row breaks a rule of the table (a key twice, a required value missing): that comes
    // from the source's values, every other failure is thrown.
    bool insert()
    {
        const int rc = sqlite3_step(m_stmt);
        sqlite3_reset(m_stmt);
        if ((rc & 0xff) == SQLITE_CONSTRAINT)
            return false;
        if (rc != SQLITE_DONE)
            fail();
        return true;
    }
    QString error() const { return QString::fromUtf8(sqlite3_errmsg(m_db)); }

private:
    [[noreturn]] void fail() const
    {
        throw EEngineError(Schema::engineMessage(QString::fromUtf8(sqlite3_errmsg(m_db))));
    }

    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
};

} // namespace

ColumnDef nativeColumnFor(const JetColumn &column)
{
    switch (column.type) {
    case JetColumnType::Boolean:
    case JetColumnType::Byte:
        return {column.name, ColumnKind::Integer};
    case JetColumnType::Integer:
        return {column.name, ColumnKind::SmallInteger};
    case JetColumnType::LongInteger:
        return {column.name, column.autoNumber ? ColumnKind::AutoNumber : ColumnKind::Integer};
    case JetColumnType::Currency:
    case JetColumnType::Single:
    case JetColumnType::Double:
    case JetColumnType::Decimal:
        return {column.name, ColumnKind::Real};
    case JetColumnType::DateTime:
        return {column.name, ColumnKind::DateTime};
    case JetColumnType::Text:
        return {column.name, ColumnKind::Text, column.size};
    case JetColumnType::ReplicationId:
        return {column.name, ColumnKind::Text, 38};
    case JetColumnType::Memo:
        return {column.name, ColumnKind::Memo};
    case JetColumnType::Binary:
    case JetColumnType::OleObject:
    case JetColumnType::Unsupported:
        break;
    }
    return {column.name, ColumnKind::Blob};
}

JetTablePlan planAsSchemaTable(const JetTable &source, const TableDef &schema)
{
    JetTablePlan plan {&source, schema, {}};
    for (ColumnDef &column : plan.target.columns) {
        int found = -1;
        for (int i = 0; i < source.columns.size() && found < 0; ++i) {
            if (source.columns.at(i).name.compare(column.name, Qt::CaseInsensitive) == 0)
                found = i;
        }
        if (found >= 0)
            column = fittedColumn(column, source.columns.at(found));
        plan.sourceColumns.push_back(found);
    }
    appendUnknownColumns(plan, source);
    return plan;
}

JetTablePlan planAsItStands(const JetTable &source, const TableDef *like)
{
    JetTablePlan plan {&source, TableDef {source.name, {}, {}}, {}};
    bool keyTaken = false;
    for (int i = 0; i < source.columns.size(); ++i) {
        const JetColumn &jet = source.columns.at(i);
        ColumnDef column = nativeColumnFor(jet);
        if (const ColumnDef *known = like ? like->column(jet.name) : nullptr) {
            column = fittedColumn(*known, jet);
            column.name = jet.name;
            column.required = false;
            if (column.kind == ColumnKind::AutoNumber && !jet.autoNumber)
                column.kind = ColumnKind::Integer;
        }
        // SQLite has one key column per table; a second Jet counter keeps its values as a plain number.
        if (column.kind == ColumnKind::AutoNumber) {
            if (keyTaken)
                column.kind = ColumnKind::Integer;
            keyTaken = true;
        }
        plan.target.columns.append(column);
        plan.sourceColumns.push_back(i);
    }
    if (like) {
        for (const QString &indexed : like->indexed) {
            if (plan.target.indexOf(indexed) >= 0)
                plan.target.indexed.append(plan.target.column(indexed)->name);
        }
    }
    return plan;
}

void copyJetTables(JetFile &file, sqlite3 *db, const std::vector<JetTablePlan> &plans, const JetCopyProgress &progress)
{
    qint64 total = 0;
    for (const JetTablePlan &plan : plans)
        total += plan.source ? plan.source->rowCount : 0;
    qint64 done = 0;
    const auto report = [&] {
        if (progress && !progress(done, total))
            throw JetCopyCancelled {};
    };

    // The file is new and private until it is renamed into place, so it needs no journal of its own.
    Schema::executeSql(db, QStringLiteral("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN"));
    report();
    for (const JetTablePlan &plan : plans) {
        Schema::executeSql(db, Schema::createTableSql(plan.target));
        if (!plan.source)
            continue;
        QStringList names;
        QStringList marks;
        std::vector<int> columns;
        for (int i = 0; i < plan.target.columns.size(); ++i) {
            const int sourceColumn = plan.sourceColumns.at(std::size_t(i));
            if (sourceColumn < 0)
                continue;
            names.append(quoted(plan.target.columns.at(i).name));
            marks.append(QStringLiteral("?"));
            columns.push_back(sourceColumn);
        }
        const QString table = quoted(plan.target.name);
        RowInsert insert(db,
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));

        JetRowReader rows(file, *plan.source);
        while (rows.next()) {
            for (std::size_t c = 0; c < columns.size(); ++c)
                insert.bind(int(c) + 1, rows.values()[std::size_t(columns[c])]);
            if (!insert.insert()) {
                throw EDatabaseError(file.errorText(QStringLiteral("row %1 of table '%2' does not fit its table (%3)")
                                                        .arg(rows.rowsRead())
                                                        .arg(plan.source->name, insert.error())));
            }
            if (++done % 256 == 0)
                report();
        }

        EngineStatement count(db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(table));
        const qint64 written = count.step() ? count.int64(0) : -1;
        if (rows.rowsRead() != plan.source->rowCount || written != plan.source->rowCount) {
            throw EDatabaseError(file.errorText(QStringLiteral("table '%1' holds %2 rows, but %3 could be read and "
                                                               "%4 written")
                                                    .arg(plan.source->name)
                                                    .arg(plan.source->rowCount)
                                                    .arg(rows.rowsRead())
                                                    .arg(written)));
        }
        report();
    }
    // An index built over the copied rows is sorted once, not kept in order row by row.
    for (const JetTablePlan &plan : plans) {
        for (const QString &statement : Schema::createIndexSql(plan.target))
            Schema::executeSql(db, statement);
    }
    Schema::executeSql(db, QStringLiteral("COMMIT"));
}

void writeJetTablesToFile(JetFile &file, const QString &path, const std::vector<JetTablePlan> &plans,
    const JetCopyProgress &progress, const QString &cannotWrite)
{
    sqlite3 *db = nullptr;
    const auto failed = [&] {
        const QString reason = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
        sqlite3_close_v2(db);
        throw EDatabaseError(QStringLiteral("%1: %2.").arg(cannotWrite, reason));
    };
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        failed();
    // The text columns are declared with it, and their indexes are ordered by it.
    if (registerTextCollation(db) != SQLITE_OK)
        failed();
    try {
        copyJetTables(file, db, plans, progress);
    } catch (...) {
        sqlite3_close_v2(db);
        throw;
    }
    if (sqlite3_close(db) != SQLITE_OK)
        failed();
}
