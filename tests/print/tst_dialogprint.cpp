// The print dialog in the program: the main window's print commands, the source check, preview and print
// of the result sets and the record clipboard to a PDF file, read back with poppler's tools.

#include "pdfreader.h"

#include "app/appwindows.h"
#include "app/tformmain.h"
#include "dbui/tdaodbgrid.h"
#include "print/tdialogprint.h"
#include "records/recordoutput.h"
#include "search/searchpage.h"
#include "store/tdaotable.h"
#include "support/appfixture.h"
#include "support/formmainparts.h"
#include "support/namedchild.h"
#include "support/nuvtestmain.h"
#include "support/testcollection.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextDocument>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// One hundred numbered lines.
QString longBody()
{
    QStringList lines;
    for (int i = 1; i <= 100; ++i)
        lines << QStringLiteral("Waiting line %1.").arg(i);
    return lines.join(QStringLiteral("\r\n"));
}

// Three illustrations about faith among five, one of them long; two sermons.
void writeCollection(const QTemporaryDir &dir)
{
    QDir(dir.path()).mkpath(QStringLiteral("Data"));
    TestCollection c;
    c.addIllustration({{u"Title"_s, u"Vigil"_s}, {u"Topics"_s, u"Patience"_s}, {u"Illustration"_s, longBody()}});
    c.addIllustration(
        {{u"Title"_s, u"Lighthouse"_s}, {u"Topics"_s, u"Faith, Duty"_s}, {u"Illustration"_s, u"A keeper's log."_s}});
    c.addIllustration({{u"Title"_s, u"Coat"_s}, {u"Topics"_s, u"Grace"_s}, {u"Illustration"_s, u"A coat."_s}});
    c.addIllustration(
        {{u"Title"_s, u"Map"_s}, {u"Topics"_s, u"Faith, Journey"_s}, {u"Illustration"_s, u"A worn map."_s}});
    c.addIllustration(
        {{u"Title"_s, u"Harvest"_s}, {u"Topics"_s, u"Faithfulness"_s}, {u"Illustration"_s, u"A late harvest."_s}});
    c.addSermon({{u"Title"_s, u"Bread"_s}, {u"KeyIdeas"_s, u"Hope"_s}, {u"Sermon"_s, u"Bread for the day."_s}});
    c.addSermon({{u"Title"_s, u"Anchor"_s}, {u"KeyIdeas"_s, u"Hope"_s}, {u"Sermon"_s, u"An anchor holds."_s}});
    c.write(dir, QStringLiteral("Data/vessa.mdb"));
}

const QString kSeparator = QString(52, u'_');

// The positions of the texts in order; fails when one is missing or out of order.
bool inOrder(const QString &text, const QStringList &parts)
{
    qsizetype from = 0;
    for (const QString &part : parts) {
        from = text.indexOf(part, from);
        if (from < 0)
            return false;
        from += part.size();
    }
    return true;
}

} // namespace

class TestDialogPrint : public QObject, AppTestFolder
{
    Q_OBJECT

private:
    SearchPage *page() const { return FormMain->searchPage(); }
    TDaoDBGrid *grid(const char *name) const { return formPart<TDaoDBGrid>(name); }

    void search(int tableType, const QString &text)
    {
        page()->comboBoxTableType()->setCurrentIndex(tableType);
        page()->editSearch(0)->setText(text);
        QTest::keyClick(page()->editSearch(0), Qt::Key_Return);
    }

    void tick(const char *gridName, int row)
    {
        QAbstractItemModel *model = grid(gridName)->model();
        QVERIFY(model->setData(model->index(row, 0), Qt::Checked, Qt::CheckStateRole));
    }

    // The kept printer writes to this PDF file from now on.
    QString printToFile(const QString &name)
    {
        const QString path = m_dir->filePath(name);
        DialogPrint->printer().setOutputFileName(path);
        return path;
    }

    // Opens the dialog from the File menu; act runs inside it while it is shown.
    void withDialog(const std::function<void(TDialogPrint &)> &act)
    {
        bool ran = false;
        m_scripted->answerModal([&](QDialog *dialog) {
            ran = true;
            [&] { QVERIFY(dialog->isVisible()); }();
            act(*DialogPrint);
            return dialog->result();
        });
        FormMain->commands().MMFPrint->trigger();
        QVERIFY(ran);
    }

    // The dialog's Print button, and whether the dialog closed after it.
    bool clickPrint(TDialogPrint &dialog)
    {
        dialog.OKBtn->click();
        return !dialog.isVisible() && dialog.result() == QDialog::Accepted;
    }

    // The Preview button with the preview window painting onto a PDF file.
    QString clickPreview(TDialogPrint &dialog, const QString &name)
    {
        const QString path = m_dir->filePath(name);
        m_scripted->answerPrintPreview([&](QPrinter &printer, const PreviewPainter &paint) {
            [&] { QCOMPARE(&printer, &dialog.printer()); }();
            QPrinter pdf(QPrinter::HighResolution);
            pdf.setOutputFileName(path);
            paint(&pdf);
        });
        dialog.BtnPrintPreview->click();
        return path;
    }

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void init()
    {
        openFolder();
        writeCollection(*m_dir);
        writeIni(QStringLiteral("[App]\nVersion=2.01\nDatabase=.\\Data\\vessa.mdb\n[View]\nShowSplashScreen=0\n"));
        createApplicationWindows(m_dir->path(), 0);
        FormMain->show();
        QVERIFY(QTest::qWaitForWindowExposed(FormMain));
    }

    void cleanup() { closeFolder(); }

    void dialogAsDesigned()
    {
        TDialogPrint &dialog = *DialogPrint;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("NUV - Print"));
        QCOMPARE(Report1, &dialog.report());
        QCOMPARE(dialog.BtnPrintSelected->text(), QStringLiteral("Print Selected Search Records"));
        QCOMPARE(dialog.BtnPrintAll->text(), QStringLiteral("Print All Search Records"));
        QCOMPARE(dialog.BtnPrintCopied->text(), QStringLiteral("Print Copied Records"));
        QCOMPARE(dialog.BtnPrintPreview->text(), QStringLiteral("Preview..."));
        QCOMPARE(dialog.BtnPrintSetup->text(), QStringLiteral("Print Setup..."));
        QCOMPARE(dialog.OKBtn->text(), QStringLiteral("Print"));
        QVERIFY(dialog.OKBtn->isDefault());
        QCOMPARE(dialog.CancelBtn->text(), QStringLiteral("Close"));
        QVERIFY(dialog.BtnPrintSelected->isChecked());
        QCOMPARE(FormMain->commands().MMFPrint->text(), QStringLiteral("&Print..."));
        QCOMPARE(FormMain->commands().MMFPrintSetup->text(), QStringLiteral("Print Setup..."));
        QCOMPARE(FormMain->commands().ToolBtnPrint->toolTip(), QStringLiteral("Print Results"));
    }

    // Enter presses the button that has the focus; Print, the default, only when no other button has it.
    void enterPressesTheFocusedButton_data()
    {
        QTest::addColumn<QString>("focused");
        QTest::addColumn<int>("asked");
        QTest::addColumn<bool>("staysOpen");
        QTest::newRow("Close") << u"CancelBtn"_s << int(PromptKind::Message) << false;
        QTest::newRow("Preview") << u"BtnPrintPreview"_s << int(PromptKind::Message) << true;
        QTest::newRow("Print Setup") << u"BtnPrintSetup"_s << int(PromptKind::PrinterSetup) << true;
        QTest::newRow("Print") << u"OKBtn"_s << int(PromptKind::Message) << false;
        QTest::newRow("a source: the default") << u"BtnPrintAll"_s << int(PromptKind::Message) << false;
    }

    void enterPressesTheFocusedButton()
    {
        QFETCH(QString, focused);
        QFETCH(int, asked);
        QFETCH(bool, staysOpen);
        bool open = false;
        withDialog([&](TDialogPrint &dialog) {
            dialog.BtnPrintSelected->setChecked(true);
            if (asked == int(PromptKind::PrinterSetup))
                m_scripted->answerPrinterSetup(false);
            auto *widget = dialog.findChild<QWidget *>(focused);
            QVERIFY(widget);
            widget->setFocus();
            QTest::keyClick(widget, Qt::Key_Return);
            open = dialog.isVisible();
        });
        QCOMPARE(open, staysOpen);
        // Nothing is ticked: Preview and Print refuse with their message, Close says nothing.
        if (focused == u"CancelBtn"_s) {
            QCOMPARE(m_scripted->records().size(), 1);
        } else {
            QCOMPARE(m_scripted->records().size(), 2);
            QCOMPARE(int(m_scripted->records().last().kind), asked);
        }
    }

    // Each opening starts on the chosen source, whatever had the focus when the dialog closed.
    void theFocusStartsOnTheChosenSource()
    {
        withDialog([](TDialogPrint &dialog) {
            dialog.BtnPrintAll->setChecked(true);
            dialog.BtnPrintSetup->setFocus();
            dialog.CancelBtn->click();
        });
        QWidget *first = nullptr;
        withDialog([&](TDialogPrint &dialog) {
            first = dialog.focusWidget();
            dialog.CancelBtn->click();
        });
        QCOMPARE(first, DialogPrint->BtnPrintAll);
    }

    // Every entry point opens the dialog or the printer set-up; the choice of source lasts for the run.
    void entryPointsAndTheChoiceKept()
    {
        m_scripted->answerModal([](QDialog *dialog) {
            DialogPrint->BtnPrintCopied->click();
            // Escape closes like the Close button.
            QTest::keyClick(dialog, Qt::Key_Escape);
            return QDialog::Rejected;
        });
        FormMain->commands().ToolBtnPrint->click();
        QVERIFY(!DialogPrint->isVisible());

        m_scripted->answerPrinterSetup(true);
        FormMain->commands().MMFPrintSetup->trigger();

        withDialog([this](TDialogPrint &dialog) {
            QVERIFY(dialog.BtnPrintCopied->isChecked());
            QVERIFY(!dialog.BtnPrintSelected->isChecked() && !dialog.BtnPrintAll->isChecked());
            m_scripted->answerPrinterSetup(false);
            dialog.BtnPrintSetup->click();
            QVERIFY(dialog.isVisible());
            dialog.CancelBtn->click();
            QVERIFY(!dialog.isVisible());
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
        });

        QList<PromptKind> kinds;
        for (const PromptRecord &record : m_scripted->records())
            kinds << record.kind;
        QCOMPARE(kinds,
            QList<PromptKind>(
                {PromptKind::Modal, PromptKind::PrinterSetup, PromptKind::Modal, PromptKind::PrinterSetup}));
        QCOMPARE(m_scripted->records().first().text, QStringLiteral("DialogPrint"));
    }

    void emptySourceRefusesAndPrintsNothing_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("preview");
        QTest::addColumn<QString>("message");
        const QString selected = QStringLiteral("Unable to print data - no selected records");
        const QString all = QStringLiteral("Unable to print data - no records");
        const QString copied = QStringLiteral("Unable to print data - no records copied to Clipboard");
        QTest::newRow("Selected, Preview") << "BtnPrintSelected" << true << selected;
        QTest::newRow("Selected, Print") << "BtnPrintSelected" << false << selected;
        QTest::newRow("All, Preview") << "BtnPrintAll" << true << all;
        QTest::newRow("All, Print") << "BtnPrintAll" << false << all;
        QTest::newRow("Copied, Preview") << "BtnPrintCopied" << true << copied;
        QTest::newRow("Copied, Print") << "BtnPrintCopied" << false << copied;
    }

    void emptySourceRefusesAndPrintsNothing()
    {
        QFETCH(QString, source);
        QFETCH(bool, preview);
        QFETCH(QString, message);
        const QString pdf = printToFile(QStringLiteral("refused.pdf"));
        withDialog([&](TDialogPrint &dialog) {
            namedChild<QRadioButton>(&dialog, source)->click();
            if (preview) {
                dialog.BtnPrintPreview->click();
                QVERIFY(dialog.isVisible());
                dialog.CancelBtn->click();
            } else {
                // After the message from Print the dialog closes all the same.
                QVERIFY(clickPrint(dialog));
            }
        });
        QCOMPARE(m_scripted->texts(), QStringList({message}));
        QCOMPARE(m_scripted->records().at(1).caption, applicationTitle());
        QVERIFY(!QFileInfo::exists(pdf));
    }

    // Results on the page but none ticked are still nothing to print for Selected.
    void selectedNeedsTickedRows()
    {
        search(0, QStringLiteral("faith"));
        QCOMPARE(statusPanelText(1), QStringLiteral("Results: 3"));
        withDialog([this](TDialogPrint &dialog) {
            dialog.BtnPrintPreview->click();
            QCOMPARE(m_scripted->texts(), QStringList({u"Unable to print data - no selected records"_s}));
            dialog.CancelBtn->click();
        });
    }

    void previewOfAllShowsEveryRecordTextUnderTheHeader()
    {
        search(0, QStringLiteral("faith"));
        QString pdf;
        withDialog([&](TDialogPrint &dialog) {
            dialog.BtnPrintAll->click();
            pdf = clickPreview(dialog, QStringLiteral("preview.pdf"));
            // The dialog stays open after Preview.
            QVERIFY(dialog.isVisible());
            dialog.CancelBtn->click();
        });
        QCOMPARE(m_scripted->texts(), QStringList());
        QCOMPARE(pdfPages(pdf), 1);
        const QString text = pdfText(pdf);
        const QString date = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
        QVERIFY2(text.contains(QRegularExpression(QStringLiteral("^\\s*NUV Report\\s+Print Date: %1\\s+Page: 1\\n")
                                                      .arg(QRegularExpression::escape(date)))),
            qPrintable(text));
        QVERIFY2(inOrder(text,
                     {u"VESSA ILLUSTRATION COLLECTION"_s, u"TITLE: Lighthouse"_s, u"A keeper's log."_s, kSeparator,
                         u"VESSA ILLUSTRATION COLLECTION"_s, u"TITLE: Map"_s, u"A worn map."_s, kSeparator,
                         u"VESSA ILLUSTRATION COLLECTION"_s, u"TITLE: Harvest"_s, u"A late harvest."_s, kSeparator}),
            qPrintable(text));
        QCOMPARE(text.count(kSeparator), 3);
        QCOMPARE(text.count(QStringLiteral("VESSA ILLUSTRATION COLLECTION")), 3);
        QVERIFY(text.mid(text.lastIndexOf(kSeparator) + kSeparator.size()).trimmed().isEmpty());
        // Printing All leaves the result set on its last record.
        QCOMPARE(
            formPart<TDaoTable>("TableIllustrations")->FieldByName(u"Title"_s).AsString(), QStringLiteral("Harvest"));
    }

    // In the order of the grid's selected-row list, which keeps its bookmarks by key whatever the order of
    // ticking.
    void printSelectedInTheGridsListOrder()
    {
        search(0, QStringLiteral("faith"));
        tick("DBGridResults1", 2);
        tick("DBGridResults1", 0);
        const QString pdf = printToFile(QStringLiteral("selected.pdf"));
        withDialog([this](TDialogPrint &dialog) { QVERIFY(clickPrint(dialog)); });
        QCOMPARE(m_scripted->texts(), QStringList());
        const QString text = pdfText(pdf);
        QVERIFY2(inOrder(text, {u"NUV Report"_s, u"TITLE: Lighthouse"_s, kSeparator, u"TITLE: Harvest"_s, kSeparator}),
            qPrintable(text));
        QVERIFY(!text.contains(QLatin1String("TITLE: Map")));
        // Printing Selected leaves the result set on the last selected row.
        QCOMPARE(
            formPart<TDaoTable>("TableIllustrations")->FieldByName(u"Title"_s).AsString(), QStringLiteral("Harvest"));
    }

    void printCopiedLeavesTheClipboard()
    {
        search(0, QStringLiteral("faith"));
        FormMain->commands().ToolBtnCopy->click();
        formPart<TDaoTable>("TableIllustrations")->Last();
        FormMain->commands().ToolBtnCopy->click();
        RecordOutput &output = FormMain->recordOutput();
        QCOMPARE(output.clipboardCount(), 2);
        const QString clipboard = output.richEditClipboard().toPlainText();

        const QString pdf = printToFile(QStringLiteral("copied.pdf"));
        withDialog([this](TDialogPrint &dialog) {
            dialog.BtnPrintCopied->click();
            QVERIFY(clickPrint(dialog));
        });
        QCOMPARE(m_scripted->texts(), QStringList());
        const QString text = pdfText(pdf);
        QVERIFY2(
            inOrder(text, {u"TITLE: Lighthouse"_s, kSeparator, u"TITLE: Harvest"_s, kSeparator}), qPrintable(text));
        QVERIFY(!text.contains(QLatin1String("TITLE: Map")));
        QCOMPARE(output.clipboardCount(), 2);
        QCOMPARE(output.richEditClipboard().toPlainText(), clipboard);
    }

    // A long body continues on the next page, which again carries the header with the next page number.
    void longRecordContinuesUnderTheNextPageHeader()
    {
        search(0, u"patience"_s);
        const QString pdf = printToFile(u"long.pdf"_s);
        withDialog([this](TDialogPrint &dialog) {
            dialog.BtnPrintAll->click();
            QVERIFY(clickPrint(dialog));
        });
        QCOMPARE(pdfPages(pdf), 2);
        const QString first = pdfText(pdf, 1);
        const QString second = pdfText(pdf, 2);
        QVERIFY2(first.contains(QRegularExpression(u"^\\s*NUV Report\\s+Print Date: \\S+\\s+Page: 1\\n"_s)),
            qPrintable(first.left(200)));
        QVERIFY2(second.contains(QRegularExpression(u"^\\s*NUV Report\\s+Print Date: \\S+\\s+Page: 2\\n"_s)),
            qPrintable(second.left(200)));
        QVERIFY(inOrder(first, {u"TITLE: Vigil"_s, u"Waiting line 1."_s}));
        QVERIFY2(inOrder(second, {u"Waiting line 100."_s, kSeparator}), qPrintable(second));
        QCOMPARE(pdfText(pdf).count(u"Waiting line"_s), 100);
    }

    // Every preview and print renders the result set as it is at that moment.
    void eachPreparationRendersTheResultsAfresh()
    {
        search(0, QStringLiteral("faith"));
        QString preview;
        withDialog([&](TDialogPrint &dialog) {
            dialog.BtnPrintAll->click();
            preview = clickPreview(dialog, QStringLiteral("before.pdf"));
            dialog.CancelBtn->click();
        });
        search(0, QStringLiteral("grace"));
        const QString pdf = printToFile(QStringLiteral("after.pdf"));
        withDialog([this](TDialogPrint &dialog) { QVERIFY(clickPrint(dialog)); });
        QCOMPARE(pdfText(preview).count(kSeparator), 3);
        const QString text = pdfText(pdf);
        QCOMPARE(text.count(kSeparator), 1);
        QVERIFY(text.contains(QLatin1String("TITLE: Coat")));
    }

    // With the search page in front, the result page shown last is the one printed.
    void searchPageInFrontPrintsTheResultsShownLast()
    {
        search(0, QStringLiteral("faith"));
        page()->comboBoxTableType()->setCurrentIndex(1);
        page()->comboBoxSearchBy(0)->setCurrentIndex(page()->comboBoxSearchBy(0)->findText(u"Topic / Key Ideas"_s));
        search(1, QStringLiteral("hope"));
        QCOMPARE(statusPanelText(1), QStringLiteral("Results: 2"));
        FormMain->commands().MMSSearch->trigger();
        QCOMPARE(formPart<QTabWidget>("PageControlSearch")->currentWidget(), formPart<QWidget>("TabSearch"));
        const QString pdf = printToFile(QStringLiteral("sermons.pdf"));
        withDialog([this](TDialogPrint &dialog) {
            dialog.BtnPrintAll->click();
            QVERIFY(clickPrint(dialog));
        });
        const QString text = pdfText(pdf);
        QVERIFY2(inOrder(text,
                     {u"VESSA SERMON COLLECTION"_s, u"Title: Bread"_s, kSeparator, u"VESSA SERMON COLLECTION"_s,
                         u"Title: Anchor"_s, kSeparator}),
            qPrintable(text));
        QVERIFY(!text.contains(QLatin1String("ILLUSTRATION")));
    }

    // The set-up from the File menu and from the dialog works on the one printer that Print then prints on.
    void printerSetupChoosesWherePrintWrites_data()
    {
        QTest::addColumn<bool>("fromMenu");
        QTest::newRow("File menu Print Setup") << true;
        QTest::newRow("the dialog's Print Setup") << false;
    }

    void printerSetupChoosesWherePrintWrites()
    {
        QFETCH(bool, fromMenu);
        search(0, QStringLiteral("faith"));
        const QString path = m_dir->filePath(QStringLiteral("chosen.pdf"));
        if (fromMenu) {
            m_scripted->answerPrinterSetupToFile(path);
            FormMain->commands().MMFPrintSetup->trigger();
        }
        withDialog([&](TDialogPrint &dialog) {
            dialog.BtnPrintAll->click();
            if (!fromMenu) {
                m_scripted->answerPrinterSetupToFile(path);
                dialog.BtnPrintSetup->click();
            }
            QVERIFY(clickPrint(dialog));
        });
        QVERIFY2(m_scripted->problems().isEmpty(), qPrintable(m_scripted->problems()));
        QCOMPARE(m_scripted->texts(), QStringList());
        QCOMPARE(pdfText(path).count(kSeparator), 3);
    }

    // Nowhere to print yet (no printer, no file): Print offers the printer set-up first; cancelling it
    // prints nothing and still closes the dialog.
    void printWithoutDestinationAsksForOne()
    {
        search(0, QStringLiteral("faith"));
        QPrinter &printer = DialogPrint->printer();
        if (!printer.outputFileName().isEmpty() || printer.outputFormat() == QPrinter::NativeFormat)
            QSKIP("this machine has a printer installed");
        withDialog([this](TDialogPrint &dialog) {
            dialog.BtnPrintAll->click();
            m_scripted->answerPrinterSetup(false);
            QVERIFY(clickPrint(dialog));
        });
        QCOMPARE(m_scripted->records().last().kind, PromptKind::PrinterSetup);
        QCOMPARE(m_scripted->texts(), QStringList());
    }

    // A file that cannot be written is reported; the dialog closes.
    void printerErrorIsShown()
    {
        search(0, QStringLiteral("faith"));
        printToFile(QStringLiteral("no/such/folder/report.pdf"));
        QTest::ignoreMessage(QtWarningMsg, "QPainter::begin(): Returned false");
        withDialog([this](TDialogPrint &dialog) {
            dialog.BtnPrintAll->click();
            QVERIFY(clickPrint(dialog));
        });
        QCOMPARE(m_scripted->records().last().kind, PromptKind::Error);
        QVERIFY(m_scripted->texts().last().startsWith(QLatin1String("Unable to print to \"")));
    }
};

NUV_TEST_MAIN(TestDialogPrint)
#include "tst_dialogprint.moc"
