#include "searchtesthost.h"

#include "dbui/tdaodbgrid.h"
#include "support/namedchild.h"
#include "support/nuvtestmain.h"
#include "support/scriptedprompts.h"
#include "support/testcollection.h"

#include <QComboBox>
#include <QCompleter>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// 17 illustrations about grace among 25; numbers are the keys 1 to 25.
QString writeFixture(const QTemporaryDir &dir)
{
    TestCollection collection;
    for (int i = 1; i <= 25; ++i) {
        const bool grace = i <= 17;
        collection.addIllustration({{"Title", QStringLiteral("Title %1").arg(i, 2, 10, QLatin1Char('0'))},
            {"Topics", grace ? "Grace; Mercy" : "Faith"}, {"Typist", i % 2 ? "Morvane" : "Qelmar"}, {"Rating", i % 6},
            {"Illustration", QStringLiteral("Body %1").arg(i)}});
    }
    collection.addSermon({{"Title", "Amazing grace"}, {"Preacher", "Wesley"}, {"Main Text", "Romans 5"}});
    collection.addSermon({{"Title", "Faith alone"}, {"Preacher", "Luther"}, {"Main Text", "Romans 1"}});
    return collection.write(dir);
}

void typeCriterion(SearchPage *page, int row, const QString &field, const QString &comparison, const QString &text)
{
    page->comboBoxSearchBy(row)->setCurrentText(field);
    page->comboBoxSearchType(row)->setCurrentText(comparison);
    page->editSearch(row)->setText(text);
}

} // namespace

class TestSearchPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void initialControls();
    void enterRunsTheSearch_data();
    void enterRunsTheSearch();
    void otherKeysAreTyped();
    void listsCompleteTypedText();
    void integerBinding_data();
    void integerBinding();
    void conversionErrorOpensNothing();
    void dateBinding_data();
    void dateBinding();
    void databaseErrorKeepsTheSearchPage();
    void bracketInFieldNameIsRefused();
    void pendingEditIsSettled_data();
    void pendingEditIsSettled();
    void tableTypeChangeRefillsTheLists();
    void executeSearchFollowsItsTableType();
    void browseButtonFollowsTheUsersField();
    void browseFillsTheCriterion();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedPrompts> m_prompts;
    std::unique_ptr<PromptsScope> m_scope;
    std::unique_ptr<SearchTestHost> m_host;
    QString m_path;
};

void TestSearchPage::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_path = writeFixture(*m_dir);
    m_prompts = std::make_unique<ScriptedPrompts>();
    m_scope = std::make_unique<PromptsScope>(*m_prompts);
    m_host = std::make_unique<SearchTestHost>(m_path);
    m_host->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_host.get()));
}

void TestSearchPage::cleanup()
{
    const QString problems = m_prompts->problems();
    m_host.reset();
    m_scope.reset();
    m_prompts.reset();
    m_dir.reset();
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

void TestSearchPage::initialControls()
{
    SearchPage *page = m_host->searchPage();
    QComboBox *type = page->comboBoxTableType();
    QCOMPARE(type->currentText(), "Illustrations");
    QCOMPARE(type->toolTip(), "Choose between searching illustration or sermon records");
    QCOMPARE(page->btnSearch()->text(), "Run Search");
    QCOMPARE(page->btnSearch()->toolTip(), "Run the current search and view the results");
    for (int row = 0; row < 4; ++row) {
        const QString n = QString::number(row + 1);
        QCOMPARE(namedChild<QGroupBox>(page, "GroupBox" + n)->title(), "Search Criteria " + n);
        QComboBox *searchBy = page->findChild<QComboBox *>("ComboBoxSearchBy" + n);
        QVERIFY(searchBy && searchBy->isEditable());
        QCOMPARE(searchBy->count(), 11);
        QCOMPARE(searchBy->currentText(), "Topics");
        QCOMPARE(searchBy->maxVisibleItems(), 10);
        QCOMPARE(searchBy->toolTip(), "Displays the list of fields in the database that can be searched");
        QComboBox *searchType = page->findChild<QComboBox *>("ComboBoxSearchType" + n);
        QCOMPARE(searchType->currentText(), "Like");
        QCOMPARE(searchType->count(), 5);
        QCOMPARE(searchType->itemText(4), "Less Than");
        QCOMPARE(searchType->toolTip(), "The type of search to perform");
        QLineEdit *edit = page->findChild<QLineEdit *>("EditSearch" + n);
        QVERIFY(edit && edit->text().isEmpty());
        QCOMPARE(edit->toolTip(), "Enter the text to search for in the database");
        QPushButton *browse = page->findChild<QPushButton *>("BtnSearch" + n + "Browse");
        QCOMPARE(browse->text(), "Browse...");
        QCOMPARE(browse->toolTip(), "Browse the database for records in the selected field");
        if (row > 0) {
            QComboBox *andOr = page->findChild<QComboBox *>("ComboBoxAndOr" + QString::number(row));
            QVERIFY(andOr && namedChild<QGroupBox>(page, "GroupBox" + n)->isAncestorOf(andOr));
            QCOMPARE(andOr->currentText(), "And");
            QCOMPARE(andOr->itemText(1), "Or");
        }
    }
    QCOMPARE(namedChild<QGroupBox>(page, "GroupBoxType")->title(), "Search Type");
    QVERIFY(!m_host->frame.pageControlSearch->isTabVisible(2));
}

void TestSearchPage::enterRunsTheSearch_data()
{
    QTest::addColumn<int>("row");
    for (int row = 0; row < 4; ++row)
        QTest::newRow(qPrintable(QStringLiteral("EditSearch%1").arg(row + 1))) << row;
}

void TestSearchPage::enterRunsTheSearch()
{
    QFETCH(int, row);
    SearchPage *page = m_host->searchPage();
    m_host->EditFindText.setText("mercy");
    typeCriterion(page, row, "Topics", "Like", "grace");

    QTest::keyClick(page->editSearch(row), Qt::Key_Return);

    QCOMPARE(m_host->frame.pageControlSearch->currentWidget(), m_host->frame.tabIllustrationResults);
    QVERIFY(m_host->toolButtons.toolBtnSearchResults->isChecked());
    QCOMPARE(m_host->statusText(1), "Results: 17");
    QCOMPARE(m_host->enabledKinds, QList<RecordKind>({RecordKind::Illustrations}));
    QVERIFY(m_host->EditFindText.text().isEmpty());
    QVERIFY(!QApplication::overrideCursor());
    for (int n = 1; n <= 4; ++n)
        QVERIFY(m_host->controller.pendingValue(n).isEmpty());
    QCOMPARE(m_host->TableIllustrations.Params().ParamByName(searchParameterName(row)).AsString(), "*grace*");

    TDaoDBGrid *grid = m_host->illustrationResults()->grid();
    QCOMPARE(grid->model()->rowCount(), 17);
    QCOMPARE(grid->model()->index(0, 1).data().toString(), "Title 01");
    QCOMPARE(grid->model()->index(16, 1).data().toString(), "Title 17");
    QCOMPARE(namedChild<QLineEdit>(m_host->illustrationResults(), "DBEditIDTitle")->text(), "Title 01");
    QVERIFY(m_prompts->records().isEmpty());
}

void TestSearchPage::otherKeysAreTyped()
{
    SearchPage *page = m_host->searchPage();
    QTest::keyClicks(page->editSearch(0), "gr");
    QCOMPARE(page->editSearch(0)->text(), "gr");
    QVERIFY(!m_host->TableIllustrations.Active());
    QCOMPARE(m_host->frame.pageControlSearch->currentWidget(), m_host->frame.tabSearch);
}

void TestSearchPage::listsCompleteTypedText()
{
    SearchPage *page = m_host->searchPage();
    const std::pair<QComboBox *, const char *> cases[] = {
        {page->comboBoxSearchBy(1), "title"},
        {page->comboBoxSearchType(2), "greater Than"},
    };
    for (const auto &[list, completed] : cases) {
        QVERIFY(!list->completer());
        list->lineEdit()->clear();
        list->setFocus();
        QVERIFY(list->completer());
        QTest::keyClicks(list->lineEdit(), QString::fromLatin1(completed).left(3));
        QCOMPARE(list->currentText(), QString::fromLatin1(completed));
    }
}

void TestSearchPage::integerBinding_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("comparison");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");
    QTest::addColumn<QVariant>("bound");

    QTest::newRow("Equals on Number binds an integer") << "Number"
                                                       << "Equals"
                                                       << "3" << 1 << QVariant(3);
    QTest::newRow("Greater Than on Rating") << "Rating"
                                            << "Greater Than"
                                            << "3" << 8 << QVariant(3);
    QTest::newRow("Less Than on Number") << "Number"
                                         << "Less Than"
                                         << "5" << 4 << QVariant(5);
    QTest::newRow("Like on Rating binds text") << "Rating"
                                               << "Like"
                                               << "5" << 4 << QVariant("*5*");
    QTest::newRow("Equals on Title binds text") << "Title"
                                                << "Equals"
                                                << "Title 07" << 1 << QVariant("Title 07");
}

void TestSearchPage::integerBinding()
{
    QFETCH(QString, field);
    QFETCH(QString, comparison);
    QFETCH(QString, text);
    QFETCH(int, count);
    QFETCH(QVariant, bound);

    SearchPage *page = m_host->searchPage();
    typeCriterion(page, 0, field, comparison, text);
    QTest::mouseClick(page->btnSearch(), Qt::LeftButton);

    QCOMPARE(m_host->statusText(1), QStringLiteral("Results: %1").arg(count));
    const QVariant value = m_host->TableIllustrations.Params().ParamByName("searchText1").Value();
    QCOMPARE(value, bound);
    QCOMPARE(value.typeId(), bound.typeId());
}

void TestSearchPage::dateBinding_data()
{
    QTest::addColumn<QString>("comparison");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");
    QTest::addColumn<QVariant>("bound");

    QTest::newRow("Equals a short date") << "Equals"
                                         << "3/18/2010" << 2 << QVariant(QDate(2010, 3, 18));
    QTest::newRow("Greater Than a short date") << "Greater Than"
                                               << "3/18/2010" << 1 << QVariant(QDate(2010, 3, 18));
    QTest::newRow("Less Than a short date") << "Less Than"
                                            << "3/19/2010" << 2 << QVariant(QDate(2010, 3, 19));
    QTest::newRow("no date: text") << "Equals"
                                   << "next Tuesday" << 0 << QVariant("next Tuesday");
    QTest::newRow("Like stays text") << "Like"
                                     << "2010" << 3 << QVariant("*2010*");
}

void TestSearchPage::dateBinding()
{
    QFETCH(QString, comparison);
    QFETCH(QString, text);
    QFETCH(int, count);
    QFETCH(QVariant, bound);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EngineDatabase &db = m_host->MainDatabase.engineDatabase();
    db.execute(QStringLiteral("UPDATE [Illustrations] SET [Entered] = #3/18/2010# WHERE [Number] <= 2"));
    db.execute(QStringLiteral("UPDATE [Illustrations] SET [Entered] = #3/20/2010 10:00# WHERE [Number] = 3"));

    SearchPage *page = m_host->searchPage();
    typeCriterion(page, 0, "Entered", comparison, text);
    QTest::mouseClick(page->btnSearch(), Qt::LeftButton);
    QLocale::setDefault(QLocale::c());

    QCOMPARE(m_host->statusText(1), QStringLiteral("Results: %1").arg(count));
    const QVariant value = m_host->TableIllustrations.Params().ParamByName("searchText1").Value();
    QCOMPARE(value, bound);
}

void TestSearchPage::conversionErrorOpensNothing()
{
    SearchPage *page = m_host->searchPage();
    // A result from before, so that a dataset left open would show.
    typeCriterion(page, 0, "Topics", "Like", "grace");
    QTest::keyClick(page->editSearch(0), Qt::Key_Return);
    m_host->controller.TabSearchClick();

    typeCriterion(page, 0, "Number", "Equals", "abc");
    typeCriterion(page, 1, "Title", "Like", "Title");
    QTest::keyClick(page->editSearch(1), Qt::Key_Return);

    QCOMPARE(m_prompts->texts(), QStringList({"'abc' is not a valid integer value"}));
    QCOMPARE(m_prompts->records().first().kind, PromptKind::Error);
    QVERIFY(!m_host->TableIllustrations.Active());
    QCOMPARE(m_host->illustrationResults()->grid()->model()->rowCount(), 0);
    QCOMPARE(m_host->frame.pageControlSearch->currentWidget(), m_host->frame.tabSearch);
    QCOMPARE(m_host->statusText(1), "Results: 17");
    QVERIFY(!QApplication::overrideCursor());
    for (int n = 1; n <= 4; ++n)
        QVERIFY(m_host->controller.pendingValue(n).isEmpty());
}

void TestSearchPage::databaseErrorKeepsTheSearchPage()
{
    SearchPage *page = m_host->searchPage();
    typeCriterion(page, 0, "No Such Column", "Like", "x");
    QTest::keyClick(page->editSearch(0), Qt::Key_Return);

    QCOMPARE(m_prompts->records().size(), 1);
    QCOMPARE(m_prompts->records().first().kind, PromptKind::Error);
    QVERIFY(m_prompts->records().first().text.contains("No Such Column"));
    QCOMPARE(m_host->frame.pageControlSearch->currentWidget(), m_host->frame.tabSearch);
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(m_host->enabledKinds.isEmpty());
    QVERIFY(m_host->controller.pendingValue(1).isEmpty());
}

void TestSearchPage::bracketInFieldNameIsRefused()
{
    SearchPage *page = m_host->searchPage();
    typeCriterion(page, 0, "Title] = [Title", "Like", "x");
    QTest::keyClick(page->editSearch(0), Qt::Key_Return);

    QCOMPARE(m_prompts->records().size(), 1);
    QCOMPARE(m_prompts->records().first().kind, PromptKind::Message);
    QCOMPARE(m_prompts->records().first().text,
        "The search field \"Title] = [Title\" of criterion 1 cannot be searched: a field name may not contain "
        "\"]\".");
    QVERIFY(!m_host->TableIllustrations.Active());
    QCOMPARE(page->editSearch(0)->text(), "x");
    QCOMPARE(page->comboBoxSearchBy(0)->currentText(), "Title] = [Title");
}

void TestSearchPage::pendingEditIsSettled_data()
{
    QTest::addColumn<bool>("post");
    QTest::newRow("Yes posts the edit") << true;
    QTest::newRow("No cancels the edit") << false;
}

void TestSearchPage::pendingEditIsSettled()
{
    QFETCH(bool, post);
    SearchPage *page = m_host->searchPage();
    QTest::mouseClick(page->btnSearch(), Qt::LeftButton);
    m_host->TableIllustrations.Edit();
    m_host->TableIllustrations.FieldByName("Title").setAsString("Edited");
    m_host->editing[0] = true;

    if (post)
        m_prompts->answerYes();
    else
        m_prompts->answerNo();
    QTest::mouseClick(page->btnSearch(), Qt::LeftButton);

    QCOMPARE(m_prompts->records().size(), 1);
    QCOMPARE(m_prompts->records().first().text, "Data record has been edited - perform database update ?");
    QCOMPARE(m_prompts->records().first().icon, MessageIcon::Information);
    QCOMPARE(m_prompts->records().first().buttons, MessageButtons::YesNo);
    const auto rows = queryFile(m_path, "SELECT Title FROM Illustrations WHERE Number = 1");
    QCOMPARE(rows.first().first().toString(), post ? "Edited" : "Title 01");
    QCOMPARE(m_host->statusText(1), "Results: 25");
}

void TestSearchPage::tableTypeChangeRefillsTheLists()
{
    SearchPage *page = m_host->searchPage();
    QTest::mouseClick(page->btnSearch(), Qt::LeftButton);
    QVERIFY(m_host->TableIllustrations.Active());
    page->editSearch(2)->setText("kept");
    page->comboBoxSearchType(2)->setCurrentText("Equals");
    m_host->editing[0] = true;
    m_prompts->answerNo();

    page->comboBoxTableType()->setCurrentIndex(1);

    QCOMPARE(m_prompts->texts(), QStringList({"Data record has been edited - perform database update ?"}));
    QVERIFY(!m_host->TableIllustrations.Active());
    QVERIFY(m_host->frame.pageControlSearch->isTabVisible(2));
    QVERIFY(!m_host->frame.pageControlSearch->isTabVisible(1));
    for (int row = 0; row < 4; ++row) {
        QCOMPARE(page->comboBoxSearchBy(row)->count(), 10);
        QCOMPARE(page->comboBoxSearchBy(row)->currentText(), "Main Text");
    }
    QCOMPARE(page->editSearch(2)->text(), "kept");
    QCOMPARE(page->comboBoxSearchType(2)->currentText(), "Equals");

    page->comboBoxTableType()->setCurrentIndex(0);
    QCOMPARE(page->comboBoxSearchBy(3)->currentText(), "Topics");
    QCOMPARE(page->comboBoxSearchBy(3)->count(), 11);
}

void TestSearchPage::executeSearchFollowsItsTableType()
{
    m_host->controller.ExecuteSearch(RecordKind::Sermons, QStringLiteral("SELECT * FROM [Sermons]"));

    SearchPage *page = m_host->searchPage();
    QCOMPARE(page->comboBoxTableType()->currentIndex(), 1);
    QCOMPARE(page->comboBoxSearchBy(0)->currentText(), "Main Text");
    QCOMPARE(m_host->frame.pageControlSearch->currentWidget(), m_host->frame.tabSermonResults);
    QCOMPARE(m_host->statusText(1), "Results: 2");
    QCOMPARE(m_host->enabledKinds, QList<RecordKind>({RecordKind::Sermons}));
    QCOMPARE(m_host->sermonResults()->grid()->model()->index(1, 1).data().toString(), "Faith alone");
}

void TestSearchPage::browseButtonFollowsTheUsersField()
{
    SearchPage *page = m_host->searchPage();
    QComboBox *searchBy = page->comboBoxSearchBy(1);
    searchBy->setFocus();
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(searchBy, Qt::Key_Down);
    QCOMPARE(searchBy->currentText(), "Illustration Body");
    QVERIFY(!page->browseButton(1)->isEnabled());
    QVERIFY(page->browseButton(0)->isEnabled());

    // Refilling the lists leaves the button as the user's choice set it.
    page->comboBoxTableType()->setCurrentIndex(1);
    QCOMPARE(searchBy->currentText(), "Main Text");
    QVERIFY(!page->browseButton(1)->isEnabled());

    QTest::keyClick(searchBy, Qt::Key_Up);
    QCOMPARE(searchBy->currentText(), "Topic / Key Ideas");
    QVERIFY(page->browseButton(1)->isEnabled());

    searchBy->lineEdit()->selectAll();
    QTest::keyClicks(searchBy->lineEdit(), "Sermon Body");
    QVERIFY(!page->browseButton(1)->isEnabled());
}

void TestSearchPage::browseFillsTheCriterion()
{
    SearchPage *page = m_host->searchPage();
    QComboBox *searchBy = page->comboBoxSearchBy(2);
    searchBy->setFocus();
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(searchBy, Qt::Key_Down);
    QCOMPARE(searchBy->currentText(), "Collection");
    page->editSearch(2)->setText("q");

    QString caption;
    QStringList items;
    m_prompts->answerModal([&](QDialog *dialog) {
        auto *browse = static_cast<TDialogBrowseList *>(dialog);
        caption = dialog->windowTitle();
        for (int i = 0; i < browse->listBoxItems()->count(); ++i)
            items << browse->listBoxItems()->item(i)->text();
        QTest::mouseClick(browse->okBtn(), Qt::LeftButton);
        return dialog->result();
    });
    QTest::mouseClick(page->browseButton(2), Qt::LeftButton);

    QCOMPARE(caption, "NUV - Browse List - Collection");
    QCOMPARE(items, QStringList({"Morvane", "Qelmar"}));
    QCOMPARE(page->editSearch(2)->text(), "Qelmar");
}

NUV_TEST_MAIN(TestSearchPage)
#include "tst_searchpage.moc"
