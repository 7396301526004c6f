#pragma once

#include "store/recordkind.h"

#include <QString>

#include <optional>

// What a row of a supplement's tblCommand asks for. The command text is compared exactly, letter case
// included; any other text is no task.
enum class ImportCommand
{
    AddRecords,
    UpdateRecords,
    DeleteRecords,
};

std::optional<ImportCommand> importCommandOf(const QString &command);

// The collection table a destination names: "Illustrations" (also written "Morvane's Illustrations") or
// "Sermons", compared exactly; no kind for anything else.
std::optional<RecordKind> importDestinationOf(const QString &destName);

// Why a row of a known command builds no statement, as its line in the import log; empty when the row may
// run. A source table is linked under its own name, so it may not be named like a collection table and may
// hold no "]".
QString importRowRefusal(const QString &srcName, const QString &destName);

// The log lines of a task, in the order written.
struct ImportLogLines
{
    QString topicStep;
    QString beforeStatement;
    // A printf format that takes the number of rows the statement changed.
    const char *afterStatement;
};

ImportLogLines importLogLines(ImportCommand command);

// The statements of a task against the link `src`: the topic query (empty where the task keeps no topics:
// every sermon task) and the main statement.
struct ImportStatements
{
    QString topicQuery;
    QString mainStatement;
    // For a deletion: a select of the keys of the records the main statement deletes.
    QString deletedKeysQuery;
};

ImportStatements importStatements(ImportCommand command, RecordKind destination, const QString &src);
