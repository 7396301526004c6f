#pragma once

#include "store/engine.h"

#include <QSet>
#include <QString>
#include <QStringList>

// The topic names of an illustration's Topics text, as the topics table registers them: the pieces
// between commas, trimmed of blanks and control characters, stripped of leading dashes, double quotes and
// blanks (at most about half of a piece) and of one trailing double quote; empty pieces give no name.
QStringList topicNamesToAdd(const QString &topics);
// The names a Topics text removes from the topics table: the pieces between commas, trimmed of blanks and
// control characters only.
QStringList topicNamesToDelete(const QString &topics);

// The topics table tblIllTopics of an open collection, kept through prepared statements. Names are
// compared by the engine, as the table's Name column compares them, so names that differ only in letter
// case are one topic.
class TopicTable
{
public:
    explicit TopicTable(EngineDatabase &db);

    // Registers each name of a Topics text that the table does not hold yet; returns how many it added.
    int addTopics(const QString &topics);
    // Removes each name of a Topics text, even when other records still carry it.
    void deleteTopics(const QString &topics);

private:
    EngineStatement m_lookup;
    EngineStatement m_insert;
    EngineStatement m_delete;
    // Names this object has seen in the table, exactly as written; a delete forgets them all.
    QSet<QString> m_present;
};

// Registers the names of every illustration's Topics in one transaction; a null Topics holds no names.
// Returns how many names it added. Engine errors roll the whole update back.
int updateTopicsTable(EngineDatabase &db);
