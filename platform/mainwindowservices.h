#pragma once

#include "store/recordkind.h"

#include <QFont>
#include <QString>

class QTextDocument;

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

    // The table type chosen on the search page (0 illustrations, 1 sermons); Copy follows it.
    virtual int chosenTableType() const = 0;
    // The start of manual collection IDs, as the options dialog shows it (1000000 to 9999999).
    virtual int manualStartId() const = 0;
    // The font of plain-text bodies (the setting DBMemoFont).
    virtual QFont memoFont() const = 0;
    virtual void setMemoFont(const QFont &font) = 0;

    // Record text for print and export. Each empties the render buffer and appends the record text of every
    // record, or of every selected row in the grid's selection order, of the kind's results; each returns
    // how many records it rendered and leaves the dataset on the last record visited.
    virtual int RenderAllIllustrations() = 0;
    virtual int RenderAllSermons() = 0;
    virtual int RenderSelectedIllustrations() = 0;
    virtual int RenderSelectedSermons() = 0;
    // The buffer the render operations fill; never the record clipboard.
    virtual QTextDocument *renderBuffer() = 0;
    // The record clipboard: records are held while the count is above 0. Readers never change it.
    virtual int clipboardCount() const = 0;
    virtual const QTextDocument *recordClipboard() const = 0;
};

// The installed main window services; nullptr before the main window exists.
MainWindowServices *mainWindowServices();
void setMainWindowServices(MainWindowServices *services);
