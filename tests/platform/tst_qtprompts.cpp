#include "platform/qtprompts.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

struct SeenBox
{
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    Qt::TextFormat format = Qt::AutoText;
    int textLines = 0;
};

// Once the box is up, notes what it shows and presses the button.
void pressWhenShown(QMessageBox::StandardButton press, SeenBox &seen)
{
    QTimer::singleShot(0, qApp, [press, &seen] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        const auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        const int lines = label ? label->height() / label->fontMetrics().lineSpacing() : 0;
        seen = {box->windowTitle(), box->text(), box->icon(), box->standardButtons(), box->textFormat(), lines};
        box->button(press)->click();
    });
}

} // namespace

class TestQtPrompts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setApplicationTitle(QStringLiteral(" NUV")); }

    void questions_data()
    {
        QTest::addColumn<int>("press");
        QTest::addColumn<bool>("proceeds");
        QTest::newRow("Yes proceeds") << int(QMessageBox::Yes) << true;
        QTest::newRow("No stops") << int(QMessageBox::No) << false;
    }

    void questions()
    {
        QFETCH(int, press);
        QFETCH(bool, proceeds);
        QtPrompts qt;
        SeenBox seen;
        pressWhenShown(QMessageBox::StandardButton(press), seen);
        const QString text = QStringLiteral("Delete folder '<b>Grace</b>' ?");
        QCOMPARE(qt.askYesNo(MessageIcon::Information, text), proceeds);
        QCOMPARE(seen.title, QStringLiteral(" NUV"));
        QCOMPARE(seen.text, text);
        QCOMPARE(seen.format, Qt::PlainText);
        QCOMPARE(seen.icon, QMessageBox::Information);
        QCOMPARE(seen.buttons, QMessageBox::Yes | QMessageBox::No);
    }

    // The longest one-line question of the program, which Qt would wrap before its "?".
    void oneLineTextsStayOnOneLine()
    {
        QtPrompts qt;
        SeenBox seen;
        pressWhenShown(QMessageBox::No, seen);
        const QString text = QStringLiteral("Illustration data record has been edited - perform database update ?");
        qt.askYesNo(MessageIcon::Information, text);
        QCOMPARE(seen.textLines, 1);
    }

    void messages_data()
    {
        QTest::addColumn<bool>("plain");
        QTest::addColumn<int>("icon");
        QTest::newRow("plain refusal") << true << int(QMessageBox::NoIcon);
        QTest::newRow("warning") << false << int(QMessageBox::Warning);
    }

    void messages()
    {
        QFETCH(bool, plain);
        QFETCH(int, icon);
        QtPrompts qt;
        SeenBox seen;
        pressWhenShown(QMessageBox::Ok, seen);
        if (plain)
            qt.showMessage(QStringLiteral("Unable to delete - No tree item selected"));
        else
            qt.showMessage(MessageIcon::Warning, QStringLiteral("Unable to delete - No tree item selected"));
        QCOMPARE(seen.title, QStringLiteral(" NUV"));
        QCOMPARE(seen.text, QStringLiteral("Unable to delete - No tree item selected"));
        QCOMPARE(int(seen.icon), icon);
        QCOMPARE(seen.buttons, QMessageBox::Ok);
    }

    void errorDisplay()
    {
        QtPrompts qt;
        SeenBox seen;
        pressWhenShown(QMessageBox::Ok, seen);
        qt.showError(QStringLiteral("TDaoDatabase.F_Set_Active: Database property is not defined!"));
        QCOMPARE(seen.text, QStringLiteral("TDaoDatabase.F_Set_Active: Database property is not defined!"));
        QCOMPARE(seen.icon, QMessageBox::Critical);
        QCOMPARE(seen.buttons, QMessageBox::Ok);
    }

    void showModalRunsTheDialogModally()
    {
        QtPrompts qt;
        QDialog dialog;
        bool wasModal = false;
        QTimer::singleShot(0, &dialog, [&] {
            wasModal = QApplication::activeModalWidget() == &dialog;
            dialog.done(7);
        });
        QCOMPARE(qt.showModal(&dialog), 7);
        QVERIFY(wasModal);
    }

    // With no printer installed there is still somewhere to print: a PDF file, which the set-up chooses.
    void printerSetupChoosesAPdfFile()
    {
        QtPrompts qt;
        QPrinter printer(QPrinter::HighResolution);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("chosen.pdf"));
        bool offered = false;
        QTimer::singleShot(0, qApp, [&] {
            auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            for (QComboBox *printers : dialog->findChildren<QComboBox *>()) {
                const int pdf = printers->findText(QStringLiteral("Print to File (PDF)"));
                if (pdf >= 0) {
                    printers->setCurrentIndex(pdf);
                    offered = true;
                }
            }
            if (auto *file = dialog->findChild<QLineEdit *>(QStringLiteral("filename")))
                file->setText(path);
            dialog->accept();
        });
        QVERIFY(qt.printerSetup(printer));
        QVERIFY(offered);
        QCOMPARE(printer.outputFormat(), QPrinter::PdfFormat);
        QCOMPARE(printer.outputFileName(), path);
    }

    // The painter sets the page; the preview offers no page set-up that it would undo, and shows the page
    // large enough to read.
    void printPreviewPaintsWithoutPageSetup()
    {
        QtPrompts qt;
        QPrinter printer(QPrinter::HighResolution);
        int painted = 0;
        QStringList shownActions;
        QSize size;
        QTimer::singleShot(0, qApp, [&] {
            auto *dialog = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            for (const QAction *action : dialog->findChildren<QAction *>()) {
                if (action->isVisible() && !action->text().isEmpty())
                    shownActions << action->text();
            }
            size = dialog->size();
            dialog->reject();
        });
        qt.printPreview(printer, [&](QPrinter *target) {
            QCOMPARE(target, &printer);
            ++painted;
        });
        QVERIFY(painted >= 1);
        QVERIFY2(shownActions.contains(QStringLiteral("Print")), qPrintable(shownActions.join(u',')));
        for (const char *hidden : {"Portrait", "Landscape", "Page setup"})
            QVERIFY2(!shownActions.contains(QLatin1String(hidden)), hidden);
        const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
        QVERIFY2(size.width() >= screen.width() * 0.8 && size.height() >= screen.height() * 0.8,
            qPrintable(QStringLiteral("%1x%2").arg(size.width()).arg(size.height())));
    }
};

QTEST_MAIN(TestQtPrompts)
#include "tst_qtprompts.moc"
