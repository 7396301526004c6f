#include "tdaodbgrid.h"

#include "choosecolumnsdialog.h"
#include "platform/errordisplay.h"
#include "platform/prompts.h"
#include "store/tdaotable.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QStyle>

#include <functional>

namespace {

constexpr int indicatorWidth = 34;

const QStringList defaultMenuTitles {QStringLiteral("Sort"), QStringLiteral("Filter"), QStringLiteral("Quick Find"),
    QStringLiteral("Auto Size Columns"), QStringLiteral("Choose Visible Columns"), QStringLiteral("Select All"),
    QStringLiteral("Deselect All")};

} // namespace

TDaoDBGrid::TDaoDBGrid(QWidget *parent)
    : QTableView(parent)
    , m_model(new DaoGridModel(this))
    , m_menuTitles(defaultMenuTitles)
{
    setModel(m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows are walked with the arrow keys; Tab leaves the grid, which would otherwise hold the keyboard for
    // good, because the current cell follows the dataset's record.
    setTabKeyNavigation(false);
    setWordWrap(false);
    setShowGrid(true);
    verticalHeader()->hide();
    // Fixed row heights keep a million rows cheap: the view never measures rows it does not show.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);

    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (const int column = m_model->columnOfSection(section); column >= 0)
            Q_EMIT TitleClick(column);
    });
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int width) {
        const int column = m_model->columnOfSection(section);
        if (!m_applying && column >= 0 && column < m_columns.size())
            m_columns[column].Width = width;
    });
    connect(m_model, &QAbstractItemModel::modelReset, this, &TDaoDBGrid::applyColumns);
    connect(m_model, &DaoGridModel::currentRowChanged, this, &TDaoDBGrid::followCurrentRow);
    applyColumns();
}

void TDaoDBGrid::setColumns(const QList<TColumn> &columns)
{
    m_columns = columns;
    m_model->setColumns(columns);
}

void TDaoDBGrid::addColumn(const QString &fieldName, int width, bool visible, const QString &title)
{
    m_columns.append(TColumn {fieldName, title, width, visible});
    m_model->setColumns(m_columns);
}

void TDaoDBGrid::setColumnVisible(int column, bool visible)
{
    m_columns[column].Visible = visible;
    m_model->setColumns(m_columns);
}

void TDaoDBGrid::setMultiSelect(bool on)
{
    m_multiSelect = on;
    if (!on)
        m_model->clearSelection();
}

void TDaoDBGrid::setShowCheckBoxes(bool on)
{
    m_checkBoxes = on;
    m_model->setShowCheckBoxes(on);
}

void TDaoDBGrid::setAutoSizeColumns(bool on)
{
    m_autoSize = on;
    if (on)
        autoSizeColumns();
}

void TDaoDBGrid::applyColumns()
{
    m_applying = true;
    setColumnWidth(DaoGridModel::IndicatorColumn, indicatorWidth);
    for (int section = 1; section < m_model->columnCount(); ++section) {
        const int column = m_model->columnOfSection(section);
        if (column >= 0 && column < m_columns.size())
            setColumnWidth(section, m_columns.at(column).Width);
    }
    m_applying = false;
    if (m_autoSize)
        autoSizeColumns();
}

QList<int> fitColumnWidths(const QList<int> &wanted, const QList<int> &minimum, int available)
{
    QList<int> widths;
    qint64 total = 0;
    qint64 wantedTotal = 0;
    for (qsizetype i = 0; i < wanted.size(); ++i) {
        widths.append(std::max({8, wanted.at(i), minimum.value(i)}));
        total += widths.last();
        wantedTotal += std::max(1, wanted.at(i));
    }
    const qint64 spare = available - total;
    if (widths.isEmpty() || spare <= 0)
        return widths;
    qint64 given = 0;
    for (qsizetype i = 0; i < widths.size(); ++i) {
        const bool last = i + 1 == widths.size();
        const qint64 share = last ? spare - given : spare * std::max(1, wanted.at(i)) / wantedTotal;
        widths[i] += int(share);
        given += share;
    }
    return widths;
}

void TDaoDBGrid::autoSizeColumns()
{
    // The widths are given for the program's standard font; a larger grid font widens them alike.
    const double scale = std::max(
        1.0, double(fontMetrics().averageCharWidth()) / QFontMetrics(QApplication::font()).averageCharWidth());
    QList<int> sections;
    QList<int> wanted;
    QList<int> minimum;
    for (int section = 1; section < m_model->columnCount(); ++section) {
        const int column = m_model->columnOfSection(section);
        const int width = column >= 0 && column < m_columns.size() ? m_columns.at(column).Width : columnWidth(section);
        sections.append(section);
        wanted.append(int(width * scale));
        // A title is never cut in the middle.
        const QString title = m_model->headerData(section, Qt::Horizontal, Qt::DisplayRole).toString();
        minimum.append(horizontalHeader()->fontMetrics().horizontalAdvance(title)
            + 4 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, horizontalHeader()));
    }
    const int available = viewport()->width() - columnWidth(DaoGridModel::IndicatorColumn);
    if (sections.isEmpty() || available <= 0)
        return;
    const QList<int> widths = fitColumnWidths(wanted, minimum, available);
    m_applying = true;
    for (qsizetype i = 0; i < sections.size(); ++i)
        setColumnWidth(sections.at(i), widths.at(i));
    m_applying = false;
}

void TDaoDBGrid::chooseVisibleColumns()
{
    if (m_columns.isEmpty())
        return;
    ChooseColumnsDialog dialog(m_columns, this);
    if (prompts().showModal(&dialog) != QDialog::Accepted)
        return;
    const QList<bool> flags = dialog.visibleFlags();
    for (int i = 0; i < m_columns.size(); ++i)
        m_columns[i].Visible = flags.value(i, m_columns.at(i).Visible);
    m_model->setColumns(m_columns);
}

QMenu *TDaoDBGrid::createGridMenu()
{
    struct Item
    {
        const char *objectName;
        QKeySequence key;
        std::function<void()> run;
        int group; // separators stand between groups
    };
    const Item items[] = {
        {"GridMenuSort", {}, nullptr, 0},
        {"GridMenuFilter", {}, nullptr, 0},
        {"GridMenuQuickFind", {}, nullptr, 0},
        {"GridMenuAutoSizeColumns", QKeySequence(Qt::CTRL | Qt::Key_Z), [this] { autoSizeColumns(); }, 1},
        {"GridMenuChooseVisibleColumns", QKeySequence(Qt::CTRL | Qt::Key_O), [this] { chooseVisibleColumns(); }, 1},
        {"GridMenuSelectAll", QKeySequence(Qt::CTRL | Qt::Key_A), [this] { SelectAll(); }, 2},
        {"GridMenuDeselectAll", QKeySequence(Qt::CTRL | Qt::Key_N), [this] { DeselectAll(); }, 2},
    };
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("GridMenu"));
    int lastGroup = -1;
    for (int i = 0; i < int(std::size(items)); ++i) {
        const Item &item = items[i];
        const QString title = m_menuTitles.value(i, defaultMenuTitles.at(i));
        if (title.startsWith(QLatin1Char('!')))
            continue;
        if (lastGroup >= 0 && item.group != lastGroup)
            menu->addSeparator();
        lastGroup = item.group;
        // The key stands in the caption, after a tab, where a menu shows shortcuts; it is no shortcut.
        const QString caption
            = item.key.isEmpty() ? title : title + QLatin1Char('\t') + item.key.toString(QKeySequence::NativeText);
        QAction *action = menu->addAction(caption);
        action->setObjectName(QLatin1String(item.objectName));
        action->setEnabled(bool(item.run));
        if (item.run)
            connect(action, &QAction::triggered, this, guarded(item.run));
    }
    return menu;
}

void TDaoDBGrid::contextMenuEvent(QContextMenuEvent *event)
{
    if (!m_showMenu) {
        event->ignore();
        return;
    }
    std::unique_ptr<QMenu> menu(createGridMenu());
    menu->exec(event->globalPos());
}

void TDaoDBGrid::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    if (m_autoSize)
        autoSizeColumns();
}

void TDaoDBGrid::followCurrentRow(int row)
{
    if (row < 0 || row >= m_model->rowCount()) {
        selectionModel()->clear();
        return;
    }
    const int column = currentIndex().isValid() ? currentIndex().column() : DaoGridModel::IndicatorColumn;
    const QModelIndex index = m_model->index(row, column);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
}

bool TDaoDBGrid::moveTo(int row)
{
    TDaoTable *table = m_model->dataSet();
    if (!table || !table->Active())
        return false;
    // Leaving a record that is being edited posts it first; a refused post keeps the record current.
    const bool done = runGuarded([&] { table->moveToRow(row); });
    return done && table->currentRow() == row;
}

void TDaoDBGrid::selectAfterMove(int row, Qt::KeyboardModifiers modifiers, bool fromKeyboard)
{
    if (!m_multiSelect)
        return;
    if ((modifiers & Qt::ShiftModifier) && m_anchor >= 0) {
        m_model->selectRange(m_anchor, row);
        return;
    }
    if (!fromKeyboard && (modifiers & Qt::ControlModifier)) {
        m_model->setRowSelected(row, !m_model->isRowSelected(row));
    } else {
        // As the toolkit's grid does: a plain click selects its row alone, a plain move clears.
        m_model->clearSelection();
        if (!fromKeyboard)
            m_model->setRowSelected(row, true);
    }
    m_anchor = row;
}

void TDaoDBGrid::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || !index.isValid()) {
        QTableView::mousePressEvent(event);
        return;
    }
    const bool moved = moveTo(index.row());
    // The view keeps the press, so that a release on the check box toggles it.
    QTableView::mousePressEvent(event);
    TDaoTable *table = m_model->dataSet();
    followCurrentRow(table ? table->currentRow() : -1);
    if (moved && index.column() != DaoGridModel::IndicatorColumn)
        selectAfterMove(index.row(), event->modifiers(), false);
}

int TDaoDBGrid::pageRows() const
{
    return std::max(1, viewport()->height() / std::max(1, verticalHeader()->defaultSectionSize()) - 1);
}

void TDaoDBGrid::keyPressEvent(QKeyEvent *event)
{
    TDaoTable *table = m_model->dataSet();
    if (!table || !table->Active() || table->RecordCount() == 0) {
        QTableView::keyPressEvent(event);
        return;
    }
    const int row = std::max(0, table->currentRow());
    int target = 0;
    switch (event->key()) {
    case Qt::Key_Up:
        target = row - 1;
        break;
    case Qt::Key_Down:
        target = row + 1;
        break;
    case Qt::Key_PageUp:
        target = row - pageRows();
        break;
    case Qt::Key_PageDown:
        target = row + pageRows();
        break;
    case Qt::Key_Home:
        target = 0;
        break;
    case Qt::Key_End:
        target = table->RecordCount() - 1;
        break;
    case Qt::Key_Space:
        if (m_multiSelect)
            m_model->setRowSelected(row, !m_model->isRowSelected(row));
        return;
    default:
        QTableView::keyPressEvent(event);
        return;
    }
    target = std::clamp(target, 0, table->RecordCount() - 1);
    if (moveTo(target))
        selectAfterMove(target, event->modifiers(), true);
    followCurrentRow(table->currentRow());
}
