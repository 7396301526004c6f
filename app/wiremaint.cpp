// The Tools menu's backup, compaction and emptying, and the export button.

#include "appwindows.h"
#include "tformmain.h"

#include "copytoserver.h"
#include "maint/backupcommand.h"
#include "maint/compactcommand.h"
#include "maint/emptycommands.h"
#include "maint/tdialogdeletedrecords.h"
#include "maint/tdialogduplicates.h"
#include "maint/tdialogexport.h"
#include "platform/errordisplay.h"

#include <QAction>
#include <QToolButton>

namespace {

// The commands live as long as the main window, and with them the backup's save dialog.
class MaintenanceCommands : public QObject
{
public:
    explicit MaintenanceCommands(TFormMain &form)
        : QObject(&form)
        , backup(form.mainDatabase())
        , compact(form.mainDatabase(), form.searchResults(), form)
        , empty(form.mainDatabase(), form.searchResults())
        , copyToServer(form.mainDatabase(), form.serverPrompts(), [&form](const QString &address) {
            bool opened = false;
            runGuarded([&] { opened = form.OpenDatabase(address); });
            return opened;
        })
    { }

    BackupCommand backup;
    CompactCommand compact;
    EmptyCommands empty;
    CopyToServerCommand copyToServer;
};

} // namespace

void wireMaintenance(TFormMain &form, TDialogExport &dialogExport)
{
    auto *commands = new MaintenanceCommands(form);
    commands->backup.setDataFolder(form.locations().dataFolder());
    const MainCommands &menu = form.commands();
    auto item = [commands](QAction *action, auto handler) {
        QObject::connect(action, &QAction::triggered, commands, guarded(handler));
    };
    item(menu.MMTBackupDatabase, [commands] { commands->backup.MMTBackupDatabaseClick(); });
    item(menu.MMTCompactDatabase, [commands] { commands->compact.MMTCompactDatabaseClick(); });
    item(menu.MMTEmptyIllustrationTable, [commands] { commands->empty.MMTEmptyIllustrationTableClick(); });
    item(menu.MMTEmptySermonTable, [commands] { commands->empty.MMTEmptySermonTableClick(); });
    item(menu.MMTCopyToServer, [commands] { commands->copyToServer.MMTCopyToServerClick(); });
    QObject::connect(menu.ToolBtnExport, &QToolButton::clicked, &dialogExport,
        guarded([&dialogExport] { dialogExport.ToolBtnExportClick(); }));
}

void wireDeletedRecords(TFormMain &form, TDialogDeletedRecords &dialog)
{
    QObject::connect(form.commands().MMTDeletedRecords, &QAction::triggered, &dialog,
        guarded([&dialog] { dialog.MMTDeletedRecordsClick(); }));
}

void wireDuplicates(TFormMain &form, TDialogDuplicates &dialog)
{
    QObject::connect(form.commands().MMTFindDuplicates, &QAction::triggered, &dialog,
        guarded([&dialog] { dialog.MMTFindDuplicatesClick(); }));
}
