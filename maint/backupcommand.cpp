#include "backupcommand.h"
#include "maintlog.h"

#include "platform/offwindowthread.h"
#include "platform/waitcursor.h"
#include "search/passagesearch.h"
#include "store/databasebackup.h"
#include "store/serverengine.h"
#include "store/tdaodatabase.h"

#include <QFileInfo>

#include <sys/stat.h>

namespace {

constexpr char kMsgBackupOverOpen[] = "Unable to backup database over currently used database";

bool statFile(const QString &path, struct stat &info)
{
    return ::stat(QFile::encodeName(path).constData(), &info) == 0;
}

} // namespace

QString folderWithSeparator(const QString &path)
{
    return path.left(path.lastIndexOf(QLatin1Char('/')) + 1);
}

bool isSameDatabaseFile(const QString &openPath, const QString &target)
{
    if (target == openPath)
        return true;
    // Replacing the open file by a copy would leave the connection writing to a file that no longer has a
    // name, however the target is spelt.
    struct stat open
    { };
    struct stat other
    { };
    return statFile(openPath, open) && statFile(target, other) && open.st_dev == other.st_dev
        && open.st_ino == other.st_ino;
}

BackupCommand::BackupCommand(TDaoDatabase &database)
    : m_database(database)
    , m_dialogSaveDatabase(QStringLiteral("NUV - Backup Database"),
          QStringLiteral("Access File (*.mdb)|*.mdb|All Files (*.*)|*.*"), QStringLiteral("*.mdb"))
{ }

void BackupCommand::MMTBackupDatabaseClick()
{
    const bool onServer = m_database.engineDatabase().isServer();
    if (m_dialogSaveDatabase.initialDir.isEmpty()) {
        m_dialogSaveDatabase.initialDir = onServer
            ? (m_dataFolder.isEmpty() ? QString() : m_dataFolder + QLatin1Char('/'))
            : folderWithSeparator(m_database.Database());
    }
    const QString target = prompts().getSaveFileName(m_dialogSaveDatabase);
    if (target.isEmpty())
        return;
    if (!onServer && isSameDatabaseFile(m_database.Database(), target)) {
        prompts().showMessage(MessageIcon::Information, QString::fromLatin1(kMsgBackupOverOpen));
        return;
    }
    if (QFileInfo::exists(target)
        && !prompts().askYesNo(MessageIcon::Information,
            QStringLiteral("Backup Database '") + target + QStringLiteral("' Exists - Overwrite database ?"),
            QuestionDefault::No))
        return;
    if (onServer) {
        backupServerCollection(target);
        return;
    }
    WaitCursor wait;
    qCDebug(lcMaint) << "backup of" << m_database.Database() << "to" << target;
    // The window waits on its own thread, so it repaints while the pages are copied.
    runOffWindowThread([&] { backupDatabase(m_database.engineDatabase(), target); });
}

void BackupCommand::backupServerCollection(const QString &target)
{
    const EngineDatabase &collection = m_database.engineDatabase();
    qCDebug(lcMaint).noquote() << "backup of" << serverAddressWithoutSecrets(collection.path()) << "to" << target;
    // The snapshot is read on a connection of its own, so the window's datasets keep theirs; it connects here,
    // where a password can still be asked.
    ServerConnection snapshot;
    snapshot.open(collection.path(), collection.serverPrompts(), true);
    LongWork work(QStringLiteral("Backing up the collection..."), LongWork::Cancel::Offered);
    bool done = false;
    work.run([&] {
        done = ::backupServerCollection(snapshot, target, PassageSearch::recordSpans,
            [&work](qint64 steps, qint64 total) { return work.proceed(steps, total); });
    });
    qCDebug(lcMaint) << (done ? "backup written" : "backup cancelled");
}
