#include "importrun.h"
#include "maintlog.h"
#include "topics.h"

#include "platform/offwindowthread.h"
#include "search/searchresults.h"
#include "store/deletedrecords.h"
#include "store/engine.h"
#include "store/tdaodatabase.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace {

class TaskRunningScope
{
public:
    explicit TaskRunningScope(const ImportRun::TaskRunning &taskRunning)
        : m_taskRunning(taskRunning)
    {
        if (m_taskRunning)
            onWindowThread([this] { m_taskRunning(true); });
    }
    ~TaskRunningScope()
    {
        if (m_taskRunning)
            onWindowThread([this] { m_taskRunning(false); });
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

QString ImportRun::damagedSupplementText(const QString &damage) const
{
    return QStringLiteral("Cannot import from '%1': the supplement is damaged (%2). Nothing more has been imported "
                          "from it. Get a sound copy of the supplement and import it again.")
        .arg(QDir::toNativeSeparators(m_supplementName.isEmpty() ? m_supplementPath : m_supplementName), damage);
}

QList<ImportTask> ImportRun::tasksOf(TDaoTable &commands)
{
    commands.setSortedBy({QStringLiteral("[Command] DESC")});
    commands.Sort();
    QList<ImportTask> tasks;
    for (commands.First(); !commands.Eof(); commands.Next()) {
        const std::optional<ImportCommand> command
            = importCommandOf(commands.FieldByName(QStringLiteral("Command")).AsString());
        if (command)
            tasks.append({*command, commands.FieldByName(QStringLiteral("srcName")).AsString(),
                commands.FieldByName(QStringLiteral("destName")).AsString()});
    }
    return tasks;
}

void ImportRun::runCommands(TDaoTable &commands)
{
    runTasks(tasksOf(commands));
}

void ImportRun::runTasks(const QList<ImportTask> &tasks)
{
    // A damaged supplement is refused whole: its tasks could carry what its damage made of the records.
    const QString damage = checkDatabasePages(m_supplementPath);
    if (!damage.isEmpty())
        throw EEngineError(damagedSupplementText(damage));
    for (const ImportTask &task : tasks) {
        switch (task.command) {
        case ImportCommand::AddRecords:
            AddRecords(task.srcName, task.destName);
            break;
        case ImportCommand::UpdateRecords:
            UpdateRecords(task.srcName, task.destName);
            break;
        case ImportCommand::DeleteRecords:
            DeleteRecords(task.srcName, task.destName);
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
    onWindowThread([this] { m_results.closeResults(); });
    const QString refusal = importRowRefusal(srcName, destName);
    if (!refusal.isEmpty()) {
        qCDebug(lcMaint) << "import task refused:" << refusal;
        log(refusal);
        return;
    }
    qCDebug(lcMaint) << "import task"
                     << (command == ImportCommand::AddRecords             ? "AddRecords"
                                : command == ImportCommand::UpdateRecords ? "UpdateRecords"
                                                                          : "DeleteRecords")
                     << srcName << "into" << destName;
    // The statements read the source table through its link, which a name with a dot does not share.
    const QString link = TDaoDatabase::LinkedTableName(srcName);
    try {
        runStatements(command, *importDestinationOf(destName), srcName, link);
    } catch (const EEngineError &) {
        // The rollback has dropped the link made inside the task, or brought back one left from before.
        removeLink(link);
        // Damage that the check before the first task could not see is still the supplement's, not the
        // collection's.
        const QString damage = checkDatabasePages(m_supplementPath);
        if (!damage.isEmpty())
            throw EEngineError(damagedSupplementText(damage));
        throw;
    } catch (...) {
        removeLink(link);
        throw;
    }
}

void ImportRun::runStatements(
    ImportCommand command, RecordKind destination, const QString &srcName, const QString &link)
{
    EngineTransaction transaction(m_collection.engineDatabase());
    removeLink(link);
    m_collection.LinkExternalTable(m_supplementPath, srcName, QStringLiteral(";DATABASE=%s"), 0);
    const ImportStatements statements = importStatements(command, destination, link);
    const ImportLogLines lines = importLogLines(command);
    if (m_updateTopics && !statements.topicQuery.isEmpty()) {
        log(lines.topicStep);
        TopicTable topics(m_collection.engineDatabase());
        runTopicStep(command, statements.topicQuery, topics);
    }
    log(lines.beforeStatement);
    if (!statements.deletedKeysQuery.isEmpty()) {
        const QString supplement
            = QFileInfo(m_supplementName.isEmpty() ? m_supplementPath : m_supplementName).fileName();
        DeletedRecords::keep(m_collection.engineDatabase(), destination, statements.deletedKeysQuery,
            {DeletedRecords::Why::Withdrawn, supplement, QDateTime::currentDateTime()});
    }
    m_tableMain.setSQL({statements.mainStatement});
    const int changed = m_tableMain.ExecuteSQL();
    qCDebug(lcMaint) << "import task changed" << changed << "records";
    m_collection.DeleteTable(link);
    transaction.commit();
    // Only a change that stays is reported.
    log(QString::asprintf(lines.afterStatement, changed));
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

void ImportRun::log(const QString &line)
{
    onWindowThread([&] { m_log(line); });
}

void ImportRun::removeLink(const QString &link)
{
    // Only a link goes: a real table of that name stays, and linking then refuses to replace it.
    if (m_collection.Connected() && m_collection.engineDatabase().isLinkedTable(link))
        m_collection.DeleteTable(link);
}
