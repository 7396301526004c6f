#pragma once

#include "jetfile.h"

#include "store/schema.h"

#include <functional>
#include <vector>

struct sqlite3;

// Copying the tables of a Jet file into a native database file.

// How one Jet table lands in the native file: the table as created, and for each of its columns the
// Jet column it is read from (-1: none, the column stays NULL or takes its default).
struct JetTablePlan
{
    const JetTable *source = nullptr;
    TableDef target;
    std::vector<int> sourceColumns;
};

// The program's own table: its columns in its order, the Jet columns matched by name ignoring letter
// case, and every Jet column it does not know appended under its own name. A column whose Jet values
// do not fit the program's kind or size (a text widened in Access) keeps the Jet column's kind.
JetTablePlan planAsSchemaTable(const JetTable &source, const TableDef &schema);
// The Jet table under its own name and columns in their order; a column that `like` names takes its
// kind from there where the Jet values fit it (an auto-number only when the Jet column is one), any other
// the kind of its Jet type.
JetTablePlan planAsItStands(const JetTable &source, const TableDef *like = nullptr);

// The kind a native column gets for a Jet column that no schema names.
ColumnDef nativeColumnFor(const JetColumn &column);

// Told the rows copied so far and the rows of all tables; returns false to stop.
using JetCopyProgress = std::function<bool(qint64 rowsDone, qint64 rowsTotal)>;

// Thrown out of copyJetTables when the progress callback asked to stop.
struct JetCopyCancelled
{ };

// Creates each planned table in `db` and copies its rows in one transaction, then compares every
// table's rows with the count the Jet table holds. Throws EDatabaseError naming the Jet file and the
// table on any mismatch, and JetCopyCancelled when stopped.
void copyJetTables(
    JetFile &file, sqlite3 *db, const std::vector<JetTablePlan> &plans, const JetCopyProgress &progress = {});

// The same into the empty or new database file at `path`, opened for it and closed again. The file is the
// program's own until it is put in place, so it is written without a journal. A failure of the file itself
// throws EDatabaseError "<cannotWrite>: <reason>."; the others are those of copyJetTables.
void writeJetTablesToFile(JetFile &file, const QString &path, const std::vector<JetTablePlan> &plans,
    const JetCopyProgress &progress, const QString &cannotWrite);
