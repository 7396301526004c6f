#include "dbuifixture.h"

#include "dbui/tdbedit.h"
#include "dbui/tdbmemo.h"
#include "dbui/tdbrichedit.h"
#include "platform/errordisplay.h"
#include "store/errors.h"
#include "support/nuvtestmain.h"
#include "support/scriptedprompts.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>
#include <QVBoxLayout>

class TestDbControls : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void editThenMovePostsThroughBeforePost();
    void refusedPostKeepsWhatWasTyped();
    void badTextIsRefusedAndKept();
    void readOnlyWhereAsked();
    void typingIntoAnEmptyResultInserts();
    void memoEditsPlainText();
    void richEditShowsAndWritesBodies();
    void dataSourceNotifies();
    void tabLeavesOrTypes_data();
    void tabLeavesOrTypes();

private:
    ScriptedPrompts m_prompts;
    PromptsScope m_scope {m_prompts};
};

void TestDbControls::editThenMovePostsThroughBeforePost()
{
    DbuiFixture f;
    TDBEdit edit;
    edit.setDataSource(&f.source);
    edit.setDataField(QStringLiteral("Title"));
    QStringList events;
    QString titleAtBeforePost;
    f.table.AfterEdit = [&](TDaoTable &) { events.append(QStringLiteral("AfterEdit")); };
    f.table.BeforePost = [&](TDaoTable &t) {
        events.append(QStringLiteral("BeforePost"));
        titleAtBeforePost = t.GetFieldValue(QStringLiteral("Title")).toString();
    };
    f.table.AfterPost = [&](TDaoTable &) { events.append(QStringLiteral("AfterPost")); };
    f.table.Open();
    QCOMPARE(edit.text(), QStringLiteral("Cherry"));
    QVERIFY(!edit.isReadOnly());

    QTest::keyClicks(&edit, QStringLiteral(" tree"));
    QCOMPARE(f.table.State(), TDataSetState::dsEdit);
    QCOMPARE(events, QStringList {"AfterEdit"});
    QCOMPARE(edit.text(), QStringLiteral("Cherry tree"));
    // Only the post writes the control's text into the field.
    QCOMPARE(f.table.GetFieldValue(QStringLiteral("Title")).toString(), QStringLiteral("Cherry"));

    f.table.Next();
    QCOMPARE(events, (QStringList {"AfterEdit", "BeforePost", "AfterPost"}));
    QCOMPARE(titleAtBeforePost, QStringLiteral("Cherry tree"));
    QCOMPARE(f.valueInFile(QStringLiteral("SELECT Title FROM Illustrations WHERE Number = 1")),
        QStringLiteral("Cherry tree"));
    QCOMPARE(edit.text(), QStringLiteral("apple"));
    QCOMPARE(f.table.State(), TDataSetState::dsBrowse);
}

void TestDbControls::refusedPostKeepsWhatWasTyped()
{
    DbuiFixture f;
    TDBEdit edit;
    edit.setDataSource(&f.source);
    edit.setDataField(QStringLiteral("Author"));
    f.table.BeforePost = [](TDaoTable &) { throw EAbort(); };
    f.table.Open();
    QTest::keyClicks(&edit, QStringLiteral("!"));
    QVERIFY_THROWS_EXCEPTION(EAbort, f.table.Next());
    QCOMPARE(f.table.currentRow(), 0);
    QCOMPARE(f.table.State(), TDataSetState::dsEdit);
    QCOMPARE(edit.text(), QStringLiteral("Author 1!"));
    f.table.Cancel();
    QCOMPARE(edit.text(), QStringLiteral("Author 1"));
}

void TestDbControls::badTextIsRefusedAndKept()
{
    DbuiFixture f;
    TDBEdit edit;
    edit.setDataSource(&f.source);
    edit.setDataField(QStringLiteral("Rating"));
    f.table.Open();
    edit.selectAll();
    QTest::keyClicks(&edit, QStringLiteral("lots"));
    try {
        f.table.Post();
        QFAIL("no error");
    } catch (const EDatabaseError &e) {
        QCOMPARE(e.message(), QStringLiteral("'lots' is not a valid integer value"));
    }
    QCOMPARE(f.table.State(), TDataSetState::dsEdit);
    QCOMPARE(edit.text(), QStringLiteral("lots"));
    edit.selectAll();
    QTest::keyClicks(&edit, QStringLiteral("8"));
    f.table.Post();
    QCOMPARE(f.valueInFile(QStringLiteral("SELECT Rating FROM Illustrations WHERE Number = 1")), QStringLiteral("8"));
}

void TestDbControls::readOnlyWhereAsked()
{
    DbuiFixture f;
    TDBEdit asked;
    asked.setReadOnly(true);
    asked.setDataSource(&f.source);
    asked.setDataField(QStringLiteral("Title"));
    TDBEdit key;
    key.setDataSource(&f.source);
    key.setDataField(QStringLiteral("Number"));
    QVERIFY(asked.isReadOnly());
    f.table.Open();
    QVERIFY(asked.isReadOnly());
    QVERIFY(key.isReadOnly());
    QCOMPARE(key.text(), QStringLiteral("1"));
    QTest::keyClicks(&asked, QStringLiteral("x"));
    QTest::keyClicks(&key, QStringLiteral("9"));
    QCOMPARE(f.table.State(), TDataSetState::dsBrowse);
    QCOMPARE(asked.text(), QStringLiteral("Cherry"));

    // A result read whole cannot be changed through its controls.
    TDBEdit title;
    title.setDataSource(&f.source);
    title.setDataField(QStringLiteral("Title"));
    f.table.Close();
    f.table.SQL().Add(QStringLiteral("SELECT DISTINCT [Title] FROM [Illustrations]"));
    f.table.Open();
    QVERIFY(title.isReadOnly());

    f.table.Close();
    QVERIFY(title.text().isEmpty());
}

void TestDbControls::typingIntoAnEmptyResultInserts()
{
    DbuiFixture f;
    TDBEdit edit;
    edit.setDataSource(&f.source);
    edit.setDataField(QStringLiteral("Title"));
    f.table.SQL().Add(QStringLiteral("SELECT * FROM [Illustrations] WHERE Number = -1"));
    f.table.Open();
    QTest::keyClicks(&edit, QStringLiteral("Fig"));
    QCOMPARE(f.table.State(), TDataSetState::dsInsert);
    QCOMPARE(edit.text(), QStringLiteral("Fig"));
    f.table.Post();
    QCOMPARE(f.table.RecordCount(), 1);
    QCOMPARE(f.valueInFile(QStringLiteral("SELECT Title FROM Illustrations WHERE Number = 6")), QStringLiteral("Fig"));
}

void TestDbControls::memoEditsPlainText()
{
    DbuiFixture f;
    TDBMemo memo;
    memo.setDataSource(&f.source);
    memo.setDataField(QStringLiteral("Illustration"));
    int edits = 0;
    f.table.AfterEdit = [&](TDaoTable &) { ++edits; };
    f.table.Open();
    QCOMPARE(memo.toPlainText(), QStringLiteral("Body 1\nsecond line"));
    f.table.Next();
    QCOMPARE(memo.toPlainText(), QStringLiteral("Body 2\nsecond line"));
    QCOMPARE(edits, 0);

    memo.moveCursor(QTextCursor::End);
    QTest::keyClicks(&memo, QStringLiteral("!"));
    QCOMPARE(edits, 1);
    f.table.Post();
    QCOMPARE(f.valueInFile(QStringLiteral("SELECT Illustration FROM Illustrations WHERE Number = 2")),
        QStringLiteral("Body 2\nsecond line!"));
}

void TestDbControls::richEditShowsAndWritesBodies()
{
    DbuiFixture f;
    f.db.engineDatabase().executeNative(
        QStringLiteral("UPDATE Illustrations SET Illustration = '{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Rich \\b "
                       "bold\\b0  text\\par}' "
                       "WHERE Number = 2"));
    TDBRichEdit body;
    body.setDataSource(&f.source);
    body.setDataField(QStringLiteral("Illustration"));
    QFont memoFont(QStringLiteral("Liberation Serif"), 15);
    body.setDefaultTextFont(memoFont);
    f.table.Open();
    QVERIFY(!body.isRichBody());
    QCOMPARE(body.toPlainText(), QStringLiteral("Body 1\nsecond line"));
    QCOMPARE(body.document()->defaultFont(), memoFont);

    f.table.Next();
    QVERIFY(body.isRichBody());
    QCOMPARE(body.toPlainText().trimmed(), QStringLiteral("Rich bold text"));

    // An edited rich body is written back as RTF, keeping its formatting.
    QTextCursor cursor(body.document());
    cursor.movePosition(QTextCursor::End);
    body.setTextCursor(cursor);
    QTest::keyClicks(&body, QStringLiteral(" more"));
    QCOMPARE(f.table.State(), TDataSetState::dsEdit);
    f.table.Post();
    const QString stored = f.valueInFile(QStringLiteral("SELECT Illustration FROM Illustrations WHERE Number = 2"));
    QVERIFY2(stored.startsWith(QStringLiteral("{\\rtf")), qPrintable(stored));
    QVERIFY(stored.contains(QStringLiteral("\\b")));
    QVERIFY(stored.contains(QStringLiteral("more")));

    // A plain body stays plain.
    f.table.Prior();
    body.moveCursor(QTextCursor::End);
    QTest::keyClicks(&body, QStringLiteral("."));
    f.table.Post();
    QCOMPARE(f.valueInFile(QStringLiteral("SELECT Illustration FROM Illustrations WHERE Number = 1")),
        QStringLiteral("Body 1\nsecond line."));
}

void TestDbControls::dataSourceNotifies()
{
    DbuiFixture f;
    QSignalSpy dataChange(&f.source, &TDataSource::DataChange);
    QSignalSpy stateChange(&f.source, &TDataSource::StateChange);
    f.table.Open();
    QVERIFY(dataChange.count() >= 1);
    QVERIFY(stateChange.count() >= 1);
    dataChange.clear();
    stateChange.clear();
    f.table.Next();
    QCOMPARE(dataChange.count(), 1);
    QCOMPARE(dataChange.at(0).at(0).toInt(), -1);
    QCOMPARE(stateChange.count(), 0);
    f.table.Edit();
    QCOMPARE(stateChange.count(), 1);
    dataChange.clear();
    f.table.SetFieldValue(QStringLiteral("Author"), QStringLiteral("Z"));
    QCOMPARE(dataChange.count(), 1);
    QCOMPARE(dataChange.at(0).at(0).toInt(), f.table.FieldByName(QStringLiteral("Author")).Index());
    f.source.setAutoEdit(false);
    f.table.Cancel();
    TDBEdit edit;
    edit.setDataSource(&f.source);
    edit.setDataField(QStringLiteral("Title"));
    QTest::keyClicks(&edit, QStringLiteral("x"));
    QCOMPARE(f.table.State(), TDataSetState::dsBrowse);
    QCOMPARE(edit.text(), QStringLiteral("apple"));
}

// A memo box passes Tab on like any field; the body takes Tab as text and leaves with Ctrl+Tab, so that the
// keyboard is never held in either.
void TestDbControls::tabLeavesOrTypes_data()
{
    QTest::addColumn<bool>("body");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<bool>("typed");
    QTest::newRow("memo, Tab") << false << int(Qt::NoModifier) << "after" << false;
    QTest::newRow("memo, Shift+Tab") << false << int(Qt::ShiftModifier) << "before" << false;
    QTest::newRow("memo, Ctrl+Tab") << false << int(Qt::ControlModifier) << "after" << false;
    QTest::newRow("body, Tab types a tab") << true << int(Qt::NoModifier) << "control" << true;
    QTest::newRow("body, Ctrl+Tab") << true << int(Qt::ControlModifier) << "after" << false;
    QTest::newRow("body, Ctrl+Shift+Tab") << true << int(Qt::ControlModifier | Qt::ShiftModifier) << "before" << false;
}

void TestDbControls::tabLeavesOrTypes()
{
    QFETCH(bool, body);
    QFETCH(int, modifiers);
    DbuiFixture f;
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *before = new QLineEdit(&window);
    before->setObjectName(QStringLiteral("before"));
    QWidget *control = nullptr;
    if (body) {
        auto *edit = new TDBRichEdit(&window);
        edit->setTabChangesFocus(false);
        edit->setDataSource(&f.source);
        edit->setDataField(QStringLiteral("Illustration"));
        control = edit;
    } else {
        auto *memo = new TDBMemo(&window);
        memo->setDataSource(&f.source);
        memo->setDataField(QStringLiteral("Topics"));
        control = memo;
    }
    control->setObjectName(QStringLiteral("control"));
    auto *after = new QLineEdit(&window);
    after->setObjectName(QStringLiteral("after"));
    layout->addWidget(before);
    layout->addWidget(control);
    layout->addWidget(after);
    f.table.Open();
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    control->setFocus();

    const auto mods = Qt::KeyboardModifiers(modifiers);
    QTest::keyClick(control, (mods & Qt::ShiftModifier) ? Qt::Key_Backtab : Qt::Key_Tab, mods);
    QTEST(QApplication::focusWidget()->objectName(), "focus");
    QTEST(f.table.State() == TDataSetState::dsEdit, "typed");
}

NUV_TEST_MAIN(TestDbControls)
#include "tst_dbcontrols.moc"
