#include "schema.h"

#include "errors.h"
#include "textcollation.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <sqlite3.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include <unistd.h>

namespace {

ColumnDef text(const char *name, int size)
{
    return {QString::fromUtf8(name), ColumnKind::Text, size};
}
ColumnDef memo(const char *name)
{
    return {QString::fromUtf8(name), ColumnKind::Memo};
}
ColumnDef integer(const char *name)
{
    return {QString::fromUtf8(name), ColumnKind::Integer};
}
ColumnDef smallInteger(const char *name)
{
    return {QString::fromUtf8(name), ColumnKind::SmallInteger};
}
ColumnDef dateTime(const char *name)
{
    return {QString::fromUtf8(name), ColumnKind::DateTime};
}
ColumnDef date(const char *name)
{
    return {QString::fromUtf8(name), ColumnKind::Date};
}
ColumnDef autoNumber(const char *name)
{
    return {QString::fromUtf8(name), ColumnKind::AutoNumber};
}

QString quoted(const QString &identifier)
{
    QString result = identifier;
    result.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + result + QLatin1Char('"');
}

// An export table holds copies of records: the record's own key becomes a plain integer, nothing is
// required, and the table gets an auto-number of its own as its last column. The export fills every
// column but the last, so the last is the one column that must fill itself; a fresh key per exported
// row does, and it keeps the rows in the order they were written.
TableDef exportTableOf(const TableDef &records, const QString &name, const char *exportKey)
{
    TableDef table {name, {}, {}};
    for (ColumnDef column : records.columns) {
        if (column.kind == ColumnKind::AutoNumber)
            column.kind = ColumnKind::Integer;
        column.required = false;
        table.columns.append(column);
    }
    table.columns.append(autoNumber(exportKey));
    return table;
}

[[noreturn]] void throwEngineError(sqlite3 *db, const QString &what)
{
    const QString detail
        = db ? Schema::engineMessage(QString::fromUtf8(sqlite3_errmsg(db))) : QStringLiteral("out of memory");
    throw EEngineError(what + QStringLiteral(": ") + detail);
}

// The rename must not overtake the data: after a crash the target is the old file or the whole new one.
void flushToDisk(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        throw EDatabaseError(QStringLiteral("Cannot write database file %1: %2").arg(path, file.errorString()));
    if (::fsync(file.handle()) != 0)
        throw EDatabaseError(QStringLiteral("Cannot write database file %1: %2").arg(path, qt_error_string(errno)));
}

} // namespace

int TableDef::indexOf(const QString &column) const
{
    for (int i = 0; i < columns.size(); ++i) {
        if (columns.at(i).name.compare(column, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

const ColumnDef *TableDef::column(const QString &columnName) const
{
    const int i = indexOf(columnName);
    return i < 0 ? nullptr : &columns.at(i);
}

QStringList TableDef::columnNames() const
{
    QStringList names;
    for (const ColumnDef &c : columns)
        names.append(c.name);
    return names;
}

QString TableDef::keyColumn() const
{
    for (const ColumnDef &c : columns) {
        if (c.kind == ColumnKind::AutoNumber)
            return c.name;
    }
    return QString();
}

namespace Schema {

const TableDef &illustrations()
{
    static const TableDef table {QStringLiteral("Illustrations"),
        {
            text("Topics", 255),
            memo("Text"),
            autoNumber("Number"),
            text("Hard copy", 30),
            text("Source", 170),
            text("Title", 170),
            text("Author", 170),
            text("Page", 20),
            text("Date", 80),
            text("Typist", 40),
            text("Date used", 100),
            dateTime("Entered"),
            dateTime("Last Modified"),
            memo("Illustration"),
            integer("MorvaneID"),
            text("Typist2", 50),
            dateTime("Mod_illust"),
            text("Replaced", 10),
            text("do_not_update", 10),
            integer("Rating"),
        },
        {QStringLiteral("MorvaneID")}};
    return table;
}

const TableDef &sermons()
{
    static const TableDef table {QStringLiteral("Sermons"),
        {
            integer("SermonID"),
            text("Preacher", 100),
            text("Note", 255),
            {QStringLiteral("Type"), ColumnKind::Integer, 0, true},
            integer("BibleBook"),
            smallInteger("BeginChapter"),
            smallInteger("BeginVerse"),
            smallInteger("EndChapter"),
            smallInteger("EndVerse"),
            text("Main Text", 50),
            text("Secondary text", 255),
            text("Series", 120),
            text("Title", 100),
            text("KeyIdeas", 255),
            date("DatePreached"),
            text("Location", 100),
            memo("Sermon"),
            date("Date entered"),
            integer("Morv-serm-ID"),
            dateTime("Last_modified"),
            text("Personal_note", 255),
            text("Typist", 50),
            text("Do_not_update", 10),
            autoNumber("SermAuto"),
        },
        {QStringLiteral("Morv-serm-ID")}};
    return table;
}

const TableDef &illustrationTopics()
{
    static const TableDef table {QStringLiteral("tblIllTopics"), {text("Name", 255)}, {QStringLiteral("Name")}};
    return table;
}

const TableDef &command()
{
    static const TableDef table {QStringLiteral("tblCommand"),
        {text("Command", 50), text("srcName", 64), text("destName", 64), text("Comments", 255)}, {}};
    return table;
}

const TableDef &illustrationExport()
{
    static const TableDef table = exportTableOf(illustrations(), QStringLiteral("IllustrationExport"), "ExportNumber");
    return table;
}

const TableDef &sermonExport()
{
    static const TableDef table = exportTableOf(sermons(), QStringLiteral("SermonExport"), "ExportNumber");
    return table;
}

const TableDef &recordTable(RecordKind kind)
{
    return kind == RecordKind::Sermons ? sermons() : illustrations();
}

QString recordTableName(RecordKind kind)
{
    return recordTable(kind).name;
}

QString recordKeyColumn(RecordKind kind)
{
    return recordTable(kind).keyColumn();
}

const TableDef &exportTable(RecordKind kind)
{
    return kind == RecordKind::Sermons ? sermonExport() : illustrationExport();
}

QString matchingKey(RecordKind kind)
{
    return recordTable(kind).indexed.value(0);
}

QString declaredType(const ColumnDef &column)
{
    switch (column.kind) {
    case ColumnKind::Text:
        return QStringLiteral("TEXT(%1)").arg(column.size);
    case ColumnKind::Memo:
        // Contains "TEXT", so SQLite gives it text affinity, and tells a memo from TEXT(n).
        return QStringLiteral("LONGTEXT");
    case ColumnKind::Integer:
    case ColumnKind::AutoNumber:
        return QStringLiteral("INTEGER");
    case ColumnKind::SmallInteger:
        return QStringLiteral("SMALLINT");
    case ColumnKind::DateTime:
        return QStringLiteral("DATETIME");
    case ColumnKind::Date:
        return QStringLiteral("DATE");
    case ColumnKind::Real:
        return QStringLiteral("REAL");
    case ColumnKind::Blob:
        return QStringLiteral("BLOB");
    }
    return QString();
}

ColumnKind kindOfDeclaredType(const QString &declaredType)
{
    const QString type = declaredType.trimmed().toUpper();
    if (type == QLatin1String("LONGTEXT") || type == QLatin1String("MEMO") || type == QLatin1String("TEXT")
        || type == QLatin1String("CLOB"))
        return ColumnKind::Memo;
    if (type.startsWith(QLatin1String("TEXT(")) || type.contains(QLatin1String("CHAR")))
        return ColumnKind::Text;
    if (type == QLatin1String("SMALLINT"))
        return ColumnKind::SmallInteger;
    if (type == QLatin1String("DATETIME") || type == QLatin1String("TIMESTAMP"))
        return ColumnKind::DateTime;
    if (type == QLatin1String("DATE"))
        return ColumnKind::Date;
    // SQLite's own affinity rules, in its order.
    if (type.contains(QLatin1String("INT")))
        return ColumnKind::Integer;
    if (type.contains(QLatin1String("CLOB")) || type.contains(QLatin1String("TEXT")))
        return ColumnKind::Memo;
    if (type.isEmpty() || type.contains(QLatin1String("BLOB")))
        return ColumnKind::Blob;
    return ColumnKind::Real;
}

namespace {

const QLatin1StringView sizeLimit("size");
const QLatin1StringView wholeNumberLimit("whole");
const QLatin1StringView rangeLimit("range");
const QLatin1StringView dateLimit("date");

QString checkConstraint(QLatin1StringView limit, const QString &table, const ColumnDef &c, const QString &condition)
{
    return QStringLiteral(" CONSTRAINT %1 CHECK (%2)")
        .arg(quoted(limit + QLatin1Char(':') + table + QLatin1Char('.') + c.name), condition);
}

QString limitsOf(const QString &table, const ColumnDef &c)
{
    const QString name = quoted(c.name);
    const auto numberLimits = [&](const char *low, const char *high) {
        return checkConstraint(
                   wholeNumberLimit, table, c, QStringLiteral("typeof(%1) IN ('integer', 'null')").arg(name))
            + checkConstraint(rangeLimit, table, c,
                QStringLiteral("%1 BETWEEN %2 AND %3").arg(name, QLatin1String(low), QLatin1String(high)));
    };
    switch (c.kind) {
    case ColumnKind::Text:
        return checkConstraint(sizeLimit, table, c, QStringLiteral("length(%1) <= %2").arg(name).arg(c.size));
    case ColumnKind::Integer:
        return numberLimits("-2147483648", "2147483647");
    case ColumnKind::SmallInteger:
        return numberLimits("-32768", "32767");
    case ColumnKind::DateTime:
    case ColumnKind::Date:
        // datetime() gives back exactly the stored form of a valid date and something else for any other value;
        // a modifier makes it carry an impossible day ("02-30") into the next month.
        return checkConstraint(
            dateLimit, table, c, QStringLiteral("%1 IS NULL OR datetime(%1, '+0 days') IS %1").arg(name));
    case ColumnKind::Memo:
    case ColumnKind::AutoNumber:
    case ColumnKind::Real:
    case ColumnKind::Blob:
        break;
    }
    return QString();
}

} // namespace

QString engineMessage(const QString &sqliteMessage)
{
    static const QLatin1StringView prefix("CHECK constraint failed: ");
    if (!sqliteMessage.startsWith(prefix))
        return sqliteMessage;
    const QString name = sqliteMessage.mid(prefix.size());
    const QString limit = name.section(QLatin1Char(':'), 0, 0);
    const QString field = name.section(QLatin1Char(':'), 1);
    if (limit == sizeLimit)
        return QStringLiteral("The field '%1' is too small to accept the amount of data you attempted to add. Try "
                              "inserting or pasting less data.")
            .arg(field);
    if (limit == wholeNumberLimit)
        return QStringLiteral("Data type conversion error: the field '%1' holds whole numbers only.").arg(field);
    if (limit == rangeLimit)
        return QStringLiteral("Numeric field overflow: the value is out of the range of the field '%1'.").arg(field);
    if (limit == dateLimit)
        return QStringLiteral("Data type conversion error: the field '%1' holds dates only.").arg(field);
    return sqliteMessage;
}

QString createTableSql(const TableDef &table, const QString &tableName)
{
    const QString name = tableName.isEmpty() ? table.name : tableName;
    QStringList columns;
    for (const ColumnDef &c : table.columns) {
        QString line = quoted(c.name) + QLatin1Char(' ') + declaredType(c);
        if (c.kind == ColumnKind::AutoNumber)
            line += QLatin1String(" PRIMARY KEY AUTOINCREMENT");
        // A required number defaults to 0, as the collection's number columns always have, so a new record
        // saved from a form that has no control for it is not refused.
        if (c.required)
            line += (c.kind == ColumnKind::Integer || c.kind == ColumnKind::SmallInteger)
                ? QLatin1String(" NOT NULL DEFAULT 0")
                : QLatin1String(" NOT NULL");
        if (c.kind == ColumnKind::Text || c.kind == ColumnKind::Memo)
            line += QStringLiteral(" COLLATE %1").arg(QLatin1String(textCollationName));
        line += limitsOf(name, c);
        columns.append(line);
    }
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(quoted(name), columns.join(QLatin1String(", ")));
}

QStringList createIndexSql(const TableDef &table, const QString &tableName)
{
    const QString name = tableName.isEmpty() ? table.name : tableName;
    QStringList statements;
    for (const QString &column : table.indexed) {
        statements.append(
            QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                .arg(quoted(QStringLiteral("idx_%1_%2").arg(name, column)), quoted(name), quoted(column)));
    }
    return statements;
}

QStringList createStatements(const TableDef &table, const QString &tableName)
{
    return QStringList {createTableSql(table, tableName)} + createIndexSql(table, tableName);
}

void executeSql(sqlite3 *db, const QString &sql)
{
    char *message = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        const QString detail
            = engineMessage(message ? QString::fromUtf8(message) : QString::fromUtf8(sqlite3_errmsg(db)));
        sqlite3_free(message);
        throw EEngineError(detail);
    }
}

void createTable(sqlite3 *db, const TableDef &table, const QString &tableName)
{
    for (const QString &statement : createStatements(table, tableName))
        executeSql(db, statement);
}

void createTables(sqlite3 *db, unsigned tableSets)
{
    QList<const TableDef *> tables;
    if (tableSets & CollectionTables)
        tables << &illustrations() << &sermons() << &illustrationTopics();
    if (tableSets & SupplementTables)
        tables << &command();
    if (tableSets & IllustrationExportTables)
        tables << &illustrationExport();
    if (tableSets & SermonExportTables)
        tables << &sermonExport();
    for (const TableDef *table : tables)
        createTable(db, *table);
}

void buildDatabaseFile(const QString &path, const std::function<void(sqlite3 *)> &build, bool replace)
{
    const QFileInfo target(path);
    if (target.fileName().isEmpty() || target.isDir())
        throw EDatabaseError(QStringLiteral("Cannot create database file %1: the name is a folder").arg(path));
    if (!replace && target.exists())
        throw EDatabaseError(QStringLiteral("Cannot create database file %1: the file exists").arg(path));
    if (!QDir().mkpath(target.absolutePath()))
        throw EDatabaseError(QStringLiteral("Cannot create folder %1").arg(target.absolutePath()));

    // The unique name is reserved by an empty file, which SQLite takes as an empty database.
    QTemporaryFile reserved(target.absolutePath() + QLatin1Char('/') + target.fileName() + QStringLiteral(".XXXXXX"));
    if (!reserved.open())
        throw EDatabaseError(QStringLiteral("Cannot create database file %1: %2").arg(path, reserved.errorString()));
    reserved.setAutoRemove(false);
    const QString temporary = reserved.fileName();
    reserved.close();

    // A file for the user, not a private temporary: the usual permissions, or those of the file it replaces.
    const QFileDevice::Permissions permissions = target.exists()
        ? target.permissions()
        : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;

    sqlite3 *db = nullptr;
    try {
        if (sqlite3_open_v2(QFile::encodeName(temporary).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            throwEngineError(db, QStringLiteral("Cannot create database file %1").arg(path));
        // The text columns are declared with it, and their indexes are ordered by it.
        if (registerTextCollation(db) != SQLITE_OK)
            throwEngineError(db, QStringLiteral("Cannot create database file %1").arg(path));
        build(db);
        if (sqlite3_close(db) != SQLITE_OK)
            throwEngineError(db, QStringLiteral("Cannot write database file %1").arg(path));
        db = nullptr;
        QFile::setPermissions(temporary, permissions);
        flushToDisk(temporary);
    } catch (...) {
        sqlite3_close_v2(db);
        QFile::remove(temporary);
        throw;
    }

    // Without `replace`, QFile::rename refuses a target that appeared meanwhile; with it, rename()
    // swaps the file in one step, so readers see the old file or the new one, never a partial one.
    bool renamed = false;
    QString reason;
    if (replace) {
        std::error_code error;
        std::filesystem::rename(
            QFile::encodeName(temporary).toStdString(), QFile::encodeName(path).toStdString(), error);
        renamed = !error;
        reason = QString::fromLocal8Bit(error.message());
    } else {
        QFile file(temporary);
        renamed = file.rename(path);
        reason = file.errorString();
    }
    if (!renamed) {
        QFile::remove(temporary);
        throw EDatabaseError(QStringLiteral("Cannot create database file %1: %2").arg(path, reason));
    }
}

void createCollectionFile(const QString &path)
{
    buildDatabaseFile(path, [](sqlite3 *db) { createTables(db, CollectionTables); });
}

void createSupplementFile(const QString &path)
{
    buildDatabaseFile(path, [](sqlite3 *db) { createTables(db, SupplementTables); });
}

void createExportTemplate(const QString &path, RecordKind kind)
{
    const TableDef &table = exportTable(kind);
    buildDatabaseFile(path, [&table](sqlite3 *db) { createTable(db, table); });
}

QString dateTimeText(const QDateTime &value)
{
    return value.isValid() ? value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
}

QString dateText(const QDate &value)
{
    return dateTimeText(QDateTime(value, QTime(0, 0)));
}

QDateTime dateTimeFromText(const QString &text)
{
    const QString trimmed = text.trimmed();
    QDateTime value = QDateTime::fromString(trimmed, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!value.isValid())
        value = QDateTime(QDate::fromString(trimmed, QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
    return value;
}

QDate dateFromText(const QString &text)
{
    // A date-time text is also read as a date: the time of day is dropped.
    return QDate::fromString(text.trimmed().left(10), QStringLiteral("yyyy-MM-dd"));
}

} // namespace Schema
