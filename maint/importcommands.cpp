#include "importcommands.h"
#include "tdialogimport.h"

#include "platform/errordisplay.h"
#include "platform/prompts.h"
#include "platform/waitcursor.h"
#include "store/tdaotable.h"

#include <QAbstractButton>
#include <QAction>

namespace {

// On one line, so that a search for the message finds it.
// clang-format off
constexpr char16_t kEmptyTopicsQuestion[] = u"Warning: This will empty all records from the Illustration topics table!\nIt is recommend that you backup your database before proceeding.\nDo you wish to continue ?";
// clang-format on

} // namespace

void connectImportCommands(const ImportCommandControls &controls, TDialogImport &dialog, TDaoTable &scratch)
{
    TDialogImport *target = &dialog;
    auto showImport = guarded([target] { MMTImportDatabaseClick(*target); });
    QObject::connect(controls.MMTImportDatabase, &QAction::triggered, target, showImport);
    QObject::connect(controls.ToolBtnImport, &QAbstractButton::clicked, target, showImport);
    QObject::connect(controls.MMTUpdateTopicsTable, &QAction::triggered, target,
        guarded([target] { MMTUpdateTopicsTableClick(*target); }));
    TDaoTable *query = &scratch;
    QObject::connect(controls.MMTEmptyTopicsTable, &QAction::triggered, target,
        guarded([query] { MMTEmptyTopicsTableClick(*query); }));
}

void MMTImportDatabaseClick(TDialogImport &dialog)
{
    prompts().showModal(&dialog);
}

void MMTUpdateTopicsTableClick(TDialogImport &dialog)
{
    const WaitCursor wait;
    dialog.UpdateTopicsTable();
}

void MMTEmptyTopicsTableClick(TDaoTable &TableQuery)
{
    if (!prompts().askYesNo(MessageIcon::Warning, QString::fromUtf16(kEmptyTopicsQuestion), QuestionDefault::No))
        return;
    {
        const WaitCursor wait;
        TableQuery.Close();
        TableQuery.F_Set_TableName(QStringLiteral("tblIllTopics"));
        TableQuery.Open();
        TableQuery.EmptyTable();
        TableQuery.Close();
    }
    prompts().showMessage(MessageIcon::Information, QStringLiteral("Topics Table has been emptied successfully."));
}
