#include "platform/qtprompts.h"
#include "support/scriptedprompts.h"

#include <QDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A dialog of our own: OK accepts, and its show handler counts how often it ran.
class ProbeDialog : public QDialog
{
public:
    ProbeDialog()
    {
        setObjectName(QStringLiteral("DialogProbe"));
        setWindowTitle(QStringLiteral("NUV - Probe"));
        auto *layout = new QVBoxLayout(this);
        okButton = new QPushButton(QStringLiteral("OK"), this);
        okButton->setObjectName(QStringLiteral("OKBtn"));
        layout->addWidget(okButton);
        connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    }

    QPushButton *okButton;
    int shown = 0;

protected:
    void showEvent(QShowEvent *event) override
    {
        ++shown;
        QDialog::showEvent(event);
    }
};

} // namespace

class TestPrompts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setApplicationTitle(QStringLiteral(" NUV")); }

    void recordsTextsAndAnswersInOrder()
    {
        ScriptedPrompts scripted;
        PromptsScope scope(scripted);
        scripted.answerYes();
        scripted.answerNo();
        scripted.answerOpenFile(QStringLiteral("/tmp/a.mdb"));
        scripted.answerSaveFile(QString());

        prompts().showMessage(QStringLiteral("Unable to copy data to clipboard - no selected records"));
        QVERIFY(prompts().askYesNo(MessageIcon::Warning, QStringLiteral("Warning: first\nDo you wish to continue ?")));
        prompts().showMessage(MessageIcon::Information, QStringLiteral("Unable to backup database"));
        QVERIFY(!prompts().askYesNo(MessageIcon::Information, QStringLiteral("Delete selected record ?")));
        const FileDialogRequest request(QStringLiteral("NUV - Open Database"),
            QStringLiteral("Access database (*.mdb)|*.mdb"), QStringLiteral("*.mdb"), QStringLiteral("/tmp"));
        QCOMPARE(prompts().getOpenFileName(request), QStringLiteral("/tmp/a.mdb"));
        QCOMPARE(prompts().getSaveFileName(FileDialogRequest(QStringLiteral("NUV - Backup Database"))), QString());
        prompts().showError(QStringLiteral("TDaoTable.ExecuteSQL: failed"));

        QCOMPARE(scripted.texts(),
            QStringList(
                {"Unable to copy data to clipboard - no selected records", "Warning: first\nDo you wish to continue ?",
                    "Unable to backup database", "Delete selected record ?", "TDaoTable.ExecuteSQL: failed"}));
        const QList<PromptRecord> &records = scripted.records();
        QCOMPARE(records.size(), 7);
        QCOMPARE(records[0].kind, PromptKind::Message);
        QCOMPARE(records[0].icon, MessageIcon::None);
        QCOMPARE(records[0].buttons, MessageButtons::Ok);
        QCOMPARE(records[0].caption, QStringLiteral(" NUV"));
        QCOMPARE(records[1].kind, PromptKind::Question);
        QCOMPARE(records[1].icon, MessageIcon::Warning);
        QCOMPARE(records[1].buttons, MessageButtons::YesNo);
        QCOMPARE(records[2].icon, MessageIcon::Information);
        QCOMPARE(records[4].kind, PromptKind::OpenFile);
        QCOMPARE(records[4].caption, QStringLiteral("NUV - Open Database"));
        QCOMPARE(records[4].file, request);
        QCOMPARE(records[5].kind, PromptKind::SaveFile);
        QCOMPARE(records[6].kind, PromptKind::Error);
        QCOMPARE(records[6].icon, MessageIcon::Error);
        QCOMPARE(records[6].caption, QStringLiteral(" NUV"));
        QVERIFY2(scripted.problems().isEmpty(), qPrintable(scripted.problems()));
    }

    void unscriptedAsksCancelAndAreReported()
    {
        ScriptedPrompts scripted;
        PromptsScope scope(scripted);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Unscripted question"));
        QVERIFY(!prompts().askYesNo(MessageIcon::Warning, QStringLiteral("Proceed ?")));

        scripted.answerOpenFile(QStringLiteral("/tmp/x.mdb"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^font dialog .* met a scripted answer for a open-file"));
        bool ok = true;
        const QFont initial(QStringLiteral("Liberation Sans"), 11);
        QCOMPARE(prompts().getFont(initial, &ok), initial);
        QVERIFY(!ok);

        QCOMPARE(scripted.records().size(), 2);
        QVERIFY(!scripted.records()[0].answered);
        QVERIFY(!scripted.records()[1].answered);
        const QString problems = scripted.problems();
        QVERIFY(problems.contains("Unscripted question \"Proceed ?\""));
        QVERIFY(problems.contains("1 scripted answer(s) left unused: open-file dialog"));
    }

    void fontAndPrinterAnswers()
    {
        ScriptedPrompts scripted;
        PromptsScope scope(scripted);
        const QFont chosen(QStringLiteral("Liberation Serif"), 14);
        scripted.answerFont(chosen);
        scripted.cancelFont();
        scripted.answerPrinterSetup(true);

        bool ok = false;
        QCOMPARE(prompts().getFont(QFont(), &ok), chosen);
        QVERIFY(ok);
        const QFont initial(QStringLiteral("Liberation Mono"), 9);
        QCOMPARE(prompts().getFont(initial, &ok), initial);
        QVERIFY(!ok);
        QPrinter printer;
        QVERIFY(prompts().printerSetup(printer));
        QVERIFY2(scripted.problems().isEmpty(), qPrintable(scripted.problems()));
    }

    void showModalActsInsideTheShownDialog()
    {
        ScriptedPrompts scripted;
        PromptsScope scope(scripted);
        ProbeDialog dialog;
        connect(
            dialog.okButton, &QPushButton::clicked, &dialog, [] { prompts().showMessage(QStringLiteral("inside")); });

        scripted.answerModal([](QDialog *d) {
            auto *ok = d->findChild<QPushButton *>(QStringLiteral("OKBtn"));
            QTest::mouseClick(ok, Qt::LeftButton);
            return d->result();
        });
        QCOMPARE(prompts().showModal(&dialog), int(QDialog::Accepted));
        QCOMPARE(dialog.shown, 1);
        QVERIFY(!dialog.isVisible());

        // A dialog the script leaves open is closed with the script's result, and runs again afresh.
        scripted.answerModal([](QDialog *d) {
            [&] { QVERIFY(d->isVisible()); }();
            return int(QDialog::Rejected);
        });
        QCOMPARE(prompts().showModal(&dialog), int(QDialog::Rejected));
        QCOMPARE(dialog.shown, 2);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));

        QCOMPARE(scripted.records().size(), 3);
        QCOMPARE(scripted.records()[0].kind, PromptKind::Modal);
        QCOMPARE(scripted.records()[0].caption, QStringLiteral("NUV - Probe"));
        QCOMPARE(scripted.records()[0].text, QStringLiteral("DialogProbe"));
        QCOMPARE(scripted.records()[1].text, QStringLiteral("inside"));
        QCOMPARE(scripted.records()[2].kind, PromptKind::Modal);
        QVERIFY2(scripted.problems().isEmpty(), qPrintable(scripted.problems()));
    }

    void unscriptedModalIsNotShown()
    {
        ScriptedPrompts scripted;
        PromptsScope scope(scripted);
        ProbeDialog dialog;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Unscripted modal dialog"));
        QCOMPARE(prompts().showModal(&dialog), int(QDialog::Rejected));
        QCOMPARE(dialog.shown, 0);
        QVERIFY(!scripted.problems().isEmpty());
    }

    void scopesRestoreThePreviousPrompts()
    {
        ScriptedPrompts outer;
        PromptsScope outerScope(outer);
        {
            ScriptedPrompts inner;
            PromptsScope innerScope(inner);
            prompts().showMessage(QStringLiteral("to inner"));
            QCOMPARE(inner.texts(), QStringList {"to inner"});
        }
        prompts().showMessage(QStringLiteral("to outer"));
        QCOMPARE(outer.texts(), QStringList {"to outer"});
    }

    void nameFilters_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("qt");
        QTest::newRow("database and all files") << "Access database (*.mdb)|*.mdb|All Files (*.*)|*.*"
                                                << "Access database (*.mdb) (*.mdb);;All Files (*.*) (*)";
        QTest::newRow("description without patterns") << "Rich Text|*.rtf"
                                                      << "Rich Text (*.rtf) (*.rtf)";
        QTest::newRow("several patterns") << "Pictures|*.jpg;*.gif"
                                          << "Pictures (*.jpg *.gif) (*.jpg *.gif)";
        QTest::newRow("no filter") << ""
                                   << "";
    }

    void nameFilters()
    {
        QFETCH(QString, stored);
        QFETCH(QString, qt);
        QCOMPARE(qtNameFilters(stored), qt);
    }

    void defaultSuffix_data()
    {
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("star dot") << "*.mdb"
                                  << "mdb";
        QTest::newRow("dot") << ".rtf"
                             << "rtf";
        QTest::newRow("bare") << "mdb"
                              << "mdb";
        QTest::newRow("none") << ""
                              << "";
    }

    void defaultSuffix()
    {
        QFETCH(QString, extension);
        QFETCH(QString, suffix);
        QCOMPARE(qtDefaultSuffix(extension), suffix);
    }
};

QTEST_MAIN(TestPrompts)
#include "tst_prompts.moc"
