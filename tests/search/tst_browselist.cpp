#include "search/browselist.h"
#include "search/tdialogbrowselist.h"
#include "store/tdaodatabase.h"
#include "store/tdaotable.h"
#include "support/nuvtestmain.h"
#include "support/scriptedprompts.h"
#include "support/testcollection.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

QStringList listItems(const QListWidget *list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items.append(list->item(i)->text());
    return items;
}

QString selectedItem(const QListWidget *list)
{
    const QList<QListWidgetItem *> selected = list->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}

} // namespace

Q_DECLARE_METATYPE(BrowseSource)
Q_DECLARE_METATYPE(std::optional<int>)
Q_DECLARE_METATYPE(std::optional<QString>)

class TestBrowseList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void bookTables();
    void caption_data();
    void caption();
    void source_data();
    void source();
    void distinctStatement();
    void locate_data();
    void locate();
    void closeRules_data();
    void closeRules();

    void initTestCase();
    void dialogLists_data();
    void dialogLists();
    void dialogClosing_data();
    void dialogClosing();
    void failedQueryShowsNoDialog();

private:
    QTemporaryDir m_dir;
    TDaoDatabase m_database;
    TDaoTable m_query;
    QComboBox m_tableType;
};

void TestBrowseList::bookTables()
{
    const QStringList &abbreviations = BrowseList::bookAbbreviations();
    const QStringList &names = BrowseList::bookNames();
    QCOMPARE(abbreviations.size(), 66);
    QCOMPARE(names.size(), 66);
    QCOMPARE(abbreviations.first(), "1 Chr");
    QCOMPARE(names.first(), "1 Chronicles");
    QCOMPARE(abbreviations.last(), "Zeph");
    QCOMPARE(names.last(), "Zephaniah");
    QCOMPARE(abbreviations.indexOf("Phlm") + 1, abbreviations.indexOf("Phil"));
    QCOMPARE(names.at(abbreviations.indexOf("Phlm")), "Philemon");
    QCOMPARE(names.at(abbreviations.indexOf("Song")), "Song of Solomon");
    QCOMPARE(names.at(abbreviations.indexOf("Jam")), "James");
    QCOMPARE(names.at(abbreviations.indexOf("1 Jn")), "1 John");

    // Stored order is alphabetical apart from the one swapped pair.
    QStringList sorted = abbreviations;
    sorted.swapItemsAt(55, 56);
    QStringList expected = sorted;
    std::sort(expected.begin(), expected.end());
    QCOMPARE(sorted, expected);
}

void TestBrowseList::caption_data()
{
    QTest::addColumn<int>("tableType");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("caption");

    QTest::newRow("illustrations Topics") << 0 << 0 << "NUV - Browse List - Topics";
    QTest::newRow("illustrations Collection") << 0 << 6 << "NUV - Browse List - Collection";
    QTest::newRow("illustrations MorvaneID") << 0 << 10 << "NUV - Browse List - MorvaneID";
    QTest::newRow("sermons Title, no dash after NUV") << 1 << 0 << "NUV Browse List - Title";
    QTest::newRow("sermons Morv-sermon-ID") << 1 << 9 << "NUV Browse List - Morv-sermon-ID";
}

void TestBrowseList::caption()
{
    QFETCH(int, tableType);
    QFETCH(int, position);
    QFETCH(QString, caption);
    QCOMPARE(BrowseList::caption(*recordKindAt(tableType), position), caption);
}

void TestBrowseList::source_data()
{
    QTest::addColumn<int>("tableType");
    QTest::addColumn<int>("position");
    QTest::addColumn<BrowseSource>("source");

    const BrowseSource nothing;
    const BrowseSource abbreviations {BrowseSource::BookAbbreviations, {}, {}};
    const BrowseSource names {BrowseSource::BookNames, {}, {}};
    auto distinct = [](const char *table, const char *field) {
        return BrowseSource {BrowseSource::DistinctValues, table, field};
    };

    QTest::newRow("Topics") << 0 << 0 << distinct("tblIllTopics", "Name");
    QTest::newRow("Biblical Text") << 0 << 1 << abbreviations;
    QTest::newRow("Title") << 0 << 2 << distinct("[Illustrations]", "Title");
    QTest::newRow("Source") << 0 << 3 << distinct("[Illustrations]", "Source");
    QTest::newRow("Illustration Body") << 0 << 4 << nothing;
    QTest::newRow("Author") << 0 << 5 << distinct("[Illustrations]", "Author");
    QTest::newRow("Collection lists Typist") << 0 << 6 << distinct("[Illustrations]", "Typist");
    QTest::newRow("Rating") << 0 << 7 << distinct("[Illustrations]", "Rating");
    QTest::newRow("Date used") << 0 << 8 << distinct("[Illustrations]", "Date used");
    QTest::newRow("Number") << 0 << 9 << nothing;
    QTest::newRow("MorvaneID") << 0 << 10 << nothing;
    QTest::newRow("illustrations past the end") << 0 << 11 << nothing;
    QTest::newRow("no position") << 0 << -1 << nothing;
    QTest::newRow("sermon Title") << 1 << 0 << distinct("Sermons", "Title");
    QTest::newRow("Topic / Key Ideas") << 1 << 1 << nothing;
    QTest::newRow("Main Text lists book names") << 1 << 2 << names;
    QTest::newRow("Secondary Text lists abbreviations") << 1 << 3 << abbreviations;
    QTest::newRow("Sermon Body") << 1 << 4 << nothing;
    QTest::newRow("Preacher") << 1 << 5 << distinct("Sermons", "Preacher");
    QTest::newRow("Series") << 1 << 6 << distinct("Sermons", "Series");
    QTest::newRow("Personal Note") << 1 << 7 << distinct("Sermons", "Personal_note");
    QTest::newRow("SermonID") << 1 << 8 << nothing;
    QTest::newRow("Morv-sermon-ID") << 1 << 9 << nothing;
}

void TestBrowseList::source()
{
    QFETCH(int, tableType);
    QFETCH(int, position);
    QFETCH(BrowseSource, source);
    QCOMPARE(BrowseList::sourceOf(*recordKindAt(tableType), position), source);
}

void TestBrowseList::distinctStatement()
{
    QCOMPARE(BrowseList::distinctValuesStatement("[Illustrations]", "Typist"),
        QStringList(
            {"SELECT DISTINCT [Typist] FROM [Illustrations]", "WHERE [Typist] is NOT NULL ORDER By [Typist];"}));
    QCOMPARE(BrowseList::distinctValuesStatement("tblIllTopics", "Name"),
        QStringList({"SELECT DISTINCT [Name] FROM tblIllTopics", "WHERE [Name] is NOT NULL ORDER By [Name];"}));
}

void TestBrowseList::locate_data()
{
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<int>>("selected");

    const QStringList virtues = {"Grace", "Love", "Mercy"};
    QTest::newRow("empty text selects the first item") << virtues << "" << std::optional<int>(0);
    QTest::newRow("prefix lo selects Love") << virtues << "lo" << std::optional<int>(1);
    QTest::newRow("lz selects the next item after it") << virtues << "lz" << std::optional<int>(2);
    QTest::newRow("zz selects nothing") << virtues << "zz" << std::optional<int>();
    QTest::newRow("upper case typed") << virtues << "MER" << std::optional<int>(2);
    QTest::newRow("whole item") << virtues << "grace" << std::optional<int>(0);
    QTest::newRow("text longer than the item") << virtues << "Lovely" << std::optional<int>(2);
    QTest::newRow("empty list") << QStringList() << "a" << std::optional<int>();
    QTest::newRow("Rom among abbreviations") << BrowseList::bookAbbreviations() << "Rom"
                                             << std::optional<int>(BrowseList::bookAbbreviations().indexOf("Rom"));
    QTest::newRow("Rom among book names")
        << BrowseList::bookNames() << "Rom" << std::optional<int>(BrowseList::bookNames().indexOf("Romans"));
    // Distinct values come in the collection's order: accented letters with their base letters.
    const QStringList accented = {"\u00C4rger", "eglise", "\u00C9glise St-Jean", "Eve", "Zebra"};
    QTest::newRow("accented letter in the other case") << accented << "\u00E9g" << std::optional<int>(2);
    QTest::newRow("a letter after the accented names") << accented << "f" << std::optional<int>(4);
    QTest::newRow("accented first letter") << accented << "\u00E4R" << std::optional<int>(0);
    QTest::newRow("unsorted list stops at the first greater item")
        << QStringList({"b", "a", "c"}) << "a" << std::optional<int>(0);
}

void TestBrowseList::locate()
{
    QFETCH(QStringList, items);
    QFETCH(QString, text);
    QFETCH(std::optional<int>, selected);
    QCOMPARE(BrowseList::locateItem(items, text), selected);
}

void TestBrowseList::closeRules_data()
{
    QTest::addColumn<QString>("editText");
    QTest::addColumn<std::optional<QString>>("selectedItem");
    QTest::addColumn<std::optional<QString>>("written");

    QTest::newRow("empty edit writes nothing") << "" << std::optional<QString>("Grace") << std::optional<QString>();
    QTest::newRow("selected item wins over typed text")
        << "me" << std::optional<QString>("Mercy") << std::optional<QString>("Mercy");
    QTest::newRow("typed text without selection")
        << "1234" << std::optional<QString>() << std::optional<QString>("1234");
}

void TestBrowseList::closeRules()
{
    QFETCH(QString, editText);
    QFETCH(std::optional<QString>, selectedItem);
    QFETCH(std::optional<QString>, written);
    QCOMPARE(BrowseList::closeResult(editText, selectedItem), written);
}

void TestBrowseList::initTestCase()
{
    TestCollection collection;
    for (const char *typist : {"Mercy", "Grace", "Love", "Grace"})
        collection.addIllustration({{"Typist", typist}, {"Rating", 3}});
    collection.addIllustration({{"Title", "no typist"}, {"Rating", 12}});
    collection.addSermon({{"Preacher", "Wesley"}});
    collection.addSermon({{"Preacher", "Moody"}});
    collection.addSermon({{"Title", "no preacher"}});
    for (const char *series : {"Zion", "\u00C9glise St-Jean", "Advent", "\u00E9glise st-jean"})
        collection.addSermon({{"Series", QString::fromUtf8(series)}});
    collection.addTopic("Prayer").addTopic("Faith");
    m_database.F_Set_Database(collection.write(m_dir));
    m_database.Open();
    m_query.setDatabase(&m_database);
    m_tableType.addItems({"Illustrations", "Sermons"});
}

void TestBrowseList::dialogLists_data()
{
    QTest::addColumn<int>("tableType");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("criterion");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("selected");

    QTest::newRow("Collection lists the typists once each, without null")
        << 0 << 6 << ""
        << "NUV - Browse List - Collection" << QStringList({"Grace", "Love", "Mercy"}) << "Grace";
    QTest::newRow("Rating in decimal") << 0 << 7 << "1"
                                       << "NUV - Browse List - Rating" << QStringList({"3", "12"}) << "3";
    QTest::newRow("Topics from the topics table")
        << 0 << 0 << "p"
        << "NUV - Browse List - Topics" << QStringList({"Faith", "Prayer"}) << "Prayer";
    QTest::newRow("Biblical Text preselects the abbreviation")
        << 0 << 1 << "Rom"
        << "NUV - Browse List - Biblical Text" << BrowseList::bookAbbreviations() << "Rom";
    QTest::newRow("Main Text preselects the book name")
        << 1 << 2 << "Rom"
        << "NUV Browse List - Main Text" << BrowseList::bookNames() << "Romans";
    QTest::newRow("Preacher of sermons") << 1 << 5 << "w"
                                         << "NUV Browse List - Preacher" << QStringList({"Moody", "Wesley"})
                                         << "Wesley";
    QTest::newRow("Series once for both letter cases, accented with its base letter")
        << 1 << 6 << "\u00E9g"
        << "NUV Browse List - Series" << QStringList({"Advent", "\u00C9glise St-Jean", "Zion"})
        << "\u00C9glise St-Jean";
    QTest::newRow("Number has no list") << 0 << 9 << "12"
                                        << "NUV - Browse List - Number" << QStringList() << "";
    QTest::newRow("Topic / Key Ideas has no list") << 1 << 1 << ""
                                                   << "NUV Browse List - Topic / Key Ideas" << QStringList() << "";
}

void TestBrowseList::dialogLists()
{
    QFETCH(int, tableType);
    QFETCH(int, position);
    QFETCH(QString, criterion);
    QFETCH(QString, caption);
    QFETCH(QStringList, items);
    QFETCH(QString, selected);

    m_tableType.setCurrentIndex(tableType);
    TDialogBrowseList dialog;
    dialog.setQuery(&m_query);
    dialog.setTableTypeList(&m_tableType);
    QLineEdit target(criterion);
    dialog.InitBrowseList(position, &target);

    QCOMPARE(dialog.windowTitle(), caption);
    QCOMPARE(listItems(dialog.listBoxItems()), items);
    QCOMPARE(selectedItem(dialog.listBoxItems()), selected);
    QCOMPARE(dialog.editItem()->text(), criterion);
    const BrowseSource source = BrowseList::sourceOf(*recordKindAt(tableType), position);
    if (!source.table.isEmpty())
        QCOMPARE(m_query.SQL().lines(), BrowseList::distinctValuesStatement(source.table, source.field));
}

void TestBrowseList::dialogClosing_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("criterion");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("clickRow");
    QTest::addColumn<QString>("closeBy");
    QTest::addColumn<QString>("expected");

    // Position 6 lists Grace, Love, Mercy; position 9 has no list.
    QTest::newRow("OK untouched on an empty criterion leaves it empty") << 6 << ""
                                                                        << "" << -1 << "ok"
                                                                        << "";
    QTest::newRow("typing lo selects Love") << 6 << ""
                                            << "lo" << -1 << "ok"
                                            << "Love";
    QTest::newRow("typing past the last item keeps the selection") << 6 << ""
                                                                   << "lzz" << -1 << "ok"
                                                                   << "Mercy";
    QTest::newRow("OK returns the selected item, not the typed text") << 6 << ""
                                                                      << "g" << -1 << "ok"
                                                                      << "Grace";
    QTest::newRow("click then OK") << 6 << "x"
                                   << "" << 1 << "ok"
                                   << "Love";
    QTest::newRow("click then Cancel keeps the criterion") << 6 << "Grace"
                                                           << "" << 2 << "cancel"
                                                           << "Grace";
    QTest::newRow("click then Escape keeps the criterion") << 6 << "Grace"
                                                           << "" << 2 << "escape"
                                                           << "Grace";
    QTest::newRow("close box returns the selected item") << 6 << ""
                                                         << "m" << -1 << "closebox"
                                                         << "Mercy";
    QTest::newRow("double click returns the item and closes") << 6 << ""
                                                              << "" << 1 << "doubleclick"
                                                              << "Love";
    QTest::newRow("empty list returns the typed value") << 9 << ""
                                                        << "1234" << -1 << "ok"
                                                        << "1234";
    QTest::newRow("criterion kept when nothing typed on an empty list") << 9 << "77"
                                                                        << "" << -1 << "ok"
                                                                        << "77";
}

void TestBrowseList::dialogClosing()
{
    QFETCH(int, position);
    QFETCH(QString, criterion);
    QFETCH(QString, typed);
    QFETCH(int, clickRow);
    QFETCH(QString, closeBy);
    QFETCH(QString, expected);

    ScriptedPrompts scripted;
    PromptsScope scope(scripted);
    m_tableType.setCurrentIndex(0);
    TDialogBrowseList dialog;
    dialog.setQuery(&m_query);
    dialog.setTableTypeList(&m_tableType);
    QLineEdit target(criterion);
    dialog.InitBrowseList(position, &target);

    bool closedItself = false;
    bool clickCopied = clickRow < 0;
    scripted.answerModal([&](QDialog *shown) {
        QListWidget *list = dialog.listBoxItems();
        if (!typed.isEmpty()) {
            dialog.editItem()->clear();
            QTest::keyClicks(dialog.editItem(), typed);
        }
        if (clickRow >= 0) {
            const QRect rect = list->visualItemRect(list->item(clickRow));
            if (closeBy == "doubleclick") {
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
                QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
                clickCopied = true;
                closedItself = !shown->isVisible();
                return shown->result();
            }
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
            clickCopied = dialog.editItem()->text() == list->item(clickRow)->text();
        }
        if (closeBy == "ok")
            QTest::mouseClick(dialog.okBtn(), Qt::LeftButton);
        else if (closeBy == "cancel")
            QTest::mouseClick(dialog.cancelBtn(), Qt::LeftButton);
        else if (closeBy == "escape")
            QTest::keyClick(dialog.editItem(), Qt::Key_Escape);
        else
            shown->close();
        closedItself = !shown->isVisible();
        return shown->result();
    });
    prompts().showModal(&dialog);

    QVERIFY(closedItself);
    QVERIFY(clickCopied);
    QCOMPARE(target.text(), expected);
    QVERIFY2(scripted.problems().isEmpty(), qPrintable(scripted.problems()));
}

void TestBrowseList::failedQueryShowsNoDialog()
{
    TDaoDatabase closed;
    TDaoTable query;
    query.setDatabase(&closed);
    m_tableType.setCurrentIndex(0);
    TDialogBrowseList dialog;
    dialog.setQuery(&query);
    dialog.setTableTypeList(&m_tableType);
    QLineEdit target("keep");
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, dialog.InitBrowseList(2, &target));
    QCOMPARE(target.text(), "keep");
}

NUV_TEST_MAIN(TestBrowseList)
#include "tst_browselist.moc"
