#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <vector>

class TDaoDatabase;
class TDaoTable;

inline constexpr auto kStatusChangedElsewhere = "Changed at another desk";
inline constexpr auto kTipChangedElsewhere
    = "The collection was changed at another desk. Press F5 (Refresh Results) to show the changes.";
inline constexpr auto kStatusConnectionLost = "Connection lost";
inline constexpr auto kTipConnectionLost
    = "The connection to the server was lost. The next command connects again; an edit not yet saved is kept in "
      "the form.";

// What the window's note says of the collection on the server.
enum class DeskNote
{
    None,
    ChangedElsewhere,
    ConnectionLost,
};

// Watches a server collection for what other desks commit to it: the window's note says so, records moved to
// show the new values, and refresh() reads the results again, each staying on its record. On a file it does
// nothing: one desk works on a file.
class DeskWatch : public QObject
{
public:
    // `note` shows or clears the window's note.
    DeskWatch(TDaoDatabase &db, std::vector<TDaoTable *> results, std::function<void(DeskNote)> note, QObject *parent);

    // Watches the collection now open, once a second while it is on a server.
    void collectionOpened();
    // Looks for changes and a lost connection now, as the timer does.
    void check();
    // Reads the open results again and clears the note.
    void refresh();

private:
    TDaoDatabase &m_db;
    std::vector<TDaoTable *> m_results;
    std::function<void(DeskNote)> m_note;
    QTimer m_timer;
    bool m_lost = false;
};
