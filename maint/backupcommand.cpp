#include "backupcommand.h"
#include "maintlog.h"

#include "platform/offwindowthread.h"
#include "platform/waitcursor.h"
#include "store/databasebackup.h"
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
    if (m_dialogSaveDatabase.initialDir.isEmpty())
        m_dialogSaveDatabase.initialDir = folderWithSeparator(m_database.Database());
    const QString target = prompts().getSaveFileName(m_dialogSaveDatabase);
    if (target.isEmpty())
        return;
    if (isSameDatabaseFile(m_database.Database(), target)) {
        prompts().showMessage(MessageIcon::Information, QString::fromLatin1(kMsgBackupOverOpen));
        return;
    }
    if (QFileInfo::exists(target)
        && !prompts().askYesNo(MessageIcon::Information,
            QStringLiteral("Backup Database '") + target + QStringLiteral("' Exists - Overwrite database ?"),
            QuestionDefault::No))
        return;
    WaitCursor wait;
    qCDebug(lcMaint) << "backup of" << m_database.Database() << "to" << target;
    // The window waits on its own thread, so it repaints while the pages are copied.
    runOffWindowThread([&] { backupDatabase(m_database.engineDatabase(), target); });
}
