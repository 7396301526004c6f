#pragma once

#include "recordkind.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

struct sqlite3;

// The record tables as the program expects them, in stored order. Every database the program or its
// tests create is made from these definitions, so column names, order and kinds live here only.

enum class ColumnKind
{
    Text, // bounded text, `size` characters
    Memo, // unbounded text: record bodies and Scripture references
    Integer, // signed 32-bit
    SmallInteger, // signed 16-bit
    DateTime, // ISO text "YYYY-MM-DD HH:MM:SS"
    Date, // the same stored form, shown as a date: every date value compares with every other
    AutoNumber, // the table's key, assigned on insert
    // Kinds this schema never writes, met only when reading a foreign file's declared types.
    Real,
    Blob,
};

struct ColumnDef
{
    QString name;
    ColumnKind kind;
    int size = 0;
    bool required = false;
};

struct TableDef
{
    QString name;
    QList<ColumnDef> columns;
    // Columns with an index of their own.
    QStringList indexed;

    // Position of a column, letter case ignored as the database does; -1 when absent.
    int indexOf(const QString &column) const;
    const ColumnDef *column(const QString &columnName) const;
    QStringList columnNames() const;
    // The auto-number column, or empty when the table has none.
    QString keyColumn() const;
};

namespace Schema {

const TableDef &illustrations();
const TableDef &sermons();
const TableDef &illustrationTopics();
// The command table of a supplement database.
const TableDef &command();
// The tables of the export templates.
const TableDef &illustrationExport();
const TableDef &sermonExport();

// Illustrations or Sermons.
const TableDef &recordTable(RecordKind kind);
// The name of the kind's record table, and of its key column.
QString recordTableName(RecordKind kind);
QString recordKeyColumn(RecordKind kind);
const TableDef &exportTable(RecordKind kind);
// Collection identifier column of a record table: MorvaneID or Morv-serm-ID.
QString matchingKey(RecordKind kind);

// The declared SQLite type of a column ("TEXT(170)", "LONGTEXT", "DATETIME", ...).
QString declaredType(const ColumnDef &column);
// Reads a declared type back; also accepts other widths ("TEXT(255)") and falls back to SQLite's
// affinity rules for types this schema never writes.
ColumnKind kindOfDeclaredType(const QString &declaredType);

// A column's limits are CHECK constraints of its table, so that every way of writing (a dataset's post, an
// action statement, an import) is refused alike, also by other SQLite programs: text no longer than its
// size, whole numbers within the range of their kind, dates in the stored form. Each is named
// "<limit>:<table>.<column>".
// The message of an engine error, with a broken limit told as the field it belongs to; other texts unchanged.
QString engineMessage(const QString &sqliteMessage);

// CREATE TABLE and CREATE INDEX statements in SQLite syntax; `tableName` replaces the definition's
// own name, so a supplement's source table can be made "like Illustrations".
QString createTableSql(const TableDef &table, const QString &tableName = QString());
QStringList createIndexSql(const TableDef &table, const QString &tableName = QString());
QStringList createStatements(const TableDef &table, const QString &tableName = QString());

enum TableSet : unsigned
{
    CollectionTables = 1, // Illustrations, Sermons, tblIllTopics
    SupplementTables = 2, // tblCommand
    IllustrationExportTables = 4, // IllustrationExport
    SermonExportTables = 8, // SermonExport
};

// Both throw EEngineError with SQLite's text.
void createTables(sqlite3 *db, unsigned tableSets);
void createTable(sqlite3 *db, const TableDef &table, const QString &tableName = QString());

// Runs SQLite SQL that may hold several statements; throws EEngineError with SQLite's text.
void executeSql(sqlite3 *db, const QString &sql);

// Builds a database file at a unique temporary name in the target's folder, lets `build` fill it,
// then renames it to `path`. Nothing appears at `path` unless `build` succeeded. With `replace` false
// an existing file is an error and stays untouched; with true it is replaced in one rename.
void buildDatabaseFile(const QString &path, const std::function<void(sqlite3 *)> &build, bool replace = false);

// New, empty files; each refuses to overwrite an existing file.
void createCollectionFile(const QString &path);
void createSupplementFile(const QString &path);
// A template holding the empty export table of the table type.
void createExportTemplate(const QString &path, RecordKind kind);

// The one stored form of every date value, "YYYY-MM-DD HH:MM:SS"; a date is stored as its midnight.
// Texts of this form order and compare as the dates they stand for.
QString dateTimeText(const QDateTime &value);
QString dateText(const QDate &value);
QDateTime dateTimeFromText(const QString &text);
QDate dateFromText(const QString &text);

} // namespace Schema
