#pragma once

#include "search/searchcontroller.h"
#include "store/tdaodatabase.h"
#include "store/tdaotable.h"
#include "support/nullmainwindowservices.h"

#include "dbui/tdatasource.h"

#include <QLabel>
#include <QStringList>
#include <QWidget>

#include <functional>

class QTabWidget;
class QTextStream;
class TDaoDBGrid;

// The parts of the main window a search goes through: datasets, pages, toolbar buttons, status bar.
class BenchWindow : public QWidget, public NullMainWindowServices
{
public:
    explicit BenchWindow(const QString &path);

    bool OpenDatabase(const QString &) override { return database.Connected(); }
    void setStatusText(int panel, const QString &text) override;
    QFont memoFont() const override { return font(); }

    // Runs a search of the illustrations as the user does: the criteria built into a statement, executed.
    // `field` empty searches every record. Returns the count the status bar shows.
    int search(const QString &field, const QString &text);
    TDaoDBGrid *illustrationGrid() const;

    TDaoDatabase database;
    TDaoTable tables[2];
    TDataSource sources[2];
    QTabWidget *pageControl = nullptr;
    QLabel status;
    SearchController controller;
};

// Reads every column of the rows the grid shows, as painting them does; throws when they are all empty.
// Returns the number of rows shown.
int benchReadShownRows(TDaoDBGrid *grid);

// Runs `action` while a zero-interval timer beats on the window's thread, and returns the longest the timer
// waited between two beats, in milliseconds: how long the action held the window at a stretch.
double benchLongestWindowWaitMs(const std::function<void()> &action);

// Prints how long an action held the window (a figure of benchLongestWindowWaitMs) and throws when that is over
// the limit of any action: 100 ms.
void benchCheckWindowWait(QTextStream &out, const QString &waitMs);

// The entry of a child process that has widgets: makes the application, answers prompts from an empty
// script, runs `measure` on the collection named by the first argument after the entry's name, and prints
// what it returns. Fails when anything asked the user.
int benchWindowChild(int &argc, char **argv, const std::function<QString(const QStringList &args)> &measure);
