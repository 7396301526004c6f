#include "emptycommands.h"
#include "maintlog.h"

#include "platform/offwindowthread.h"
#include "platform/prompts.h"
#include "platform/waitcursor.h"
#include "search/searchresults.h"
#include "store/deletedrecords.h"
#include "store/duplicateindex.h"
#include "store/schema.h"
#include "store/tdaodatabase.h"
#include "store/tdaotable.h"

namespace {

// On one line each, so that a search for the message finds it.
// clang-format off
constexpr char kMsgEmptyIllustrations[] = "Warning: This will empty all records from the Illustration table!\nIts deleted records will also be emptied and cannot be restored.\nIt is recommend that you backup your database before proceeding.\nDo you wish to continue ?";
constexpr char kMsgEmptySermons[] = "Warning: This will empty all records from the Sermon table!\nIts deleted records will also be emptied and cannot be restored.\nIt is recommend that you backup your database before proceeding.\nDo you wish to continue ?";
// clang-format on

} // namespace

void emptyTables(TDaoDatabase &database, const QStringList &tables)
{
    EngineTransaction transaction(database.engineDatabase());
    for (const QString &name : tables) {
        qCDebug(lcMaint) << "emptying" << name;
        TDaoTable table;
        table.setDatabase(&database);
        table.F_Set_TableName(name);
        table.Open();
        table.EmptyTable();
        table.Close();
        for (const RecordKind kind : kRecordKinds) {
            if (name == Schema::recordTableName(kind))
                DuplicateIndex::clear(database.engineDatabase(), kind);
        }
    }
    transaction.commit();
}

EmptyCommands::EmptyCommands(TDaoDatabase &database, SearchResults &results)
    : m_database(database)
    , m_results(results)
{ }

void EmptyCommands::MMTEmptyIllustrationTableClick()
{
    // One Enter after hearing the question must not empty the table.
    if (prompts().askYesNo(MessageIcon::Warning, QString::fromLatin1(kMsgEmptyIllustrations), QuestionDefault::No))
        emptyRecords(RecordKind::Illustrations);
}

void EmptyCommands::MMTEmptySermonTableClick()
{
    if (prompts().askYesNo(MessageIcon::Warning, QString::fromLatin1(kMsgEmptySermons), QuestionDefault::No))
        emptyRecords(RecordKind::Sermons);
}

void EmptyCommands::emptyRecords(RecordKind kind)
{
    WaitCursor wait;
    m_results.closeResults();
    QStringList tables = kind == RecordKind::Illustrations
        ? QStringList {QStringLiteral("Illustrations"), QStringLiteral("tblIllTopics")}
        : QStringList {QStringLiteral("Sermons")};
    // The result views are closed, so nothing on the window reads the tables while they are emptied beside it.
    runOffWindowThread([&] {
        // Emptying is final: what was deleted from the table goes with it.
        if (DeletedRecords::hasTable(m_database.engineDatabase(), kind))
            tables.append(DeletedRecords::tableName(kind));
        emptyTables(m_database, tables);
    });
}
