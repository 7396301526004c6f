// The search tree: its manager over the tree control, the search page and the result grids as the tree sees
// them, its commands and its section of the settings file.

#include "tformmain.h"

#include "maint/tdialogduplicates.h"
#include "platform/errordisplay.h"
#include "search/searchcontroller.h"
#include "store/tdaotable.h"
#include "tree/resultgridaccess.h"
#include "tree/searchtreemanager.h"
#include "tree/searchtreeview.h"

#include <QAction>

namespace {

// A result grid as a bookmark reads it: through the dataset it shows.
class DatasetGrid : public ResultGridAccess
{
public:
    explicit DatasetGrid(TDaoTable *table)
        : m_table(table)
    { }

    int recordCount() const override { return m_table->RecordCount(); }
    int integerValue(const QString &fieldName) const override { return m_table->FieldByName(fieldName).AsInteger(); }

private:
    TDaoTable *m_table;
};

} // namespace

void TFormMain::createSearchTree()
{
    m_gridAccess[0] = std::make_unique<DatasetGrid>(TableIllustrations);
    m_gridAccess[1] = std::make_unique<DatasetGrid>(TableSermons);
    m_searchTree = std::make_unique<SearchTreeManager>(TreeViewSearch, *m_search, *m_search);
    SearchTreeManager *tree = m_searchTree.get();
    tree->setResultGrids(m_gridAccess[0].get(), m_gridAccess[1].get());

    auto command = [tree](QAction *button, QAction *item, void (SearchTreeManager::*handler)()) {
        auto run = [tree, handler] { (tree->*handler)(); };
        connect(button, &QAction::triggered, tree, guarded(run));
        connect(item, &QAction::triggered, tree, guarded(run));
    };
    const MainCommands &c = m_commands;
    command(c.ToolBtnTreeAddFolder, c.MMSAddFolder, &SearchTreeManager::TreeAddFolderClick);
    command(c.ToolBtnTreeDeleteItem, c.MMSDelete, &SearchTreeManager::TreeDeleteClick);
    command(c.ToolBtnTreeAddSearch, c.MMSAddSearch, &SearchTreeManager::TreeAddSearchClick);
    command(c.ToolBtnTreeAddBookmark, c.MMSAddBookmark, &SearchTreeManager::TreeAddBookmarkClick);

    // A merge of duplicates moves the bookmarks on the records merged to the record kept.
    if (DialogDuplicates) {
        DialogDuplicates->setRecordsMerged([tree](RecordKind kind, const QList<qint64> &merged, qint64 kept) {
            tree->recordsMerged(kind, merged, kept);
        });
    }

    setSearchTreeSettings([tree](const TSettingsIniFile &ini) { tree->LoadTree(ini); },
        [tree](TSettingsIniFile &ini) { tree->SaveTree(ini); });
}
