// The search tree: its manager over the tree control, the search page and the result grids as the tree sees
// them, its commands and its section of the settings file.

#include "tformmain.h"

#include "platform/errordisplay.h"
#include "search/searchcontroller.h"
#include "search/searchpage.h"
#include "store/tdaotable.h"
#include "tree/searchcriteriaaccess.h"
#include "tree/searchtreemanager.h"
#include "tree/searchtreeview.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>

namespace {

// The search page as a saved search reads and replays it: list positions and texts.
class SearchPageCriteria : public SearchCriteriaAccess
{
public:
    explicit SearchPageCriteria(SearchController &search)
        : m_search(search)
    { }

    int tableType() const override { return page()->comboBoxTableType()->currentIndex(); }
    // The list's own change signal runs ComboBoxTableTypeChange, and only when the position changes.
    void setTableType(int tableType) override { page()->comboBoxTableType()->setCurrentIndex(tableType); }

    SearchCriteriaValues criteria() const override
    {
        SearchCriteriaValues values;
        for (int row = 0; row < SearchPage::RowCount; ++row) {
            values.rows[row].SearchBy = page()->comboBoxSearchBy(row)->currentIndex();
            values.rows[row].SearchType = page()->comboBoxSearchType(row)->currentIndex();
            values.rows[row].SearchText = page()->editSearch(row)->text();
        }
        for (int n = 0; n < SearchPage::RowCount - 1; ++n)
            values.SearchAndOr[n] = page()->comboBoxAndOr(n)->currentIndex();
        return values;
    }

    void setCriteria(const SearchCriteriaValues &values) override
    {
        for (int row = 0; row < SearchPage::RowCount; ++row) {
            page()->comboBoxSearchBy(row)->setCurrentIndex(values.rows[row].SearchBy);
            page()->comboBoxSearchType(row)->setCurrentIndex(values.rows[row].SearchType);
            page()->editSearch(row)->setText(values.rows[row].SearchText);
        }
        for (int n = 0; n < SearchPage::RowCount - 1; ++n)
            page()->comboBoxAndOr(n)->setCurrentIndex(values.SearchAndOr[n]);
    }

    void RunSearchClick() override { m_search.RunSearchClick(); }

private:
    SearchPage *page() const { return m_search.pages().searchPage; }

    SearchController &m_search;
};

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
    m_criteriaAccess = std::make_unique<SearchPageCriteria>(*m_search);
    m_gridAccess[0] = std::make_unique<DatasetGrid>(TableIllustrations);
    m_gridAccess[1] = std::make_unique<DatasetGrid>(TableSermons);
    m_searchTree = std::make_unique<SearchTreeManager>(TreeViewSearch, m_criteriaAccess.get());
    SearchTreeManager *tree = m_searchTree.get();
    tree->setResultGrids(m_gridAccess[0].get(), m_gridAccess[1].get());

    auto command = [this, tree](const char *button, const char *item, void (SearchTreeManager::*handler)()) {
        auto run = [tree, handler] { (tree->*handler)(); };
        connect(findChild<QAction *>(QString::fromLatin1(button)), &QAction::triggered, tree, guarded(run));
        connect(menuItem(item), &QAction::triggered, tree, guarded(run));
    };
    command("ToolBtnTreeAddFolder", "MMSAddFolder", &SearchTreeManager::TreeAddFolderClick);
    command("ToolBtnTreeDeleteItem", "MMSDelete", &SearchTreeManager::TreeDeleteClick);
    command("ToolBtnTreeAddSearch", "MMSAddSearch", &SearchTreeManager::TreeAddSearchClick);
    command("ToolBtnTreeAddBookmark", "MMSAddBookmark", &SearchTreeManager::TreeAddBookmarkClick);

    setSearchTreeSettings([tree](const TSettingsIniFile &ini) { tree->LoadTree(ini); },
        [tree](TSettingsIniFile &ini) { tree->SaveTree(ini); });
}
