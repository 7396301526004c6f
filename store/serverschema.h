#pragma once

#include "schema.h"

#include <QString>
#include <QStringList>

// The collection as a PostgreSQL server holds it. Text compares under the collection's own rule through two
// immutable SQL functions built from the program's fold table: nuv_fold(text) folds letter case as
// foldLetterCase does, nuv_base(text) gives the base letters (see textcollation.h). Equality compares
// nuv_fold, order sorts by nuv_base then nuv_fold in code point order, and Like reads a pg_trgm index over
// nuv_fold of the record tables' text columns. Date values are the same ISO texts as in a file, so they
// compare as they do there. Each column carries its declared type as its comment, which the engine reads
// back as the column's kind.
namespace ServerSchema {

inline constexpr const char *foldFunction = "nuv_fold";
inline constexpr const char *baseFunction = "nuv_base";
// The comment on a column: this prefix and the declared type ("nuv:DATETIME").
inline constexpr const char *kindCommentPrefix = "nuv:";

// The channel on which the collection's tables tell of rows written, with the collection's schema as payload.
inline constexpr const char *changeChannel = "nuv_changes";

// The statements that make the two functions; they replace older ones of the same names.
QStringList functionStatements();

// CREATE TABLE, its indexes and its column comments for one table.
QStringList tableStatements(const TableDef &table, const QString &tableName = QString());

// A table of the collection: its statements and the triggers that tell other desks of changes to it.
QStringList watchedTableStatements(const TableDef &table);

// The duplicate index of a record table (duplicateindex.h): its signature, bucket, shared-bucket and queue tables,
// and statement triggers that queue the keys of the rows written without ever failing the write. The last
// statement queues every record the table holds already.
QStringList duplicateIndexStatements(RecordKind kind);

// Everything an empty database needs to become a collection, in order: the trigram extension, the functions,
// the collection tables with their indexes, the triggers that tell other desks of changes, and the passage and
// duplicate indexes' tables and triggers.
QStringList collectionStatements();

// How the fold functions map one code point, stage by stage as the SQL applies them: used to prove that the
// functions fold exactly as foldLetterCase and baseLetter do.
char32_t foldAsServer(char32_t c);
char32_t baseAsServer(char32_t c);

} // namespace ServerSchema
