#include "tree/searchtreeformat.h"

#include <QTest>

namespace {

SearchTreeNode node(int kind, const QString &caption, const QList<SearchTreeNode> &children = {}, bool expanded = false)
{
    SearchTreeNode n;
    n.kind = kind;
    n.caption = caption;
    n.children = children;
    n.expanded = expanded;
    return n;
}

SearchTreeNode folder(const QString &caption, const QList<SearchTreeNode> &children = {}, bool expanded = false)
{
    return node(SearchTreeKind::Folder, caption, children, expanded);
}

SearchTreeNode savedSearch(const QString &caption, int tableIndex = 0)
{
    SearchTreeNode n = node(SearchTreeKind::SavedSearch, caption);
    n.data.TableIndex = tableIndex;
    for (int row = 0; row < 4; ++row)
        n.data.criteria.rows[row] = {row + 1, row % 5, QStringLiteral("text %1").arg(row + 1)};
    n.data.criteria.SearchAndOr = {1, 0, 1};
    return n;
}

SearchTreeNode bookmark(const QString &caption, int tableIndex, const QString &sql)
{
    SearchTreeNode n = node(SearchTreeKind::Bookmark, caption);
    n.data.TableIndex = tableIndex;
    n.data.SQL = sql;
    return n;
}

// Illustrations holding a folder that holds one search, Sermons, and Favourites holding one bookmark.
SearchTreeForest sixItems()
{
    return {node(SearchTreeKind::TableRoot, QStringLiteral("Illustrations"),
                {folder(QStringLiteral("Grace"), {savedSearch(QStringLiteral("Grace topics"))}, true)}, true),
        node(SearchTreeKind::TableRoot, QStringLiteral("Sermons")),
        node(SearchTreeKind::FavouritesRoot, QStringLiteral("Favourites"),
            {bookmark(QStringLiteral("BookMark"), 1, QStringLiteral("SELECT * FROM [Sermons] WHERE SermAuto = 12"))})};
}

SearchTreeForest deepChain(int depth)
{
    SearchTreeNode inner = savedSearch(QStringLiteral("bottom"));
    for (int level = depth; level > 0; --level)
        inner = folder(QStringLiteral("level %1").arg(level), {inner}, level % 2 == 0);
    return {inner};
}

// A forest as "caption(children),caption" for short comparisons.
QString shape(const QList<SearchTreeNode> &nodes)
{
    QStringList parts;
    for (const SearchTreeNode &n : nodes)
        parts.append(n.children.isEmpty() ? n.caption : n.caption + '(' + shape(n.children) + ')');
    return parts.join(',');
}

QString shape(const std::optional<SearchTreeForest> &forest)
{
    return forest ? shape(*forest) : QStringLiteral("<tree unchanged>");
}

SettingsValues section(std::initializer_list<std::pair<const char *, const char *>> values)
{
    SettingsValues result;
    for (const auto &[key, value] : values)
        result.append({QString::fromLatin1(key), QString::fromLatin1(value)});
    return result;
}

int depthOf(const QList<SearchTreeNode> &nodes)
{
    int depth = 0;
    for (const QList<SearchTreeNode> *level = &nodes; !level->isEmpty(); level = &level->first().children)
        ++depth;
    return depth;
}

} // namespace

class TestSearchTreeFormat : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sixItemsAreWrittenInPreOrder()
    {
        const SettingsValues expected = section({{"ItemCount", "6"}, {"Item1Type", "2"}, {"Item1Name", "Illustrations"},
            {"Item1Expanded", "1"}, {"Item1Child", "2"}, {"Item2Type", "3"}, {"Item2Name", "Grace"},
            {"Item2Expanded", "1"}, {"Item2Child", "3"}, {"Item3Type", "1"}, {"Item3Name", "Grace topics"},
            {"Item3TableIndex", "0"}, {"Item3SearchBy1", "1"}, {"Item3SearchType1", "0"},
            {"Item3SearchText1", "text 1"}, {"Item3SearchAndOr1", "1"}, {"Item3SearchBy2", "2"},
            {"Item3SearchType2", "1"}, {"Item3SearchText2", "text 2"}, {"Item3SearchAndOr2", "0"},
            {"Item3SearchBy3", "3"}, {"Item3SearchType3", "2"}, {"Item3SearchText3", "text 3"}, {"Item3SearchBy4", "4"},
            {"Item3SearchType4", "3"}, {"Item3SearchText4", "text 4"}, {"Item3SearchAndOr3", "1"}, {"Item1Next", "4"},
            {"Item4Type", "2"}, {"Item4Name", "Sermons"}, {"Item4Expanded", "0"}, {"Item4Next", "5"},
            {"Item5Type", "6"}, {"Item5Name", "Favourites"}, {"Item5Expanded", "0"}, {"Item5Child", "6"},
            {"Item6Type", "4"}, {"Item6Name", "BookMark"}, {"Item6TableIndex", "1"},
            {"Item6SQL", "SELECT * FROM [Sermons] WHERE SermAuto = 12"}});
        QCOMPARE(flattenTree(sixItems()), expected);
    }

    void emptyTreeWritesOnlyTheCount()
    {
        const SettingsValues values = flattenTree({});
        QCOMPARE(values, section({{"ItemCount", "0"}}));
        QCOMPARE(rebuildTree(values), std::nullopt);
    }

    void roundTrip_data()
    {
        QTest::addColumn<SearchTreeForest>("forest");
        QTest::newRow("six items") << sixItems();
        QTest::newRow("default roots") << defaultSearchTree();
        QTest::newRow("deep nesting") << deepChain(200);
        QTest::newRow("siblings after a deep subtree")
            << SearchTreeForest {folder("a", {folder("b", {folder("c", {savedSearch("s")})}), savedSearch("t", 1)}),
                   folder("d"), bookmark("e", 0, "SELECT * FROM [Illustrations] WHERE Number = 7")};
        QTest::newRow("children under a search and a bookmark")
            << SearchTreeForest {node(SearchTreeKind::SavedSearch, "s", {folder("under search")}),
                   node(SearchTreeKind::Bookmark, "b", {folder("under bookmark", {}, true)})};
        QTest::newRow("text with equals signs and quotes")
            << SearchTreeForest {folder("Faith = \"trust\"; hope", {savedSearch("a=b")})};
    }

    void roundTrip()
    {
        QFETCH(SearchTreeForest, forest);
        const std::optional<SearchTreeForest> rebuilt = rebuildTree(flattenTree(forest));
        QVERIFY(rebuilt);
        QCOMPARE(shape(*rebuilt), shape(forest));
        QVERIFY(*rebuilt == forest);
    }

    void emptyCaptionCutsItsBranch()
    {
        const SearchTreeForest forest {
            folder("Illustrations",
                {folder("kept", {savedSearch("kept too")}), folder("", {folder("under")}), folder("after")}),
            folder("Sermons")};
        QCOMPARE(shape(rebuildTree(flattenTree(forest))), QStringLiteral("Illustrations(kept(kept too)),Sermons"));
        const SearchTreeForest emptyFirst {folder(""), folder("Sermons")};
        QCOMPARE(shape(rebuildTree(flattenTree(emptyFirst))), QString());
    }

    void sectionWithoutFourthRowLoads()
    {
        const SettingsValues values = section({{"ItemCount", "1"}, {"Item1Type", "1"}, {"Item1Name", "old search"},
            {"Item1TableIndex", "1"}, {"Item1SearchBy1", "3"}, {"Item1SearchType1", "2"}, {"Item1SearchText1", "grace"},
            {"Item1SearchAndOr1", "1"}, {"Item1SearchBy2", "4"}, {"Item1SearchType2", "0"},
            {"Item1SearchText2", "love"}, {"Item1SearchAndOr2", "1"}, {"Item1SearchBy3", "5"},
            {"Item1SearchType3", "1"}, {"Item1SearchText3", "hope"}});
        const std::optional<SearchTreeForest> forest = rebuildTree(values);
        QVERIFY(forest && forest->size() == 1);
        SearchTreeData expected;
        expected.TableIndex = 1;
        expected.criteria.rows = {{{3, 2, "grace"}, {4, 0, "love"}, {5, 1, "hope"}, {0, 0, QString()}}};
        expected.criteria.SearchAndOr = {1, 1, 0};
        QCOMPARE(forest->first().data, expected);
    }

    void readingFollowsTheSettingsFile_data()
    {
        QTest::addColumn<SettingsValues>("values");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no section") << SettingsValues() << "<tree unchanged>";
        QTest::newRow("count zero") << section({{"ItemCount", "0"}, {"Item1Type", "3"}, {"Item1Name", "A"}})
                                    << "<tree unchanged>";
        QTest::newRow("negative count") << section({{"ItemCount", "-3"}, {"Item1Type", "3"}, {"Item1Name", "A"}})
                                        << "<tree unchanged>";
        QTest::newRow("count not a number")
            << section({{"ItemCount", "six"}, {"Item1Type", "3"}, {"Item1Name", "A"}}) << "<tree unchanged>";
        QTest::newRow("no item 1 empties the tree")
            << section({{"ItemCount", "2"}, {"Item2Type", "3"}, {"Item2Name", "B"}}) << "";
        QTest::newRow("kind not a number ends the branch") << section({{"ItemCount", "2"}, {"Item1Type", "3"},
            {"Item1Name", "A"}, {"Item1Next", "2"}, {"Item2Type", "folder"}, {"Item2Name", "B"}})
                                                           << "A";
        QTest::newRow("names compare without case, numbers may have blanks") << section({{"ITEMCOUNT", " 2 "},
            {"item1type", "3"}, {"ITEM1NAME", "A"}, {"Item1child", "2"}, {"item2TYPE", "1"}, {"Item2Name", "B"}})
                                                                             << "A(B)";
        QTest::newRow("hexadecimal numbers as the settings file reads them") << section({{"ItemCount", "0x2"},
            {"Item1Type", "3"}, {"Item1Name", "A"}, {"Item1Next", "$2"}, {"Item2Type", "$3"}, {"Item2Name", "B"}})
                                                                             << "A,B";
        QTest::newRow("first of duplicate keys counts")
            << section({{"ItemCount", "1"}, {"Item1Type", "3"}, {"Item1Name", "first"}, {"Item1Name", "second"}})
            << "first";
        QTest::newRow("unknown kinds load") << section({{"ItemCount", "2"}, {"Item1Type", "9"}, {"Item1Name", "odd"},
            {"Item1Next", "2"}, {"Item2Type", "-1"}, {"Item2Name", "negative"}})
                                            << "odd,negative";
    }

    void readingFollowsTheSettingsFile()
    {
        QFETCH(SettingsValues, values);
        QFETCH(QString, expected);
        QCOMPARE(shape(rebuildTree(values)), expected);
    }

    void hostileNumbersEndTheirChain_data()
    {
        QTest::addColumn<SettingsValues>("values");
        QTest::addColumn<QString>("expected");
        QTest::newRow("child is the item itself")
            << section({{"ItemCount", "1"}, {"Item1Type", "3"}, {"Item1Name", "A"}, {"Item1Child", "1"}}) << "A";
        QTest::newRow("next is the item itself")
            << section({{"ItemCount", "1"}, {"Item1Type", "3"}, {"Item1Name", "A"}, {"Item1Next", "1"}}) << "A";
        QTest::newRow("next points back to the first") << section({{"ItemCount", "2"}, {"Item1Type", "3"},
            {"Item1Name", "A"}, {"Item1Next", "2"}, {"Item2Type", "3"}, {"Item2Name", "B"}, {"Item2Next", "1"}})
                                                       << "A,B";
        QTest::newRow("child points back to its parent") << section({{"ItemCount", "2"}, {"Item1Type", "3"},
            {"Item1Name", "A"}, {"Item1Child", "2"}, {"Item2Type", "3"}, {"Item2Name", "B"}, {"Item2Child", "1"}})
                                                         << "A(B)";
        QTest::newRow("child and next name the same item") << section({{"ItemCount", "2"}, {"Item1Type", "3"},
            {"Item1Name", "A"}, {"Item1Child", "2"}, {"Item1Next", "2"}, {"Item2Type", "3"}, {"Item2Name", "B"}})
                                                           << "A(B)";
        QTest::newRow("sibling's child is an earlier sibling") << section({{"ItemCount", "2"}, {"Item1Type", "3"},
            {"Item1Name", "A"}, {"Item1Next", "2"}, {"Item2Type", "3"}, {"Item2Name", "B"}, {"Item2Child", "1"}})
                                                               << "A,B";
        QTest::newRow("numbers past the count") << section({{"ItemCount", "2"}, {"Item1Type", "3"}, {"Item1Name", "A"},
            {"Item1Child", "3"}, {"Item1Next", "2"}, {"Item2Type", "3"}, {"Item2Name", "B"},
            {"Item2Next", "2147483647"}, {"Item3Type", "3"}, {"Item3Name", "C"}})
                                                << "A,B";
        QTest::newRow("negative numbers") << section({{"ItemCount", "2"}, {"Item1Type", "3"}, {"Item1Name", "A"},
            {"Item1Child", "-2"}, {"Item1Next", "-1"}, {"Item2Type", "3"}, {"Item2Name", "B"}})
                                          << "A";
        QTest::newRow("huge count with few items") << section({{"ItemCount", "2147483647"}, {"Item1Type", "3"},
            {"Item1Name", "A"}, {"Item1Next", "5"}, {"Item5Type", "3"}, {"Item5Name", "E"}, {"Item5Next", "99999"}})
                                                   << "A,E";
    }

    void hostileNumbersEndTheirChain()
    {
        QFETCH(SettingsValues, values);
        QFETCH(QString, expected);
        QCOMPARE(shape(rebuildTree(values)), expected);
    }

    void longChainsLoadWithoutRecursion()
    {
        constexpr int count = 20000;
        SettingsValues siblings {{QStringLiteral("ItemCount"), QString::number(count)}};
        SettingsValues nested = siblings;
        for (int n = 1; n <= count; ++n) {
            for (SettingsValues *values : {&siblings, &nested}) {
                values->append({QStringLiteral("Item%1Type").arg(n), QStringLiteral("3")});
                values->append({QStringLiteral("Item%1Name").arg(n), QString::number(n)});
            }
            if (n < count) {
                siblings.append({QStringLiteral("Item%1Next").arg(n), QString::number(n + 1)});
                nested.append({QStringLiteral("Item%1Child").arg(n), QString::number(n + 1)});
            }
        }
        const std::optional<SearchTreeForest> flat = rebuildTree(siblings);
        QVERIFY(flat);
        QCOMPARE(flat->size(), count);
        QCOMPARE(flat->last().caption, QString::number(count));

        const std::optional<SearchTreeForest> deep = rebuildTree(nested);
        QVERIFY(deep);
        QCOMPARE(depthOf(*deep), MaxSearchTreeDepth);
    }
};

QTEST_APPLESS_MAIN(TestSearchTreeFormat)
#include "tst_searchtreeformat.moc"
