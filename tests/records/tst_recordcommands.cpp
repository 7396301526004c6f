#include "support/mainwindowhost.h"

#include "dbui/tdaodbgrid.h"
#include "dbui/tdatasource.h"
#include "dbui/tdbedit.h"
#include "dbui/tdbrichedit.h"
#include "records/mainmenushortcuts.h"
#include "records/recordcommands.h"
#include "records/recordediting.h"
#include "records/tdialogfind.h"
#include "store/deletedrecords.h"
#include "store/engine.h"
#include "support/namedchild.h"
#include "support/nuvtestmain.h"
#include "support/scriptedprompts.h"
#include "support/servertest.h"

#include <QAction>
#include <QClipboard>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>

using Button = TRecordToolBar::Button;
Q_DECLARE_METATYPE(RecordKind)

namespace {

const QByteArray richBody = "{\\rtf1\\ansi{\\fonttbl{\\f0\\froman Times New Roman;}}\\f0 A {\\b bold} cat\\par}";

TestCollection fixtureCollection()
{
    TestCollection c;
    c.addIllustration({{"Title", "One"}, {"MorvaneID", 555}, {"Illustration", "a cat and a cat"}});
    c.addIllustration({{"Title", "Two"}, {"MorvaneID", 556}, {"Illustration", QString::fromLatin1(richBody)}});
    c.addIllustration({{"Title", "Three"}, {"Illustration", "no match here"}});
    c.addSermon({{"Title", "Sermon one"}, {"SermonID", 10}, {"Morv-serm-ID", 77}, {"Sermon", "The cat sermon"}});
    c.addSermon({{"Title", "Sermon two"}, {"SermonID", 11}, {"Sermon", "Another cat"}});
    return c;
}

QString illustrationCount(const QString &path)
{
    return queryFile(path, "SELECT count(*) FROM Illustrations").value(0).value(0).toString();
}

// One result page: its toolbar, grid, title, ID and body controls bound to the kind's data source.
struct Page
{
    Page(RecordKind kind, TDaoTable &table, QWidget *parent)
        : widget(new QWidget(parent))
    {
        const bool ill = kind == RecordKind::Illustrations;
        source.setDataSet(&table);
        auto *layout = new QVBoxLayout(widget);
        toolBar = new TRecordToolBar(kind, widget);
        grid = new TDaoDBGrid(widget);
        grid->setObjectName(ill ? "DBGridResults1" : "DBGridResults2");
        grid->setDataSource(&source);
        title = new TDBEdit(widget);
        title->setObjectName(ill ? "DBEditIDTitle" : "DBEditSDTitle");
        title->setDataSource(&source);
        title->setDataField("Title");
        id = new TDBEdit(widget);
        id->setDataSource(&source);
        id->setDataField(RecordEditing::idField(kind));
        id->setReadOnly(true);
        body = new TDBRichEdit(widget);
        body->setObjectName(ill ? "DBMemoIllustration" : "DBMemoSermon");
        body->setDataSource(&source);
        body->setDataField(ill ? "Illustration" : "Sermon");
        for (QWidget *w : std::initializer_list<QWidget *> {toolBar, grid, title, id, body})
            layout->addWidget(w);
    }

    RecordCommands::KindParts parts(TDaoTable &table) const { return {&table, body, grid, title, toolBar}; }
    bool visible(Button b) const { return toolBar->action(b)->isVisible(); }
    bool enabled(Button b) const { return toolBar->action(b)->isEnabled(); }
    // The buttons shown, in order, by caption.
    QStringList shown() const
    {
        QStringList captions;
        for (int b = 0; b < TRecordToolBar::ButtonCount; ++b) {
            if (visible(Button(b)))
                captions.append(toolBar->action(Button(b))->text());
        }
        return captions;
    }

    TDataSource source;
    QWidget *widget;
    TRecordToolBar *toolBar;
    TDaoDBGrid *grid;
    TDBEdit *title;
    TDBEdit *id;
    TDBRichEdit *body;
};

const QStringList browseButtons {"New", "Delete", "First", "Prev", "Next", "Last", "Font", "Find", "Find Next"};
const QStringList editButtons {"Update", "Cancel"};

using Menu = RecordCommands::Menu;
struct MenuItemDef
{
    QAction *Menu::*field;
    const char *name;
    const char *caption;
    QKeySequence key;
};
const MenuItemDef editMenu[] = {
    {&Menu::MMENewRecord, "MMENewRecord", "New Record", QKeySequence(Qt::Key_Insert)},
    {&Menu::MMEDeleteRecord, "MMEDeleteRecord", "Delete Record...", QKeySequence(Qt::CTRL | Qt::Key_D)},
    {&Menu::MMEUpdateRecord, "MMEUpdateRecord", "Update Record", QKeySequence(Qt::CTRL | Qt::Key_U)},
    {&Menu::MMECancelUpdate, "MMECancelUpdate", "Cancel Update", QKeySequence(Qt::CTRL | Qt::Key_A)},
    {&Menu::MMEFirstRecord, "MMEFirstRecord", "First Record", QKeySequence(Qt::CTRL | Qt::Key_I)},
    {&Menu::MMENextRecord, "MMENextRecord", "Next Record", QKeySequence(Qt::CTRL | Qt::Key_N)},
    {&Menu::MMEPreviousRecord, "MMEPreviousRecord", "Previous Record", QKeySequence(Qt::CTRL | Qt::Key_P)},
    {&Menu::MMELastRecord, "MMELastRecord", "Last Record", QKeySequence(Qt::CTRL | Qt::Key_L)},
};

// The main window as far as the record commands reach: the Edit and Search menus, both result pages,
// the find dialog, with prompts answered by a script.
struct Fixture
{
    Fixture()
        : host(fixtureCollection())
        , illustrations(RecordKind::Illustrations, host.TableIllustrations, &window)
        , sermons(RecordKind::Sermons, host.TableSermons, &window)
    {
        QMenu *edit = window.menuBar()->addMenu("&Edit");
        for (const MenuItemDef &def : editMenu) {
            QAction *item = edit->addAction(def.caption);
            item->setObjectName(def.name);
            item->setShortcut(def.key);
            item->setEnabled(QByteArray(def.name) == "MMENewRecord");
            menuItems.*def.field = item;
        }
        QMenu *search = window.menuBar()->addMenu("&Search");
        menuItems.MMSFind = search->addAction("&Find", QKeySequence(Qt::CTRL | Qt::Key_F));
        menuItems.MMSFind->setObjectName("MMSFind");
        menuItems.MMSFindNext = search->addAction("Find Next", QKeySequence(Qt::Key_F3));
        menuItems.MMSFindNext->setObjectName("MMSFindNext");
        menuItems.MMSFindNext->setEnabled(false);

        auto *central = new QWidget(&window);
        auto *layout = new QHBoxLayout(central);
        layout->addWidget(illustrations.widget);
        layout->addWidget(sermons.widget);
        window.setCentralWidget(central);

        commands.setParts(RecordKind::Illustrations, illustrations.parts(host.TableIllustrations));
        commands.setParts(RecordKind::Sermons, sermons.parts(host.TableSermons));
        commands.setMenu(menuItems);
        shortcuts = std::make_unique<MainMenuShortcuts>(&window, edit->actions() + search->actions());
        host.enableRecordCommands = [this] { commands.EnableRecordCommands(); };
        // What the result pages do on every data change: the find follows the record.
        for (TDataSource *source : {&illustrations.source, &sermons.source}) {
            QObject::connect(source, &TDataSource::DataChange, &window, [this] {
                if (!find.findText().isEmpty())
                    find.BtnFindClick();
            });
        }
        window.resize(900, 600);
        window.show();
        QApplication::setActiveWindow(&window);
    }
    ~Fixture() { QGuiApplication::clipboard()->clear(); }

    QAction *menu(const char *name) const { return namedChild<QAction>(&window, QString::fromLatin1(name)); }
    QStringList enabledMenuItems() const
    {
        QStringList names;
        for (const MenuItemDef &def : editMenu) {
            if (menu(def.name)->isEnabled())
                names.append(def.name);
        }
        return names;
    }
    Page &page(RecordKind kind) { return kind == RecordKind::Illustrations ? illustrations : sermons; }
    void press(QWidget *focus, QKeyCombination key)
    {
        focus->setFocus();
        QTest::keyClick(focus, key.key(), key.keyboardModifiers());
    }
    QString problems() const { return scripted.problems(); }

    MainWindowHost host;
    QMainWindow window;
    Menu menuItems;
    Page illustrations;
    Page sermons;
    TDialogFind find;
    RecordCommands commands {host, host, host, &find};
    std::unique_ptr<MainMenuShortcuts> shortcuts;
    ScriptedPrompts &scripted {host.scripted};
};

const QStringList browseMenu {
    "MMENewRecord", "MMEDeleteRecord", "MMEFirstRecord", "MMENextRecord", "MMEPreviousRecord", "MMELastRecord"};
const QStringList editMenuItems {"MMENewRecord", "MMEDeleteRecord", "MMEUpdateRecord", "MMECancelUpdate",
    "MMEFirstRecord", "MMENextRecord", "MMEPreviousRecord", "MMELastRecord"};

} // namespace

class TestRecordCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void toolBars_data();
    void toolBars();
    void enableRecordCommandsFollowsTheKindShown();
    void newRecordThenUpdate_data();
    void newRecordThenUpdate();
    void updateWithoutBodyWritesNothing();
    void updateOfAnExistingRecord();
    void othersWritesReachTheErrorDisplay();
    void moveWhileEditing_data();
    void moveWhileEditing();
    void cancelDiscards();
    void deleteAsksAndDeletesTheCurrentRecord();
    void menuKeysWinInTheBody();
    void bodyPopupAndEditActions();
    void fontButton();
    void findFollowsTheRecord();
};

void TestRecordCommands::toolBars_data()
{
    QTest::addColumn<RecordKind>("kind");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("hints");
    QTest::newRow("illustrations") << RecordKind::Illustrations
                                   << QStringList {"ToolBtnNewIRecord", "ToolBtnDeleteIRecord", "ToolBtnUpdateIRecord",
                                          "ToolBtnCancelIUpdate", "ToolBtnFirstIRecord", "ToolBtnPreviousIRecord",
                                          "ToolBtnNextIRecord", "ToolBtnLastIRecord", "ToolBtnIFont", "ToolBtnIFind",
                                          "ToolBtnIFindNext"}
                                   << QStringList {"Add new illustration record", "", "", "", "View first record",
                                          "View previous record", "View next record", "View last record", "",
                                          "Find detail text", "Find next detail text"};
    QTest::newRow("sermons") << RecordKind::Sermons
                             << QStringList {"ToolBtnNewSRecord", "ToolBtnDeleteSRecord", "ToolBtnUpdateSRecord",
                                    "ToolBtnCancelSUpdate", "ToolBtnFirstSRecord", "ToolBtnPreviousSRecord",
                                    "ToolBtnNextSRecord", "ToolBtnLastSRecord", "ToolBtnSFont", "ToolBtnSFind",
                                    "ToolBtnSFindNext"}
                             << QStringList {"Add a new Sermon record", "Delete Sermon record", "Update Sermon record",
                                    "Cancel Sermon record update", "View first record", "View previous record",
                                    "View next record", "View last record", "Sermon Font", "Find Sermon text",
                                    "Find next sermon text"};
}

void TestRecordCommands::toolBars()
{
    QFETCH(RecordKind, kind);
    QFETCH(QStringList, names);
    QFETCH(QStringList, hints);
    Fixture f;
    const Page &page = f.page(kind);
    QCOMPARE(page.toolBar->objectName(), kind == RecordKind::Illustrations ? "ToolBarEditI" : "ToolBarEditS");
    const QStringList captions {
        "New", "Delete", "Update", "Cancel", "First", "Prev", "Next", "Last", "Font", "Find", "Find Next"};
    for (int b = 0; b < TRecordToolBar::ButtonCount; ++b) {
        const QAction *action = page.toolBar->actions().at(b);
        QCOMPARE(action, page.toolBar->action(Button(b)));
        QCOMPARE(action->objectName(), names.at(b));
        QCOMPARE(page.toolBar->findChild<QToolButton *>(names.at(b)), page.toolBar->button(Button(b)));
        QCOMPARE(action->text(), captions.at(b));
        QCOMPARE(page.toolBar->hasHint(Button(b)), !hints.at(b).isEmpty());
        if (!hints.at(b).isEmpty())
            QCOMPARE(page.toolBar->button(Button(b))->toolTip(), hints.at(b));
        QCOMPARE(page.toolBar->button(Button(b))->size(), QSize(52, 37));
        // As loaded: New enabled, Update and Cancel hidden, everything else disabled.
        QCOMPARE(action->isEnabled(), b == TRecordToolBar::New);
    }
    QCOMPARE(page.shown(), browseButtons);
}

void TestRecordCommands::enableRecordCommandsFollowsTheKindShown()
{
    Fixture f;
    f.host.search(RecordKind::Sermons);
    QCOMPARE(f.sermons.shown(), browseButtons);
    // Qt keeps hidden actions disabled; Update and Cancel are checked where they show.
    for (int b = 0; b < TRecordToolBar::ButtonCount; ++b) {
        if (b == TRecordToolBar::Update || b == TRecordToolBar::Cancel)
            continue;
        QVERIFY(f.sermons.enabled(Button(b)));
        QCOMPARE(f.illustrations.enabled(Button(b)), b == TRecordToolBar::New);
    }
    QCOMPARE(f.enabledMenuItems(), browseMenu);

    f.host.search(RecordKind::Illustrations);
    QCOMPARE(f.illustrations.shown(), browseButtons);
    QVERIFY(f.illustrations.enabled(TRecordToolBar::Last));
    QVERIFY(!f.sermons.enabled(TRecordToolBar::Delete));
    QVERIFY(f.sermons.enabled(TRecordToolBar::New));
    f.commands.SetRecordEditMode(true);
    QCOMPARE(f.illustrations.shown(), editButtons);
    QVERIFY(f.illustrations.enabled(TRecordToolBar::Update));
    QVERIFY(f.illustrations.enabled(TRecordToolBar::Cancel));
    QCOMPARE(f.sermons.shown(), browseButtons);
}

void TestRecordCommands::newRecordThenUpdate_data()
{
    QTest::addColumn<RecordKind>("kind");
    QTest::newRow("an illustration") << RecordKind::Illustrations;
    QTest::newRow("a sermon") << RecordKind::Sermons;
}

void TestRecordCommands::newRecordThenUpdate()
{
    QFETCH(RecordKind, kind);
    Fixture f;
    Page &page = f.page(kind);
    TDaoTable &table = f.host.table(kind);
    f.host.shown = kind;
    f.host.startId = 1000000;

    // Before any search New opens the empty result of the table shown and appends to it.
    page.toolBar->action(TRecordToolBar::New)->trigger();
    QCOMPARE(f.host.searches, QStringList {RecordEditing::emptyResultStatement(kind)});
    QCOMPARE(table.State(), TDataSetState::dsInsert);
    QCOMPARE(table.RecordCount(), 0);
    QCOMPARE(f.host.viewTypes, QList<int> {1});
    QCOMPARE(page.shown(), editButtons);
    QVERIFY(!page.grid->isEnabled());
    QCOMPARE(f.enabledMenuItems(), editMenuItems);
    QCOMPARE(f.window.focusWidget(), page.title);

    QTest::keyClicks(page.title, "Brand new");
    // Sermons.Type is required and has no control: the schema gives it no default of its own.
    if (kind == RecordKind::Sermons)
        table.FieldByName("Type").setAsInteger(1);
    page.body->setFocus();
    QTest::keyClicks(page.body, "A new body");
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    page.toolBar->action(TRecordToolBar::Update)->trigger();
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);
    QVERIFY2(f.problems().isEmpty(), qPrintable(f.problems()));
    QVERIFY2(f.scripted.texts().isEmpty(), qPrintable(f.scripted.texts().join(" | ")));

    QCOMPARE(table.State(), TDataSetState::dsBrowse);
    QCOMPARE(page.shown(), browseButtons);
    QVERIFY(page.grid->isEnabled());
    QCOMPARE(f.enabledMenuItems(), browseMenu);
    const bool ill = kind == RecordKind::Illustrations;
    const QList<QVariantList> rows = queryFile(f.host.path,
        ill ? "SELECT Number, MorvaneID, Title, Illustration, [Last Modified] FROM Illustrations WHERE Title = 'Brand "
              "new'"
            : "SELECT SermAuto, [Morv-serm-ID], Title, Sermon, Last_modified FROM Sermons WHERE Title = 'Brand new'");
    QCOMPARE(rows.size(), 1);
    const qint64 key = rows[0][0].toLongLong();
    QCOMPARE(rows[0][1].toLongLong(), 1000000 + key);
    // A body typed into a plain body stays plain text.
    QCOMPARE(rows[0][3].toString(), QStringLiteral("A new body"));
    if (ill) {
        const QDateTime stamp = QDateTime::fromString(rows[0][4].toString(), "yyyy-MM-dd HH:mm:ss");
        QVERIFY2(stamp >= before && stamp <= after, qPrintable(rows[0][4].toString()));
    } else {
        QVERIFY(rows[0][4].isNull());
    }
    // The ID field shows the new ID without moving.
    QCOMPARE(page.id->text(), QString::number(1000000 + key));
    QCOMPARE(table.RecordCount(), 1);
}

void TestRecordCommands::updateWithoutBodyWritesNothing()
{
    Fixture f;
    f.host.search(RecordKind::Illustrations);
    f.illustrations.toolBar->action(TRecordToolBar::New)->trigger();
    QTest::keyClicks(f.illustrations.title, "No body");
    f.illustrations.toolBar->action(TRecordToolBar::Update)->trigger();

    QCOMPARE(
        f.scripted.texts(), QStringList {"To update an illustration record, you must include illustration details."});
    QCOMPARE(f.scripted.records().first().kind, PromptKind::Message);
    QCOMPARE(illustrationCount(f.host.path), "3");
    QCOMPARE(f.host.TableIllustrations.State(), TDataSetState::dsInsert);
    QCOMPARE(f.illustrations.shown(), editButtons);

    // A move that posts meets the same check, and Update stays at hand.
    f.scripted.clear();
    f.menu("MMEFirstRecord")->trigger();
    QCOMPARE(
        f.scripted.texts(), QStringList {"To update an illustration record, you must include illustration details."});
    QCOMPARE(f.host.TableIllustrations.State(), TDataSetState::dsInsert);
    QCOMPARE(f.illustrations.shown(), editButtons);
    QCOMPARE(illustrationCount(f.host.path), "3");
}

void TestRecordCommands::updateOfAnExistingRecord()
{
    Fixture f;
    TDaoTable &table = f.host.TableIllustrations;
    table.SQL().Add("SELECT * FROM [Illustrations] WHERE [Title] Like :searchText1");
    table.Params().ParamByName("searchText1").setAsString("T*");
    table.Open();
    f.commands.EnableRecordCommands();
    QCOMPARE(table.RecordCount(), 2);
    table.moveToRow(0);
    QCOMPARE(table.FieldByName("Title").AsString(), "Two");
    f.host.startId = 2000000;

    QTest::keyClicks(f.illustrations.title, "!");
    QCOMPARE(f.illustrations.shown(), editButtons);
    f.menu("MMEUpdateRecord")->trigger();
    QVERIFY(f.scripted.records().isEmpty());

    const QList<QVariantList> rows
        = queryFile(f.host.path, "SELECT Number, MorvaneID, Title, Illustration FROM Illustrations WHERE Number = 2");
    QCOMPARE(rows[0][1].toLongLong(), 2000002);
    QCOMPARE(rows[0][2].toString(), "Two!");
    // The RTF body went back as RTF, formatting and all.
    QVERIFY(rows[0][3].toString().startsWith("{\\rtf"));
    QTextDocument stored;
    QVERIFY(loadBody(&stored, rows[0][3].toString()));
    QCOMPARE(stored.toPlainText(), "A bold cat");
    QCOMPARE(queryFile(f.host.path, "SELECT MorvaneID FROM Illustrations WHERE Number = 1")[0][0].toInt(), 555);

    // The search statement and its value are still the dataset's: sorting opens the search again.
    QCOMPARE(table.SQL().Text(), "SELECT * FROM [Illustrations] WHERE [Title] Like :searchText1");
    QCOMPARE(table.Params().ParamByName("searchText1").AsString(), "T*");
    QCOMPARE(table.currentRow(), 0);
    table.setSortedBy({"[Title] DESC"});
    table.Sort();
    QCOMPARE(table.RecordCount(), 2);
    QCOMPARE(table.FieldByName("Title").AsString(), "Two!");
}

void TestRecordCommands::othersWritesReachTheErrorDisplay()
{
    Fixture f;
    TDaoTable &table = f.host.TableIllustrations;
    f.host.search(RecordKind::Illustrations);
    table.moveToRow(1);
    QCOMPARE(table.FieldByName("Title").AsString(), "Two");
    QTest::keyClicks(f.illustrations.title, "!");
    EngineDatabase other;
    other.open(f.host.path);
    other.execute("UPDATE Illustrations SET Title = 'Elsewhere' WHERE Number = 2");

    f.menu("MMEUpdateRecord")->trigger();
    QCOMPARE(f.scripted.texts().size(), 1);
    QVERIFY(f.scripted.texts().first().startsWith("Write conflict: "));
    QCOMPARE(queryFile(f.host.path, "SELECT Title FROM Illustrations WHERE Number = 2")[0][0].toString(), "Elsewhere");
    QCOMPARE(f.illustrations.shown(), editButtons);
    f.menu("MMECancelUpdate")->trigger();

    other.execute("DELETE FROM Illustrations WHERE Number = 2");
    f.scripted.answerYes();
    f.illustrations.toolBar->action(TRecordToolBar::Delete)->trigger();
    QCOMPARE(f.scripted.texts().mid(1), QStringList({"Delete selected record ?", "Record is deleted."}));
    QCOMPARE(illustrationCount(f.host.path), "2");
}

void TestRecordCommands::moveWhileEditing_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("Yes saves and moves on") << true;
    QTest::newRow("No discards and stays") << false;
}

void TestRecordCommands::moveWhileEditing()
{
    QFETCH(bool, yes);
    Fixture f;
    f.host.search(RecordKind::Illustrations);
    TDaoTable &table = f.host.TableIllustrations;
    QTest::keyClicks(f.illustrations.title, " changed");
    QCOMPARE(f.illustrations.shown(), editButtons);

    if (yes)
        f.scripted.answerYes();
    else
        f.scripted.answerNo();
    // Ctrl+N is Next Record; the toolbar's Next is hidden while editing.
    f.press(f.illustrations.title, Qt::CTRL | Qt::Key_N);

    QCOMPARE(f.scripted.texts(), QStringList {"Illustration data record has been edited - perform database update ?"});
    QCOMPARE(f.scripted.records().first().icon, MessageIcon::Information);
    QCOMPARE(f.scripted.records().first().buttons, MessageButtons::YesNo);
    QVERIFY2(f.problems().isEmpty(), qPrintable(f.problems()));
    QCOMPARE(table.State(), TDataSetState::dsBrowse);
    QCOMPARE(f.illustrations.shown(), browseButtons);
    QCOMPARE(table.currentRow(), yes ? 1 : 0);
    const QList<QVariantList> row
        = queryFile(f.host.path, "SELECT Title, MorvaneID FROM Illustrations WHERE Number = 1");
    QCOMPARE(row[0][0].toString(), yes ? "One changed" : "One");
    // Saved through the question, not through Update: the collection ID stays.
    QCOMPARE(row[0][1].toInt(), 555);
    if (!yes)
        QCOMPARE(f.illustrations.title->text(), "One");
}

void TestRecordCommands::cancelDiscards()
{
    Fixture f;
    f.host.search(RecordKind::Illustrations);
    TDaoTable &table = f.host.TableIllustrations;
    table.moveToRow(1);
    f.illustrations.toolBar->action(TRecordToolBar::New)->trigger();
    QTest::keyClicks(f.illustrations.title, "Never saved");
    f.illustrations.toolBar->action(TRecordToolBar::Cancel)->trigger();
    QCOMPARE(table.State(), TDataSetState::dsBrowse);
    QCOMPARE(table.RecordCount(), 3);
    QCOMPARE(illustrationCount(f.host.path), "3");
    QCOMPARE(f.illustrations.shown(), browseButtons);
    QVERIFY(f.illustrations.grid->isEnabled());
    QCOMPARE(f.enabledMenuItems(), browseMenu);

    QTest::keyClicks(f.illustrations.title, "X");
    QCOMPARE(f.enabledMenuItems(), editMenuItems);
    f.menu("MMECancelUpdate")->trigger();
    QCOMPARE(f.illustrations.title->text(), table.FieldByName("Title").AsString());
    QCOMPARE(f.illustrations.shown(), browseButtons);
    QVERIFY(f.scripted.records().isEmpty());
}

void TestRecordCommands::deleteAsksAndDeletesTheCurrentRecord()
{
    Fixture f;
    // An empty result: no question, nothing happens.
    f.host.ExecuteSearch(RecordKind::Illustrations, RecordEditing::emptyResultStatement(RecordKind::Illustrations));
    f.menu("MMEDeleteRecord")->trigger();
    QVERIFY(f.scripted.records().isEmpty());

    f.host.search(RecordKind::Illustrations);
    TDaoTable &table = f.host.TableIllustrations;
    table.First();
    f.scripted.answerNo();
    f.illustrations.toolBar->action(TRecordToolBar::Delete)->trigger();
    QCOMPARE(f.scripted.texts(), QStringList {"Delete selected record ?"});
    QCOMPARE(f.scripted.records().first().icon, MessageIcon::Information);
    QCOMPARE(illustrationCount(f.host.path), "3");

    // The last record, reached with Last, can go too; exactly the current record goes.
    f.illustrations.grid->SelectAll();
    f.illustrations.toolBar->action(TRecordToolBar::Last)->trigger();
    f.scripted.answerYes();
    f.illustrations.toolBar->action(TRecordToolBar::Delete)->trigger();
    QVERIFY2(f.problems().isEmpty(), qPrintable(f.problems()));
    QCOMPARE(queryFile(f.host.path, "SELECT Title FROM Illustrations ORDER BY Number"),
        (QList<QVariantList> {{"One"}, {"Two"}}));
    QCOMPARE(table.RecordCount(), 2);
    // It went to the deleted records, the No before it did not.
    const QList<DeletedRecords::Entry> deleted = DeletedRecords::entries(f.host.db.engineDatabase());
    QCOMPARE(deleted.size(), 1);
    QCOMPARE(deleted[0].title, QStringLiteral("Three"));
    QCOMPARE(deleted[0].why, DeletedRecords::Why::Deleted);
}

void TestRecordCommands::menuKeysWinInTheBody()
{
    Fixture f;
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    f.host.search(RecordKind::Illustrations);
    TDaoTable &table = f.host.TableIllustrations;
    table.Last();
    TDBRichEdit *body = f.illustrations.body;

    // Ctrl+P is Previous Record, not Paste.
    QGuiApplication::clipboard()->setText("pasted");
    f.press(body, Qt::CTRL | Qt::Key_P);
    QCOMPARE(table.currentRow(), 1);
    QVERIFY(!body->toPlainText().contains("pasted"));

    // Ctrl+A is Cancel Update: disabled while browsing, so it does nothing, not even Select All.
    f.press(body, Qt::CTRL | Qt::Key_A);
    QVERIFY(!body->textCursor().hasSelection());

    body->moveCursor(QTextCursor::End);
    QTest::keyClicks(body, " more");
    QCOMPARE(f.illustrations.shown(), editButtons);
    f.press(body, Qt::CTRL | Qt::Key_A);
    QCOMPARE(table.State(), TDataSetState::dsBrowse);
    QCOMPARE(f.illustrations.shown(), browseButtons);
    QCOMPARE(body->toPlainText(), "A bold cat");
    QVERIFY(f.scripted.records().isEmpty());
}

void TestRecordCommands::bodyPopupAndEditActions()
{
    Fixture f;
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    f.host.search(RecordKind::Illustrations);
    TDBRichEdit *body = f.illustrations.body;
    QMenu *popup = f.commands.popupMenu(RecordKind::Illustrations);
    QCOMPARE(popup->objectName(), "PopupMenuIllustration");
    QStringList items;
    for (const QAction *item : popup->actions())
        items.append(
            item->isSeparator() ? "-" : item->objectName() + " " + item->text() + " " + item->shortcut().toString());
    QCOMPARE(items,
        (QStringList {"PMIllustrationUndo U&ndo Ctrl+Z", "-", "PMIllustrationCut C&ut Ctrl+X",
            "PMIllustrationCopy &Copy Ctrl+C", "PMIllustrationPaste &Paste Ctrl+P", "PMIllustrationDelete &Delete ",
            "-", "PMIllustrationSelectAll Select &All Ctrl+A"}));
    auto item = [popup](const char *name) { return namedChild<QAction>(popup, QString::fromLatin1(name)); };

    QGuiApplication::clipboard()->clear();
    f.commands.DBMemoIllustrationContextPopup();
    for (const char *name : {"PMIllustrationUndo", "PMIllustrationCut", "PMIllustrationCopy", "PMIllustrationDelete",
             "PMIllustrationPaste"})
        QVERIFY2(!item(name)->isEnabled(), name);

    // "a cat and a cat": select the second word.
    QTextCursor cursor(body->document());
    cursor.setPosition(2);
    cursor.setPosition(5, QTextCursor::KeepAnchor);
    body->setTextCursor(cursor);
    QGuiApplication::clipboard()->setText("clip");
    f.commands.DBMemoIllustrationContextPopup();
    for (const char *name : {"PMIllustrationCut", "PMIllustrationCopy", "PMIllustrationDelete", "PMIllustrationPaste"})
        QVERIFY2(item(name)->isEnabled(), name);

    item("PMIllustrationDelete")->trigger();
    QCOMPARE(body->toPlainText(), "a  and a cat");
    QCOMPARE(f.host.TableIllustrations.State(), TDataSetState::dsEdit);
    QCOMPARE(f.illustrations.shown(), editButtons);
    f.commands.DBMemoIllustrationContextPopup();
    QVERIFY(item("PMIllustrationUndo")->isEnabled());

    // The actions work on the body editor with the focus, never on another control.
    f.illustrations.title->setFocus();
    f.commands.ActionSelectAll->trigger();
    QVERIFY(!body->textCursor().hasSelection());
    QVERIFY(!f.illustrations.title->hasSelectedText());
    body->setFocus();
    item("PMIllustrationSelectAll")->trigger();
    QCOMPARE(body->textCursor().selectedText(), "a  and a cat");
    f.commands.ActionCopy->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), "a  and a cat");
    f.commands.ActionUndo->trigger();
    QCOMPARE(body->toPlainText(), "a cat and a cat");
}

void TestRecordCommands::fontButton()
{
    Fixture f;
    f.host.search(RecordKind::Illustrations);
    const QFont chosen("Liberation Serif", 14);
    f.scripted.answerFont(chosen);
    f.illustrations.toolBar->action(TRecordToolBar::Font)->trigger();
    QCOMPARE(f.host.font, chosen);

    f.scripted.cancelFont();
    f.illustrations.toolBar->action(TRecordToolBar::Font)->trigger();
    QCOMPARE(f.host.font, chosen);
    QVERIFY2(f.problems().isEmpty(), qPrintable(f.problems()));
}

void TestRecordCommands::findFollowsTheRecord()
{
    Fixture f;
    f.host.search(RecordKind::Sermons);
    f.host.search(RecordKind::Illustrations);
    QAction *findNext = f.menu("MMSFindNext");

    f.scripted.answerModal([](QDialog *d) {
        auto *dialog = static_cast<TDialogFind *>(d);
        dialog->EditFindText->setText("CAT");
        dialog->BtnFind->click();
        return dialog->result();
    });
    f.illustrations.toolBar->action(TRecordToolBar::Find)->trigger();
    auto selection = [](const QTextEdit *e) {
        return qMakePair(e->textCursor().selectionStart(), e->textCursor().selectedText());
    };
    QCOMPARE(selection(f.illustrations.body), qMakePair(2, QString("cat")));
    QVERIFY(findNext->isEnabled());

    // F3 and the toolbar's Find Next go on and wrap.
    f.press(f.illustrations.title, QKeyCombination(Qt::Key_F3));
    QCOMPARE(selection(f.illustrations.body), qMakePair(12, QString("cat")));
    f.illustrations.toolBar->action(TRecordToolBar::FindNext)->trigger();
    QCOMPARE(selection(f.illustrations.body), qMakePair(2, QString("cat")));

    // The next record's first match is selected, and the body takes the focus.
    f.illustrations.title->setFocus();
    f.illustrations.toolBar->action(TRecordToolBar::Next)->trigger();
    QCOMPARE(selection(f.illustrations.body), qMakePair(7, QString("cat")));
    QCOMPARE(f.window.focusWidget(), f.illustrations.body);

    // On the sermon page the sermon body is searched.
    f.host.shown = RecordKind::Sermons;
    f.commands.ToolBtnFindNextClick();
    QCOMPARE(selection(f.sermons.body), qMakePair(4, QString("cat")));
    QCOMPARE(selection(f.illustrations.body), qMakePair(7, QString("cat")));
    QVERIFY2(f.problems().isEmpty(), qPrintable(f.problems()));
}

NUV_TEST_MAIN(TestRecordCommands)
#include "tst_recordcommands.moc"
