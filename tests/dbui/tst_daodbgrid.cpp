#include "dbuifixture.h"

#include "dbui/choosecolumnsdialog.h"
#include "dbui/tdaodbgrid.h"
#include "dbui/tdbedit.h"
#include "platform/errordisplay.h"
#include "support/namedchild.h"
#include "support/nuvtestmain.h"
#include "support/scriptedprompts.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QVBoxLayout>

namespace {

QList<qint64> keysOf(const TBookmarkList &list)
{
    QList<qint64> keys;
    for (int i = 0; i < list.Count(); ++i)
        keys.append(list.Items(i).key());
    return keys;
}

struct GridFixture : DbuiFixture
{
    GridFixture()
    {
        grid.resize(700, 300);
        grid.addColumn(QStringLiteral("Title"), 212);
        grid.addColumn(QStringLiteral("Author"), 418);
        grid.addColumn(QStringLiteral("Topics"), 100, false);
        grid.setDataSource(&source);
        grid.show();
    }

    QPoint cellCenter(int row, int column) const { return grid.visualRect(grid.model()->index(row, column)).center(); }

    void click(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier, int column = 1)
    {
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, modifiers, cellCenter(row, column));
    }

    void clickCheckBox(int row)
    {
        QStyleOptionViewItem option;
        option.initFrom(&grid);
        option.rect = grid.visualRect(grid.model()->index(row, 0));
        option.features |= QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
        option.text = QStringLiteral("\u25B6");
        const QRect box = grid.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &grid);
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, box.center());
    }

    TDaoDBGrid grid;
};

} // namespace

class TestDaoDBGrid : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void modelFollowsTheDataset();
    void columnsAndValues();
    void selectionIsABookmarkListInKeyOrder();
    void clicksMoveTheDatasetAndSelect();
    void clickWhileEditingPostsFirst();
    void keyboardMovesAndExtends();
    void titleClickNamesTheColumn();
    void screenReaderReadsTheShownColumns();
    void tabLeavesTheGrid();
    void contextMenu();
    void chooseVisibleColumns();
    void autoSizeColumnsFillTheWidth();
    void autoSizeColumnsNeverSqueeze();
    void fitColumnWidthsTable_data();
    void fitColumnWidthsTable();

private:
    ScriptedPrompts m_prompts;
    PromptsScope m_scope {m_prompts};
};

void TestDaoDBGrid::modelFollowsTheDataset()
{
    GridFixture f;
    QAbstractItemModelTester tester(f.grid.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(f.grid.model()->rowCount(), 0);
    f.table.Open();
    QCOMPARE(f.grid.model()->rowCount(), 5);
    // The indicator, Title and Author: the hidden Topics is no column of the model.
    QCOMPARE(f.grid.model()->columnCount(), 3);
    f.table.MoveBy(2);
    f.table.Edit();
    f.table.SetFieldValue(QStringLiteral("Title"), QStringLiteral("Blueberry"));
    QCOMPARE(f.grid.model()->index(2, 1).data().toString(), QStringLiteral("Blueberry"));
    QCOMPARE(f.grid.model()->index(2, 0).data().toString(), QStringLiteral("I"));
    f.table.Post();
    f.table.Append();
    QCOMPARE(f.grid.model()->rowCount(), 6);
    QCOMPARE(f.grid.model()->index(5, 0).data().toString(), QStringLiteral("*"));
    f.table.Cancel();
    QCOMPARE(f.grid.model()->rowCount(), 5);
    f.table.Delete();
    QCOMPARE(f.grid.model()->rowCount(), 4);
    f.table.setSortedBy({QStringLiteral("[Title] DESC")});
    f.table.Sort();
    QCOMPARE(f.grid.model()->index(0, 1).data().toString(), QStringLiteral("Elder"));
    f.table.EmptyTable();
    QCOMPARE(f.grid.model()->rowCount(), 0);
    f.table.Close();
    QCOMPARE(f.grid.model()->rowCount(), 0);
}

void TestDaoDBGrid::columnsAndValues()
{
    GridFixture f;
    f.db.engineDatabase().executeNative(QStringLiteral("UPDATE Illustrations SET Title = 'two' || char(10) || 'lines' "
                                                       "WHERE Number = 5"));
    f.table.Open();
    QAbstractItemModel *model = f.grid.model();
    QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Title"));
    QCOMPARE(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Author"));
    QCOMPARE(f.grid.columnWidth(1), 212);
    QCOMPARE(f.grid.columnWidth(2), 418);
    QCOMPARE(model->columnCount(), 3);
    QCOMPARE(model->index(4, 1).data().toString(), QStringLiteral("two lines"));
    QVERIFY(!(model->flags(model->index(1, 1)) & Qt::ItemIsEditable));
    // Reading rows does not move the dataset.
    QCOMPARE(f.table.currentRow(), 0);
    QCOMPARE(model->index(0, 0).data().toString(), QStringLiteral("\u25B6"));
    QVERIFY(model->index(1, 0).data().toString().isEmpty());
    QVERIFY(f.grid.selectionModel()->isRowSelected(0, QModelIndex()));
    f.table.Last();
    QVERIFY(f.grid.selectionModel()->isRowSelected(4, QModelIndex()));
    QVERIFY(!f.grid.selectionModel()->isRowSelected(0, QModelIndex()));

    // A hidden column shown takes its place after the ones before it, with its width.
    f.grid.setColumnVisible(2, true);
    QCOMPARE(model->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Topics"));
    QCOMPARE(model->index(3, 3).data().toString(), QStringLiteral("Topic 4"));
    QCOMPARE(f.grid.columnWidth(3), 100);
    QVERIFY(f.grid.selectionModel()->isRowSelected(4, QModelIndex()));
}

void TestDaoDBGrid::selectionIsABookmarkListInKeyOrder()
{
    GridFixture f;
    f.table.setSortedBy({QStringLiteral("[Title]")}); // apple 2, Banana 3, Cherry 1, date 4, Elder 5
    f.table.Open();
    QAbstractItemModel *model = f.grid.model();
    for (int row : {3, 0, 2})
        QVERIFY(model->setData(model->index(row, 0), Qt::Checked, Qt::CheckStateRole));
    QCOMPARE(keysOf(f.grid.SelectedRows()), (QList<qint64> {1, 2, 4}));
    QCOMPARE(model->index(3, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QCOMPARE(model->index(1, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));

    // Callers walk the list with GotoBookmark.
    QStringList titles;
    for (int i = 0; i < f.grid.SelectedRows().Count(); ++i) {
        f.table.GotoBookmark(f.grid.SelectedRows().Items(i));
        titles.append(f.table.GetFieldValue(QStringLiteral("Title")).toString());
    }
    QCOMPARE(titles, (QStringList {"Cherry", "apple", "date"}));

    // Bookmarks are keys: a new sort keeps the selection; a deleted record leaves it.
    f.table.setSortedBy({QStringLiteral("[Title] DESC")});
    f.table.Sort();
    QCOMPARE(f.grid.SelectedRows().Count(), 3);
    f.table.GotoBookmark(TBookmark(4));
    f.table.Delete();
    QCOMPARE(keysOf(f.grid.SelectedRows()), (QList<qint64> {1, 2}));

    QVERIFY(model->setData(model->index(0, 0), Qt::Unchecked, Qt::CheckStateRole)); // Elder, not selected
    f.grid.SelectAll();
    QCOMPARE(keysOf(f.grid.SelectedRows()), (QList<qint64> {1, 2, 3, 5}));
    f.grid.DeselectAll();
    QCOMPARE(f.grid.SelectedRows().Count(), 0);

    // A new result starts with nothing selected.
    f.grid.SelectAll();
    f.table.Close();
    f.table.Open();
    QCOMPARE(f.grid.SelectedRows().Count(), 0);
}

void TestDaoDBGrid::clicksMoveTheDatasetAndSelect()
{
    GridFixture f;
    f.table.Open();
    f.click(3);
    QCOMPARE(f.table.currentRow(), 3);
    QVERIFY(f.grid.selectionModel()->isRowSelected(3, QModelIndex()));
    QCOMPARE(keysOf(f.grid.SelectedRows()), QList<qint64> {4});

    f.click(1, Qt::ControlModifier);
    QCOMPARE(keysOf(f.grid.SelectedRows()), (QList<qint64> {2, 4}));
    f.click(3, Qt::ControlModifier);
    QCOMPARE(keysOf(f.grid.SelectedRows()), QList<qint64> {2});
    // Shift extends from the row clicked last.
    f.click(4, Qt::ShiftModifier);
    QCOMPARE(keysOf(f.grid.SelectedRows()), (QList<qint64> {2, 4, 5}));

    // A plain click selects its row alone; the check box adds without clearing.
    f.click(0);
    QCOMPARE(keysOf(f.grid.SelectedRows()), QList<qint64> {1});
    f.clickCheckBox(2);
    QCOMPARE(f.table.currentRow(), 2);
    QCOMPARE(keysOf(f.grid.SelectedRows()), (QList<qint64> {1, 3}));
    f.clickCheckBox(0);
    QCOMPARE(keysOf(f.grid.SelectedRows()), QList<qint64> {3});
}

void TestDaoDBGrid::clickWhileEditingPostsFirst()
{
    GridFixture f;
    TDBEdit edit;
    edit.setDataSource(&f.source);
    edit.setDataField(QStringLiteral("Title"));
    QStringList events;
    bool refuse = true;
    f.table.BeforePost = [&](TDaoTable &) {
        events.append(QStringLiteral("BeforePost"));
        if (refuse)
            throw EAbort();
    };
    f.table.AfterScroll = [&](TDaoTable &) { events.append(QStringLiteral("AfterScroll")); };
    f.table.Open();
    events.clear();
    QTest::keyClicks(&edit, QStringLiteral("!"));

    // A refused post keeps the edited record current and shows nothing.
    f.click(2);
    QCOMPARE(events, QStringList {"BeforePost"});
    QCOMPARE(f.table.currentRow(), 0);
    QCOMPARE(f.table.State(), TDataSetState::dsEdit);
    QVERIFY(f.grid.selectionModel()->isRowSelected(0, QModelIndex()));
    QVERIFY(m_prompts.records().isEmpty());

    refuse = false;
    events.clear();
    f.click(2);
    QCOMPARE(events, (QStringList {"BeforePost", "AfterScroll"}));
    QCOMPARE(f.table.currentRow(), 2);
    QCOMPARE(
        f.valueInFile(QStringLiteral("SELECT Title FROM Illustrations WHERE Number = 1")), QStringLiteral("Cherry!"));
    QCOMPARE(f.grid.model()->index(0, 1).data().toString(), QStringLiteral("Cherry!"));
}

void TestDaoDBGrid::keyboardMovesAndExtends()
{
    GridFixture f;
    f.table.Open();
    f.grid.setFocus();
    f.click(1);
    QTest::keyClick(&f.grid, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(&f.grid, Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(f.table.currentRow(), 3);
    QCOMPARE(keysOf(f.grid.SelectedRows()), (QList<qint64> {2, 3, 4}));
    QTest::keyClick(&f.grid, Qt::Key_Up);
    QCOMPARE(f.table.currentRow(), 2);
    QCOMPARE(f.grid.SelectedRows().Count(), 0);
    QTest::keyClick(&f.grid, Qt::Key_Space);
    QCOMPARE(keysOf(f.grid.SelectedRows()), QList<qint64> {3});
    QTest::keyClick(&f.grid, Qt::Key_End);
    QCOMPARE(f.table.currentRow(), 4);
    QTest::keyClick(&f.grid, Qt::Key_Down);
    QCOMPARE(f.table.currentRow(), 4);
    QTest::keyClick(&f.grid, Qt::Key_Home);
    QCOMPARE(f.table.currentRow(), 0);
}

void TestDaoDBGrid::titleClickNamesTheColumn()
{
    GridFixture f;
    f.table.Open();
    QSignalSpy spy(&f.grid, &TDaoDBGrid::TitleClick);
    QHeaderView *header = f.grid.horizontalHeader();
    const QPoint author(header->sectionViewportPosition(2) + 20, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, author);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(f.grid.Columns().at(spy.at(0).at(0).toInt()).FieldName, QStringLiteral("Author"));
    const QPoint indicator(header->sectionViewportPosition(0) + 5, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, indicator);
    QCOMPARE(spy.count(), 1);

    // With Title hidden, the first title names Author.
    f.grid.setColumnVisible(0, false);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
        QPoint(header->sectionViewportPosition(1) + 20, header->height() / 2));
    QCOMPARE(spy.count(), 2);
    QCOMPARE(f.grid.Columns().at(spy.at(1).at(0).toInt()).FieldName, QStringLiteral("Author"));
}

// A screen reader's table holds the shown columns under their titles and the check boxes under a name.
void TestDaoDBGrid::screenReaderReadsTheShownColumns()
{
    GridFixture f;
    f.table.Open();
    QAccessibleInterface *grid = QAccessible::queryAccessibleInterface(&f.grid);
    QVERIFY(grid && grid->tableInterface());
    QCOMPARE(grid->tableInterface()->columnCount(), 3);
    QCOMPARE(grid->tableInterface()->rowCount(), 5);
    QStringList titles;
    QStringList rows;
    for (int i = 0; i < grid->childCount(); ++i) {
        QAccessibleInterface *child = grid->child(i);
        if (child && child->role() == QAccessible::ColumnHeader)
            titles.append(child->text(QAccessible::Name));
        if (child && child->role() == QAccessible::RowHeader)
            rows.append(child->text(QAccessible::Name));
    }
    QCOMPARE(titles, (QStringList {"Selected", "Title", "Author"}));
    // The hidden row headers say their row's number.
    QCOMPARE(rows, (QStringList {"1", "2", "3", "4", "5"}));
    QCOMPARE(grid->tableInterface()->cellAt(0, 2)->text(QAccessible::Name), QStringLiteral("Author 1"));

    f.grid.setColumnVisible(2, true);
    QCOMPARE(grid->tableInterface()->columnCount(), 4);
}

// Tab moves on from the grid to the next control; the arrow keys walk the rows.
void TestDaoDBGrid::tabLeavesTheGrid()
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    GridFixture f;
    f.grid.setParent(&window);
    auto *before = new QLineEdit(&window);
    auto *after = new QLineEdit(&window);
    layout->addWidget(before);
    layout->addWidget(&f.grid);
    layout->addWidget(after);
    QWidget::setTabOrder(before, &f.grid);
    QWidget::setTabOrder(&f.grid, after);
    f.table.Open();
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    f.grid.setFocus();
    QTest::keyClick(&f.grid, Qt::Key_Down);
    QCOMPARE(f.table.currentRow(), 1);
    QTest::keyClick(&f.grid, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), after);
    f.grid.setFocus();
    QTest::keyClick(&f.grid, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), before);
    QCOMPARE(f.table.currentRow(), 1);
}

void TestDaoDBGrid::contextMenu()
{
    GridFixture f;
    f.table.Open();
    std::unique_ptr<QMenu> menu(f.grid.createGridMenu());
    QStringList captions;
    for (QAction *action : menu->actions()) {
        captions.append(action->isSeparator() ? QStringLiteral("-") : action->text());
        // Keys show in the captions; the main window owns them as shortcuts.
        QVERIFY(action->shortcut().isEmpty());
    }
    QCOMPARE(captions,
        (QStringList {"Sort", "Filter", "Quick Find", "-", "Auto Size Columns\tCtrl+Z",
            "Choose Visible Columns\tCtrl+O", "-", "Select All\tCtrl+A", "Deselect All\tCtrl+N"}));
    QStringList disabled;
    for (QAction *action : menu->actions()) {
        if (!action->isSeparator() && !action->isEnabled())
            disabled.append(action->text());
    }
    QCOMPARE(disabled, (QStringList {"Sort", "Filter", "Quick Find"}));

    namedChild<QAction>(menu.get(), QStringLiteral("GridMenuSelectAll"))->trigger();
    QCOMPARE(f.grid.SelectedRows().Count(), 5);
    namedChild<QAction>(menu.get(), QStringLiteral("GridMenuDeselectAll"))->trigger();
    QCOMPARE(f.grid.SelectedRows().Count(), 0);

    f.grid.setMenuTitles(
        {"!Sort", "!Filter", "!Quick Find", "Auto Size Columns", "Choose Visible Columns", "Alles", "!Deselect All"});
    menu.reset(f.grid.createGridMenu());
    captions.clear();
    for (QAction *action : menu->actions()) {
        captions.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    QCOMPARE(
        captions, (QStringList {"Auto Size Columns\tCtrl+Z", "Choose Visible Columns\tCtrl+O", "-", "Alles\tCtrl+A"}));
}

void TestDaoDBGrid::chooseVisibleColumns()
{
    GridFixture f;
    f.table.Open();
    m_prompts.answerModal([](QDialog *dialog) {
        auto *list = dialog->findChild<QListWidget *>(QStringLiteral("ListColumns"));
        QStringList shown;
        for (int i = 0; i < list->count(); ++i)
            shown.append(list->item(i)->text() + (list->item(i)->checkState() == Qt::Checked ? "+" : "-"));
        if (shown != QStringList {"Title+", "Author+", "Topics-"})
            return int(QDialog::Rejected);
        list->item(1)->setCheckState(Qt::Unchecked);
        list->item(2)->setCheckState(Qt::Checked);
        return int(QDialog::Accepted);
    });
    f.grid.chooseVisibleColumns();
    QVERIFY2(m_prompts.problems().isEmpty(), qPrintable(m_prompts.problems()));
    QCOMPARE(f.grid.model()->columnCount(), 3);
    QCOMPARE(f.grid.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Title"));
    QCOMPARE(f.grid.model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Topics"));
    QCOMPARE(f.grid.sectionOfColumn(1), -1);
    QCOMPARE(f.grid.sectionOfColumn(2), 2);
    QVERIFY(!f.grid.Columns().at(1).Visible);

    // The dialog keeps at least one column.
    ChooseColumnsDialog dialog(f.grid.Columns());
    auto *ok = dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
    dialog.list()->item(0)->setCheckState(Qt::Unchecked);
    QVERIFY(ok->isEnabled());
    dialog.list()->item(2)->setCheckState(Qt::Unchecked);
    QVERIFY(!ok->isEnabled());
}

void TestDaoDBGrid::autoSizeColumnsFillTheWidth()
{
    GridFixture f;
    f.table.Open();
    f.grid.setAutoSizeColumns(true);
    const int available = f.grid.viewport()->width() - f.grid.columnWidth(0);
    QCOMPARE(f.grid.columnWidth(1) + f.grid.columnWidth(2), available);
    QVERIFY(qAbs(f.grid.columnWidth(2) * 212 - f.grid.columnWidth(1) * 418) < 418 * 2);
    f.grid.resize(900, 300);
    QCOMPARE(f.grid.columnWidth(1) + f.grid.columnWidth(2), f.grid.viewport()->width() - f.grid.columnWidth(0));
}

// A grid narrower than its columns keeps their widths and scrolls.
void TestDaoDBGrid::autoSizeColumnsNeverSqueeze()
{
    GridFixture f;
    f.table.Open();
    f.grid.setAutoSizeColumns(true);
    f.grid.resize(300, 200);
    f.grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.grid));
    QCOMPARE(f.grid.columnWidth(1), 212);
    QCOMPARE(f.grid.columnWidth(2), 418);
    QVERIFY(f.grid.horizontalScrollBar()->maximum() > 0);
}

void TestDaoDBGrid::fitColumnWidthsTable_data()
{
    QTest::addColumn<QList<int>>("wanted");
    QTest::addColumn<QList<int>>("minimum");
    QTest::addColumn<int>("available");
    QTest::addColumn<QList<int>>("widths");
    QTest::newRow("room to spare, shared by wanted widths")
        << QList<int> {100, 300} << QList<int> {0, 0} << 800 << QList<int> {200, 600};
    QTest::newRow("exact fit") << QList<int> {100, 300} << QList<int> {0, 0} << 400 << QList<int> {100, 300};
    QTest::newRow("too little room: widths kept")
        << QList<int> {212, 418, 58} << QList<int> {0, 0, 0} << 300 << QList<int> {212, 418, 58};
    QTest::newRow("a title wider than its column")
        << QList<int> {212, 58} << QList<int> {40, 70} << 200 << QList<int> {212, 70};
    QTest::newRow("no room at all") << QList<int> {10} << QList<int> {0} << 0 << QList<int> {10};
    QTest::newRow("tiny widths have a floor") << QList<int> {0, 1} << QList<int> {0, 0} << 0 << QList<int> {8, 8};
}

void TestDaoDBGrid::fitColumnWidthsTable()
{
    QFETCH(QList<int>, wanted);
    QFETCH(QList<int>, minimum);
    QFETCH(int, available);
    QTEST(fitColumnWidths(wanted, minimum, available), "widths");
}

NUV_TEST_MAIN(TestDaoDBGrid)
#include "tst_daodbgrid.moc"
