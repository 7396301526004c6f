#pragma once

#include "daogridmodel.h"

#include <QStringList>
#include <QTableView>

class QMenu;

// Auto-sized column widths: each column at least its wanted width and its header's width; the columns
// share the room left over in the proportions of their wanted widths. When the room is short, the columns
// keep their widths and the grid scrolls.
QList<int> fitColumnWidths(const QList<int> &wanted, const QList<int> &minimum, int available);

// The data grid: the rows of a data source's dataset with a title row and a row indicator column, whole
// rows selected, no editing in the cells. Several rows can be selected (check boxes in the indicator
// column, Ctrl+click, Shift+click, Shift with the arrow keys); the selection is a list of bookmarks. A
// click on a row makes its record current; the current record's row is highlighted.
//
// The context menu shows each key in its caption only: the main window owns Ctrl+A, Ctrl+N, Ctrl+O
// and Ctrl+Z, and two active shortcuts on one key would fire neither. The items work from the menu.
class TDaoDBGrid : public QTableView
{
    Q_OBJECT

public:
    explicit TDaoDBGrid(QWidget *parent = nullptr);

    TDataSource *DataSource() const { return m_model->dataSource(); }
    void setDataSource(TDataSource *source) { m_model->setDataSource(source); }
    DaoGridModel *gridModel() const { return m_model; }

    const QList<TColumn> &Columns() const { return m_columns; }
    void setColumns(const QList<TColumn> &columns);
    void addColumn(const QString &fieldName, int width, bool visible = true, const QString &title = QString());
    void setColumnVisible(int column, bool visible);
    // The header section that shows Columns()[column], -1 while it is hidden.
    int sectionOfColumn(int column) const { return m_model->sectionOfColumn(column); }

    // Multi-row selection and its check boxes in the indicator column.
    bool MultiSelect() const { return m_multiSelect; }
    void setMultiSelect(bool on);
    bool ShowCheckBoxes() const { return m_checkBoxes; }
    void setShowCheckBoxes(bool on);
    const TBookmarkList &SelectedRows() const { return m_model->selectedRows(); }
    void SelectAll() { m_model->selectAll(); }
    void DeselectAll() { m_model->clearSelection(); }

    // With AutoSizeColumns on, the visible columns share the grid's width in proportion to their widths.
    bool AutoSizeColumns() const { return m_autoSize; }
    void setAutoSizeColumns(bool on);
    void autoSizeColumns();
    void chooseVisibleColumns();

    bool ShowGridMenu() const { return m_showMenu; }
    void setShowGridMenu(bool on) { m_showMenu = on; }
    // Captions of the menu items in order; "-" is a separator and a caption beginning with "!" hides
    // its item. Sort, Filter and Quick Find are shown disabled: their dialogs do not exist.
    QStringList MenuTitles() const { return m_menuTitles; }
    void setMenuTitles(const QStringList &titles) { m_menuTitles = titles; }
    // The context menu as it opens on a right-button click; the caller owns it.
    QMenu *createGridMenu();

Q_SIGNALS:
    // A click on the title of Columns()[column].
    void TitleClick(int column);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyColumns();
    void followCurrentRow(int row);
    bool moveTo(int row);
    void selectAfterMove(int row, Qt::KeyboardModifiers modifiers, bool fromKeyboard);
    int pageRows() const;

    DaoGridModel *m_model;
    QList<TColumn> m_columns;
    bool m_multiSelect = true;
    bool m_checkBoxes = true;
    bool m_autoSize = false;
    bool m_showMenu = true;
    bool m_applying = false;
    int m_anchor = -1;
    QStringList m_menuTitles;
};
