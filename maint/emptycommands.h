#pragma once

#include "store/recordkind.h"

#include <QStringList>

class SearchResults;
class TDaoDatabase;

// The Tools menu's "Empty Illustration Table..." and "Empty Sermon Table...". Each empties in one
// transaction, so a failure leaves every row in place; both leave the result datasets closed.
class EmptyCommands
{
public:
    EmptyCommands(TDaoDatabase &database, SearchResults &results);

    // Empties Illustrations and, with it, tblIllTopics.
    void MMTEmptyIllustrationTableClick();
    // Empties Sermons; the topics stay.
    void MMTEmptySermonTableClick();

private:
    void emptyRecords(RecordKind kind);

    TDaoDatabase &m_database;
    SearchResults &m_results;
};

// Removes every row of the tables, in order, in one transaction on the open connection.
void emptyTables(TDaoDatabase &database, const QStringList &tables);
