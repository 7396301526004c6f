#include "deskwatch.h"

#include "store/tdaodatabase.h"
#include "store/tdaotable.h"

namespace {

constexpr int kWatchIntervalMs = 1000;

} // namespace

DeskWatch::DeskWatch(
    TDaoDatabase &db, std::vector<TDaoTable *> results, std::function<void(bool)> note, QObject *parent)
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
    m_note(false);
    if (m_db.Connected() && m_db.engineDatabase().isServer())
        m_timer.start();
    else
        m_timer.stop();
}

void DeskWatch::check()
{
    if (m_db.Connected() && m_db.engineDatabase().changedElsewhere())
        m_note(true);
}

void DeskWatch::refresh()
{
    for (TDaoTable *table : m_results)
        table->Refresh();
    m_note(false);
}
