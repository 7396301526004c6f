#include "compactcommand.h"
#include "maintlog.h"

#include "platform/mainwindowservices.h"
#include "platform/offwindowthread.h"
#include "platform/prompts.h"
#include "platform/waitcursor.h"
#include "search/searchresults.h"
#include "store/tdaodatabase.h"

namespace {

constexpr char kMsgCompactWarning[] = "Warning: This may take a while to complete!\nDo you wish to continue ?";

} // namespace

CompactCommand::CompactCommand(TDaoDatabase &database, SearchResults &results, MainWindowServices &mainWindow)
    : m_database(database)
    , m_results(results)
    , m_mainWindow(mainWindow)
{ }

void CompactCommand::MMTCompactDatabaseClick()
{
    if (!prompts().askYesNo(MessageIcon::Warning, QString::fromLatin1(kMsgCompactWarning)))
        return;
    WaitCursor wait;
    const QString path = m_database.Database();
    qCDebug(lcMaint) << "compacting" << path;
    m_results.closeResults();
    m_database.Close();
    try {
        // The copy is made on connections of its own, beside the window, which repaints meanwhile.
        runOffWindowThread([&] { m_database.CompactAccessDatabase(path, QString()); });
    } catch (...) {
        // The file is untouched after a failed compaction: the program goes on with it, and the user
        // sees why the compaction failed rather than why a reconnection did.
        try {
            m_mainWindow.OpenDatabase(path);
        } catch (...) { }
        throw;
    }
    m_mainWindow.OpenDatabase(path);
}
