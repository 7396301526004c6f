#include "deskwatch.h"

#include "store/engine.h"
#include "store/tdaodatabase.h"
#include "store/tdaotable.h"

#include <utility>

namespace {

constexpr int kWatchIntervalMs = 1000;

} // namespace

DeskWatch::DeskWatch(
    TDaoDatabase &db, std::vector<TDaoTable *> results, std::function<void(DeskNote)> note, QObject *parent)
    : QObject(parent)
    , m_db(db)
    , m_results(std::move(results))
    , m_note(std::move(note))
{
    m_timer.setInterval(kWatchIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &DeskWatch::check);
}

void DeskWatch::collectionOpened()
{
    m_lost = false;
    m_note(DeskNote::None);
    if (m_db.Connected() && m_db.engineDatabase().isServer())
        m_timer.start();
    else
        m_timer.stop();
}

void DeskWatch::check()
{
    if (!m_db.Connected())
        return;
    EngineDatabase &db = m_db.engineDatabase();
    // Reading the notices is also how the connection learns that the server ended it.
    const bool changed = db.changedElsewhere();
    if (db.connectionLost()) {
        if (!m_lost)
            m_note(DeskNote::ConnectionLost);
        m_lost = true;
        return;
    }
    // Connected anew: what other desks did meanwhile was told to no one, so the note says the collection changed.
    const bool back = std::exchange(m_lost, false);
    if (changed || back)
        m_note(DeskNote::ChangedElsewhere);
}

void DeskWatch::refresh()
{
    for (TDaoTable *table : m_results)
        table->Refresh();
    m_lost = false;
    m_note(DeskNote::None);
}
