#pragma once

class MainWindowServices;
class SearchResults;
class TDaoDatabase;

// The Tools menu's "Compact Database...": compacts the open collection in place and connects to it again.
// The result views stay empty until the next search.
class CompactCommand
{
public:
    CompactCommand(TDaoDatabase &database, SearchResults &results, MainWindowServices &mainWindow);

    void MMTCompactDatabaseClick();

private:
    TDaoDatabase &m_database;
    SearchResults &m_results;
    MainWindowServices &m_mainWindow;
};
