#pragma once

#include "platform/prompts.h"

class TDaoDatabase;

// The Tools menu's "Backup Database...": copies the open collection to a file the user names, with the
// connection kept open; a collection on a server becomes a collection file, with progress and Cancel.
// DialogSaveDatabase lives as long as the command, so its initial folder, set on the first backup, stays for
// the run: the collection file's folder, or for a server collection the program's data folder.
class BackupCommand
{
public:
    explicit BackupCommand(TDaoDatabase &database);

    void setDataFolder(const QString &folder) { m_dataFolder = folder; }
    void MMTBackupDatabaseClick();

    // How the save dialog opens next.
    const FileDialogRequest &DialogSaveDatabase() const { return m_dialogSaveDatabase; }

private:
    void backupServerCollection(const QString &target);

    TDaoDatabase &m_database;
    QString m_dataFolder;
    FileDialogRequest m_dialogSaveDatabase;
};

// The folder part of a path with its trailing separator ("./Data/" of "./Data/vessa.mdb"); empty for a
// bare file name.
QString folderWithSeparator(const QString &path);

// Whether writing to `target` (a backup, an export) would replace the open database file: the same text, or
// another name of the same file (a relative form, a link).
bool isSameDatabaseFile(const QString &openPath, const QString &target);
