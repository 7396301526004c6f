#pragma once

#include <QFont>
#include <QString>

// What the search pages need of the main window beyond its shared services: the record toolbars'
// editing state, the page headers, the view state it keeps and saves, and the find dialog's text.
class SearchHost
{
public:
    virtual ~SearchHost() = default;

    // True while the record toolbar of the table type is in editing mode (its Update button visible).
    virtual bool isRecordToolBarEditing(int tableType) const = 0;
    // SetSearchTabsVisible with the current ShowSearchTabs flag: shows the result page of the chosen
    // table type and hides the other.
    virtual void applySearchTabsVisible() = 0;

    // DBGridAlignment: 0 Top, 1 Bottom, 2 Left, 3 Right.
    virtual int gridAlignment() const = 0;
    virtual void setGridResultRatio(double ratio) = 0;
    // The options dialog's "Show concise detail infomation in simple view".
    virtual bool showSimpleInfo() const = 0;
    // MemoFont, given to plain-text bodies.
    virtual QFont memoFont() const = 0;

    // The find dialog's search text: emptied by a new search, found again on every change of record.
    virtual QString findText() const = 0;
    virtual void clearFindText() = 0;
    virtual void repeatFind() = 0;
};
