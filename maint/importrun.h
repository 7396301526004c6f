#pragma once

#include "importstatements.h"

#include "store/tdaotable.h"

#include <QList>
#include <QString>

#include <functional>

class SearchResults;

// One row of tblCommand that names a task.
struct ImportTask
{
    ImportCommand command;
    QString srcName;
    QString destName;
};
class TDaoDatabase;
class TopicTable;

// Carries out the tasks of a supplement's tblCommand against the open collection. Each task links the
// supplement's source table into the collection under its own name, runs its statements there and removes
// the link again, all in one transaction: an engine error leaves the collection as it was before that task,
// takes the link away and reaches the caller.
class ImportRun
{
public:
    using LogLine = std::function<void(const QString &line)>;
    // Told true before each task and false after it, on every way out.
    using TaskRunning = std::function<void(bool running)>;

    ImportRun(TDaoDatabase &collection, SearchResults &results, LogLine log);
    ImportRun(const ImportRun &) = delete;
    ImportRun &operator=(const ImportRun &) = delete;

    void setTaskRunning(TaskRunning taskRunning) { m_taskRunning = std::move(taskRunning); }
    // Whether the tasks on illustrations also keep tblIllTopics up to date.
    void setUpdateTopics(bool on) { m_updateTopics = on; }
    // The supplement file that the tasks link their source tables from.
    void setSupplementPath(const QString &path) { m_supplementPath = path; }
    // The file the user chose, when the tasks read a copy of it; messages name it.
    void setSupplementName(const QString &name) { m_supplementName = name; }

    // Runs every row of tblCommand, open on `commands`, in descending order of Command: updates, then
    // deletions, then additions. Rows of any other command do nothing. A supplement whose pages are damaged
    // is refused before the first task.
    void runCommands(TDaoTable &commands);
    // The same in two steps: the tasks read from tblCommand in the order they run, on the thread that owns
    // `commands`, then run, on any thread. The log lines, the task-running calls and the closing of the
    // result sets reach the window's thread.
    static QList<ImportTask> tasksOf(TDaoTable &commands);
    void runTasks(const QList<ImportTask> &tasks);

    void AddRecords(const QString &srcName, const QString &destName);
    void UpdateRecords(const QString &srcName, const QString &destName);
    void DeleteRecords(const QString &srcName, const QString &destName);

private:
    void runTask(ImportCommand command, const QString &srcName, const QString &destName);
    void runStatements(ImportCommand command, RecordKind destination, const QString &srcName, const QString &link);
    QString damagedSupplementText(const QString &damage) const;
    void runTopicStep(ImportCommand command, const QString &topicQuery, TopicTable &topics);
    void removeLink(const QString &link);
    void log(const QString &line);

    TDaoDatabase &m_collection;
    SearchResults &m_results;
    LogLine m_log;
    TaskRunning m_taskRunning;
    bool m_updateTopics = false;
    QString m_supplementPath;
    QString m_supplementName;
    // Carries every task statement and the topic queries.
    TDaoTable m_tableMain;
};
