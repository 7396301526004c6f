#include "importrun.h"
#include "maintlog.h"
#include "topics.h"

#include "search/searchresults.h"
#include "store/tdaodatabase.h"

namespace {

class TaskRunningScope
{
public:
    explicit TaskRunningScope(const ImportRun::TaskRunning &taskRunning)
        : m_taskRunning(taskRunning)
    {
        if (m_taskRunning)
            m_taskRunning(true);
    }
    ~TaskRunningScope()
    {
        if (m_taskRunning)
            m_taskRunning(false);
    }
    TaskRunningScope(const TaskRunningScope &) = delete;
    TaskRunningScope &operator=(const TaskRunningScope &) = delete;

private:
    const ImportRun::TaskRunning &m_taskRunning;
};

// Closes a dataset on every way out of a scope.
class ClosedAfter
{
public:
    explicit ClosedAfter(TDaoTable &table)
        : m_table(table)
    { }
    ~ClosedAfter() { m_table.Close(); }
    ClosedAfter(const ClosedAfter &) = delete;
    ClosedAfter &operator=(const ClosedAfter &) = delete;

private:
    TDaoTable &m_table;
};

} // namespace

ImportRun::ImportRun(TDaoDatabase &collection, SearchResults &results, LogLine log)
    : m_collection(collection)
    , m_results(results)
    , m_log(std::move(log))
{
    m_tableMain.setObjectName(QStringLiteral("TableMain"));
    m_tableMain.setDatabase(&m_collection);
    m_tableMain.setParamCheck(false);
}

void ImportRun::runCommands(TDaoTable &commands)
{
    commands.setSortedBy({QStringLiteral("[Command] DESC")});
    commands.Sort();
    for (commands.First(); !commands.Eof(); commands.Next()) {
        const QString srcName = commands.FieldByName(QStringLiteral("srcName")).AsString();
        const QString destName = commands.FieldByName(QStringLiteral("destName")).AsString();
        const std::optional<ImportCommand> command
            = importCommandOf(commands.FieldByName(QStringLiteral("Command")).AsString());
        if (!command)
            continue;
        switch (*command) {
        case ImportCommand::AddRecords:
            AddRecords(srcName, destName);
            break;
        case ImportCommand::UpdateRecords:
            UpdateRecords(srcName, destName);
            break;
        case ImportCommand::DeleteRecords:
            DeleteRecords(srcName, destName);
            break;
        }
    }
}

void ImportRun::AddRecords(const QString &srcName, const QString &destName)
{
    runTask(ImportCommand::AddRecords, srcName, destName);
}

void ImportRun::UpdateRecords(const QString &srcName, const QString &destName)
{
    runTask(ImportCommand::UpdateRecords, srcName, destName);
}

void ImportRun::DeleteRecords(const QString &srcName, const QString &destName)
{
    runTask(ImportCommand::DeleteRecords, srcName, destName);
}

void ImportRun::runTask(ImportCommand command, const QString &srcName, const QString &destName)
{
    const TaskRunningScope running(m_taskRunning);
    // The result views would read tables that change under them.
    m_results.closeResults();
    const QString refusal = importRowRefusal(srcName, destName);
    if (!refusal.isEmpty()) {
        qCDebug(lcMaint) << "import task refused:" << refusal;
        m_log(refusal);
        return;
    }
    qCDebug(lcMaint) << "import task"
                     << (command == ImportCommand::AddRecords             ? "AddRecords"
                                : command == ImportCommand::UpdateRecords ? "UpdateRecords"
                                                                          : "DeleteRecords")
                     << srcName << "into" << destName;
    try {
        runStatements(command, *importDestinationOf(destName), srcName);
    } catch (...) {
        // The rollback has dropped the link made inside the task, or brought back one left from before.
        removeLink(srcName);
        throw;
    }
}

void ImportRun::runStatements(ImportCommand command, RecordKind destination, const QString &srcName)
{
    EngineTransaction transaction(m_collection.engineDatabase());
    removeLink(srcName);
    m_collection.LinkExternalTable(m_supplementPath, srcName, QStringLiteral(";DATABASE=%s"), 0);
    const ImportStatements statements = importStatements(command, destination, srcName);
    const ImportLogLines lines = importLogLines(command);
    if (m_updateTopics && !statements.topicQuery.isEmpty()) {
        m_log(lines.topicStep);
        TopicTable topics(m_collection.engineDatabase());
        runTopicStep(command, statements.topicQuery, topics);
    }
    m_log(lines.beforeStatement);
    m_tableMain.setSQL({statements.mainStatement});
    const int changed = m_tableMain.ExecuteSQL();
    qCDebug(lcMaint) << "import task changed" << changed << "records";
    m_log(QString::asprintf(lines.afterStatement, changed));
    m_collection.DeleteTable(srcName);
    transaction.commit();
}

void ImportRun::runTopicStep(ImportCommand command, const QString &topicQuery, TopicTable &topics)
{
    m_tableMain.setSQL({topicQuery});
    m_tableMain.Open();
    const ClosedAfter closed(m_tableMain);
    for (m_tableMain.First(); !m_tableMain.Eof(); m_tableMain.Next()) {
        TField &field = m_tableMain.Fields(0);
        // A null Topics holds no names.
        if (field.IsNull())
            continue;
        if (command == ImportCommand::DeleteRecords)
            topics.deleteTopics(field.AsString());
        else
            topics.addTopics(field.AsString());
    }
}

void ImportRun::removeLink(const QString &srcName)
{
    // Only a link goes: a real table of that name stays, and linking then refuses to replace it.
    if (m_collection.Connected() && m_collection.engineDatabase().isLinkedTable(srcName))
        m_collection.DeleteTable(srcName);
}
