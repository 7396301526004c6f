#include "records/findtext.h"
#include "records/tdialogfind.h"
#include "support/nuvtestmain.h"
#include "support/scriptedprompts.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace {

const QString cats = QStringLiteral("a cat and a cat");

QPair<int, int> selectionOf(const QTextEdit &editor)
{
    const QTextCursor c = editor.textCursor();
    return {c.selectionStart(), c.selectionEnd() - c.selectionStart()};
}

void select(QTextEdit &editor, int start, int length)
{
    QTextCursor c(editor.document());
    c.setPosition(start);
    c.setPosition(start + length, QTextCursor::KeepAnchor);
    editor.setTextCursor(c);
}

// A window with one body editor that the find dialog searches, and the Find Next menu item.
struct FindFixture
{
    FindFixture()
    {
        window.resize(400, 300);
        editor = new QTextEdit(&window);
        editor->setPlainText(cats);
        other = new QLineEdit(&window);
        other->move(0, 250);
        findNext = new QAction(QStringLiteral("Find Next"), &window);
        findNext->setEnabled(false);
        dialog.setTargetEditor([this] { return editor; });
        dialog.setFindNextAction(findNext);
        window.show();
        other->setFocus();
    }

    QWidget window;
    QTextEdit *editor;
    QLineEdit *other;
    QAction *findNext;
    TDialogFind dialog;
};

} // namespace

class TestFindText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void findStep_data();
    void findStep();
    void findTextRepeatsAndWraps();
    void aMissChangesNothing();
    void dialogFindTextKeepsTheText();
    void dialogCancelEmptiesTheText_data();
    void dialogCancelEmptiesTheText();
};

void TestFindText::findStep_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionLength");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("match");

    QTest::newRow("capitals find the first cat") << cats << 0 << 0 << "CAT" << 2;
    QTest::newRow("after the first match comes the second") << cats << 2 << 3 << "CAT" << 12;
    QTest::newRow("after the last match it wraps to the first") << cats << 12 << 3 << "cat" << 2;
    QTest::newRow("the only match selected is found again") << "one dog here" << 4 << 3 << "dog" << 4;
    QTest::newRow("a caret without a selection starts at the beginning") << cats << 9 << 0 << "cat" << 2;
    QTest::newRow("a selection other than a match starts after it") << cats << 0 << 4 << "cat" << 12;
    QTest::newRow("no match") << cats << 0 << 0 << "dog" << -1;
    QTest::newRow("no match with a selection") << cats << 2 << 3 << "dog" << -1;
    QTest::newRow("an empty text finds nothing") << cats << 0 << 0 << "" << -1;
    QTest::newRow("an empty body finds nothing") << "" << 0 << 0 << "cat" << -1;
    QTest::newRow("positions count the line breaks") << "first line\nsecond cat" << 0 << 0 << "Cat" << 18;
    QTest::newRow("part of a word matches") << "concatenate" << 0 << 0 << "cat" << 3;
}

void TestFindText::findStep()
{
    QFETCH(QString, body);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionLength);
    QFETCH(QString, text);
    QFETCH(int, match);

    QTextDocument doc;
    doc.setPlainText(body);
    QCOMPARE(findTextStep(&doc, selectionStart, selectionLength, text), match);
}

void TestFindText::findTextRepeatsAndWraps()
{
    FindFixture f;
    f.dialog.setFindText(QStringLiteral("CAT"));

    f.dialog.BtnFindClick();
    QCOMPARE(selectionOf(*f.editor), qMakePair(2, 3));
    QCOMPARE(f.window.focusWidget(), f.editor);
    QVERIFY(f.findNext->isEnabled());

    f.dialog.BtnFindClick();
    QCOMPARE(selectionOf(*f.editor), qMakePair(12, 3));
    f.dialog.BtnFindClick();
    QCOMPARE(selectionOf(*f.editor), qMakePair(2, 3));
    QCOMPARE(f.editor->toPlainText(), cats);
}

void TestFindText::aMissChangesNothing()
{
    FindFixture f;
    ScriptedPrompts scripted;
    PromptsScope scope(scripted);
    select(*f.editor, 6, 3);
    f.dialog.setFindText(QStringLiteral("dog"));

    f.dialog.BtnFindClick();
    QCOMPARE(selectionOf(*f.editor), qMakePair(6, 3));
    QCOMPARE(f.window.focusWidget(), f.other);
    QVERIFY(!f.findNext->isEnabled());
    QVERIFY(scripted.records().isEmpty());
}

void TestFindText::dialogFindTextKeepsTheText()
{
    FindFixture f;
    ScriptedPrompts scripted;
    PromptsScope scope(scripted);
    QCOMPARE(f.dialog.windowTitle(), QStringLiteral("Find"));
    QCOMPARE(f.dialog.size(), QSize(384, 72));

    scripted.answerModal([](QDialog *d) {
        auto *dialog = static_cast<TDialogFind *>(d);
        [&] { QCOMPARE(dialog->focusWidget(), dialog->EditFindText); }();
        dialog->EditFindText->setText(QStringLiteral("cat"));
        QTest::keyClick(dialog->EditFindText, Qt::Key_Return);
        return dialog->result();
    });
    QCOMPARE(prompts().showModal(&f.dialog), int(QDialog::Accepted));
    QCOMPARE(selectionOf(*f.editor), qMakePair(2, 3));
    QVERIFY(f.findNext->isEnabled());

    // Opened again, the dialog shows the text; Find Text continues after the match.
    scripted.answerModal([](QDialog *d) {
        auto *dialog = static_cast<TDialogFind *>(d);
        [&] { QCOMPARE(dialog->EditFindText->text(), QStringLiteral("cat")); }();
        dialog->BtnFind->click();
        return dialog->result();
    });
    QCOMPARE(prompts().showModal(&f.dialog), int(QDialog::Accepted));
    QCOMPARE(selectionOf(*f.editor), qMakePair(12, 3));
    QVERIFY2(scripted.problems().isEmpty(), qPrintable(scripted.problems()));
}

void TestFindText::dialogCancelEmptiesTheText_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("the Cancel button") << false;
    QTest::newRow("the Escape key") << true;
}

void TestFindText::dialogCancelEmptiesTheText()
{
    QFETCH(bool, escape);
    FindFixture f;
    ScriptedPrompts scripted;
    PromptsScope scope(scripted);
    f.dialog.setFindText(QStringLiteral("cat"));
    select(*f.editor, 12, 3);

    scripted.answerModal([escape](QDialog *d) {
        auto *dialog = static_cast<TDialogFind *>(d);
        if (escape)
            QTest::keyClick(dialog->EditFindText, Qt::Key_Escape);
        else
            dialog->BtnCancel->click();
        return dialog->result();
    });
    QCOMPARE(prompts().showModal(&f.dialog), int(QDialog::Rejected));
    QVERIFY(f.dialog.findText().isEmpty());
    QCOMPARE(selectionOf(*f.editor), qMakePair(12, 3));
    QCOMPARE(f.editor->toPlainText(), cats);
    QVERIFY(!f.findNext->isEnabled());
}

NUV_TEST_MAIN(TestFindText)
#include "tst_findtext.moc"
