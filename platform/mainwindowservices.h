#pragma once

#include <QString>

// The kind of record shown: illustrations while their result page is visible, otherwise sermons.
// The values are the table types (0 illustrations, 1 sermons).
enum class RecordKind
{
    Illustrations = 0,
    Sermons = 1
};

// The shared entry points of the main window that the feature folders call. The main window
// implements them; features reach them through mainWindowServices(), never through app/.
class MainWindowServices
{
public:
    virtual ~MainWindowServices() = default;

    // The one way to open a result set: runs the statement in the dataset of the table type
    // (0 illustrations, 1 sermons), binds and empties the pending values, shows the result page,
    // enables the record commands and reports the count.
    virtual void ExecuteSearch(int tableType, const QString &statement) = 0;
    // The value bound to ":searchText<row>" by the next ExecuteSearch; rows 1 to 4, empty for none.
    virtual void setPendingValue(int row, const QString &value) = 0;
    // Sets the record commands for the record kind shown.
    virtual void EnableRecordCommands() = 0;
    // 0 simple, 1 detailed.
    virtual void SetResultsViewType(int viewType) = 0;
    // The one way to (re)connect the main database; shows its own message and returns false on failure.
    virtual bool OpenDatabase(const QString &path) = 0;
    // Text of a status bar panel (0 based).
    virtual void setStatusText(int panel, const QString &text) = 0;
    virtual RecordKind currentRecordKind() const = 0;
};

// The installed main window services; nullptr before the main window exists.
MainWindowServices *mainWindowServices();
void setMainWindowServices(MainWindowServices *services);
