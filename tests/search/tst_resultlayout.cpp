#include "search/resultlayout.h"

#include <QTest>

using ResultLayout::Edge;

Q_DECLARE_METATYPE(Edge)

class TestResultLayout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void topArea_data();
    void topArea();
    void splitterMinimum_data();
    void splitterMinimum();
    void ratios();
    void sortCycle();
    void sortStateIsPerColumnField();
};

void TestResultLayout::topArea_data()
{
    QTest::addColumn<int>("tableType");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<Edge>("edge");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("minimumHeight");

    QTest::newRow("illustrations Top") << 0 << 0 << Edge::Bottom << 146 << 218;
    QTest::newRow("illustrations Bottom") << 0 << 1 << Edge::Top << 146 << 218;
    QTest::newRow("illustrations Left") << 0 << 2 << Edge::Right << 308 << 146;
    QTest::newRow("illustrations Right") << 0 << 3 << Edge::Left << 308 << 146;
    QTest::newRow("sermons Top") << 1 << 0 << Edge::Bottom << 192 << 242;
    QTest::newRow("sermons Bottom") << 1 << 1 << Edge::Top << 172 << 242;
    QTest::newRow("sermons Left") << 1 << 2 << Edge::Right << 337 << 192;
    QTest::newRow("sermons Right") << 1 << 3 << Edge::Left << 337 << 192;
}

void TestResultLayout::topArea()
{
    QFETCH(int, tableType);
    QFETCH(int, alignment);
    QFETCH(Edge, edge);
    QFETCH(int, size);
    QFETCH(int, minimumHeight);
    const auto area = ResultLayout::topArea(RecordKind(tableType), alignment);
    QVERIFY(area);
    QCOMPARE(area->detailEdge, edge);
    QCOMPARE(area->detailSize, size);
    QCOMPARE(area->minimumHeight, minimumHeight);
    QVERIFY(!ResultLayout::topArea(RecordKind(tableType), 4));
    QVERIFY(!ResultLayout::topArea(RecordKind(tableType), -1));
}

void TestResultLayout::splitterMinimum_data()
{
    QTest::addColumn<int>("viewType");
    QTest::addColumn<Edge>("edge");
    QTest::addColumn<int>("minimum");

    QTest::newRow("simple") << 0 << Edge::Left << 70;
    QTest::newRow("detailed, panel at the bottom") << 1 << Edge::Bottom << 218;
    QTest::newRow("detailed, panel at the top") << 1 << Edge::Top << 218;
    QTest::newRow("detailed, panel on the right") << 1 << Edge::Right << 148;
    QTest::newRow("detailed, panel on the left") << 1 << Edge::Left << 148;
    QTest::newRow("other view type") << 2 << Edge::Top << -1;
}

void TestResultLayout::splitterMinimum()
{
    QFETCH(int, viewType);
    QFETCH(Edge, edge);
    QFETCH(int, minimum);
    QCOMPARE(ResultLayout::splitterMinimumSize(viewType, edge).value_or(-1), minimum);
}

void TestResultLayout::ratios()
{
    QCOMPARE(ResultLayout::gridResultRatio(100, 300, 600), 0.5);
    QCOMPARE(ResultLayout::gridResultRatio(0, 580, 600), 1.0);
    QCOMPARE(ResultLayout::searchTreeRatio(200, 1000), 0.2);
    QCOMPARE(ResultLayout::searchTreeRatio(0, 1000), 0.0);
    QCOMPARE(ResultLayout::appliedLength(601, 0.5), 300);
    QCOMPARE(ResultLayout::appliedLength(999, 0.2), 199);
}

void TestResultLayout::sortCycle()
{
    ResultSortState state;
    QCOMPARE(state.titleClick("Title", 0).sortText, "[Title] ASC");
    QCOMPARE(state.titleClick("Title", 0).sortText, "[Title] DESC");
    QCOMPARE(state.titleClick("Title", 0).sortText, "[Title]");
    const ResultSortState::Step again = state.titleClick("Title", 0);
    QCOMPARE(again.sortText, "[Title] ASC");
    QVERIFY(!again.restoreColumn);

    const ResultSortState::Step other = state.titleClick("Author", 1);
    QCOMPARE(other.sortText, "[Author] ASC");
    QCOMPARE(other.restoreColumn, 0);
    QCOMPARE(state.fieldName(), "Author");
    QCOMPARE(state.direction(), "ASC");
    QCOMPARE(state.column(), 1);
}

void TestResultLayout::sortStateIsPerColumnField()
{
    // Coming back to a column after another starts again from ascending.
    ResultSortState state;
    state.titleClick("Title", 0);
    state.titleClick("Title", 0);
    state.titleClick("Author", 1);
    QCOMPARE(state.titleClick("Title", 0).sortText, "[Title] ASC");

    // Each grid keeps its own state.
    ResultSortState sermons;
    QCOMPARE(sermons.titleClick("Title", 0).sortText, "[Title] ASC");
    QVERIFY(!ResultSortState().column());
}

QTEST_GUILESS_MAIN(TestResultLayout)
#include "tst_resultlayout.moc"
