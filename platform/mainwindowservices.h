#pragma once

#include <QFont>
#include <QString>

// Named here only: the kind and its values belong to store/recordkind.h, which the callers include. platform/
// links no other folder, and an enum passed by value needs no more than this declaration.
enum class RecordKind;

// What the main window itself owns, as the feature folders use it: the status bar, opening the database, the
// record commands' state, the fonts and the view settings. The main window implements it and hands it to each
// feature through its constructor.
class MainWindowServices
{
public:
    virtual ~MainWindowServices() = default;

    // Text of a status bar panel (0 based).
    virtual void setStatusText(int panel, const QString &text) = 0;

    // The one way to (re)connect the main database; shows its own message and returns false on failure.
    virtual bool OpenDatabase(const QString &path) = 0;

    // Sets the record commands for the record kind shown.
    virtual void EnableRecordCommands() = 0;
    // Back to the commands of a window without results (New only), when the results are closed.
    virtual void resetRecordCommands() = 0;
    // True while the kind's record toolbar is in editing mode (its Update button visible).
    virtual bool isRecordEditing(RecordKind kind) const = 0;

    // The font of plain-text bodies (the setting DBMemoFont).
    virtual QFont memoFont() const = 0;
    virtual void setMemoFont(const QFont &font) = 0;

    // DBGridAlignment: 0 Top, 1 Bottom, 2 Left, 3 Right.
    virtual int gridAlignment() const = 0;
    // DBGridResultRatio, as the user drags a result page's splitter.
    virtual void setGridResultRatio(double ratio) = 0;
    // The options dialog's "Show concise detail infomation in simple view".
    virtual bool showSimpleInfo() const = 0;
    // The start of manual collection IDs, as the options dialog shows it (1000000 to 9999999).
    virtual int manualStartId() const = 0;
};
