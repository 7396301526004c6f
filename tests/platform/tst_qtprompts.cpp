#include "platform/previewwindow.h"
#include "platform/qtprompts.h"
#include "support/keyboardwalk.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

namespace {

struct SeenBox
{
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    Qt::TextFormat format = Qt::AutoText;
    int textLines = 0;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    QString accessibleName;
    QString iconName;
    // Every line of the label shown whole, and the box within the screen.
    bool linesWhole = false;
    bool onScreen = false;
};

// A preview of `count` blank pages.
PreviewPages pagesOf(int count)
{
    PreviewPages pages;
    pages.count = [count] { return count; };
    pages.paint = [](QPainter &, int) {};
    return pages;
}

// Once the box is up, notes what it shows and presses the button.
void pressWhenShown(QMessageBox::StandardButton press, SeenBox &seen)
{
    QTimer::singleShot(0, qApp, [press, &seen] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        const auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        const int lines = label ? label->height() / label->fontMetrics().lineSpacing() : 0;
        seen = SeenBox();
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        seen.buttons = box->standardButtons();
        seen.format = box->textFormat();
        seen.textLines = lines;
        seen.defaultButton = box->defaultButton() ? box->standardButton(box->defaultButton()) : QMessageBox::NoButton;
        seen.accessibleName = box->accessibleName();
        if (const auto *icon = box->findChild<QLabel *>(QStringLiteral("qt_msgboxex_icon_label")))
            seen.iconName = icon->accessibleName();
        if (label) {
            int widest = 0;
            for (const QString &line : box->text().split(QLatin1Char('\n')))
                widest = std::max(widest, label->fontMetrics().horizontalAdvance(line));
            seen.linesWhole = widest <= label->contentsRect().width();
        }
        seen.onScreen = box->screen()->availableGeometry().contains(box->frameGeometry());
        box->button(press)->click();
    });
}

} // namespace

class TestQtPrompts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The file dialog keeps its column widths and places in the user's Qt settings; the tests start
        // from none and leave the user's alone.
        QStandardPaths::setTestModeEnabled(true);
        QFile::remove(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
            + QStringLiteral("/QtProject.conf"));
        setApplicationTitle(QStringLiteral(" NUV"));
    }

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

    // The program's longest question, and a warning whose first line is wider than Qt's wrap width.
    void linesAreNotWrapped_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("lines");
        QTest::newRow("one line") << QStringLiteral(
            "Illustration data record has been edited - perform database update ?")
                                  << 1;
        QTest::newRow("two lines") << QStringLiteral("Warning: Please be aware that updating the topics is very "
                                                     "time intensive\n and can take several minutes!")
                                   << 2;
    }

    void linesAreNotWrapped()
    {
        QFETCH(QString, text);
        QFETCH(int, lines);
        QtPrompts qt;
        SeenBox seen;
        pressWhenShown(QMessageBox::No, seen);
        qt.askYesNo(MessageIcon::Warning, text);
        QCOMPARE(seen.textLines, lines);
    }

    // A line wider than the box can be on the screen is broken where it can be read on; nothing is cut.
    void longLinesAreBrokenNotCut_data()
    {
        QTest::addColumn<QString>("text");
        QString folder;
        for (int i = 0; i < 30; ++i)
            folder += QStringLiteral("/sermon-illustrations-%1").arg(i);
        QTest::newRow("a long path") << QStringLiteral("Cannot open '%1/vessa.mdb': the file is damaged.").arg(folder);
        QTest::newRow("a long sentence") << QStringLiteral(
            "The settings file '/home/pastor/.config/NUV/NUV.INI' is damaged: it holds 1 zero bytes, which are left "
            "out. NUV uses what it could read and keeps the damaged file as '/home/pastor/.config/NUV/NUV.INI.bad'.");
        QTest::newRow("one word without a break") << QString(400, QLatin1Char('x'));
    }

    void longLinesAreBrokenNotCut()
    {
        QFETCH(QString, text);
        QtPrompts qt;
        SeenBox seen;
        pressWhenShown(QMessageBox::Ok, seen);
        qt.showMessage(MessageIcon::Warning, text);
        QVERIFY(seen.linesWhole);
        QVERIFY(seen.onScreen);
        QVERIFY(seen.textLines > 1);
        QCOMPARE(QString(seen.text).remove(QLatin1Char('\n')), text);
    }

    // A question whose Yes destroys data is answered No by Enter; what a screen reader reads of the box.
    void destructiveQuestionDefaultsToNo()
    {
        QtPrompts qt;
        SeenBox seen;
        pressWhenShown(QMessageBox::No, seen);
        QVERIFY(!qt.askYesNo(MessageIcon::Warning, QStringLiteral("Empty?"), QuestionDefault::No));
        QCOMPARE(seen.defaultButton, QMessageBox::No);
        QCOMPARE(seen.accessibleName, QStringLiteral("NUV"));
        QCOMPARE(seen.iconName, QStringLiteral("Warning"));
        pressWhenShown(QMessageBox::Yes, seen);
        QVERIFY(qt.askYesNo(MessageIcon::Confirmation, QStringLiteral("Go on?")));
        QCOMPARE(seen.defaultButton, QMessageBox::Yes);
        QCOMPARE(seen.iconName, QStringLiteral("Question"));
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

    // A name typed without extension gets the extension of the type chosen, and the caller learns the type.
    void saveDialogFollowsTheChosenType_data()
    {
        QTest::addColumn<bool>("typed");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("first type, name set") << false << 0 << QStringLiteral("records.rtf");
        QTest::newRow("second type, name set") << false << 1 << QStringLiteral("records.mdb");
        QTest::newRow("first type, name typed") << true << 0 << QStringLiteral("records.rtf");
        QTest::newRow("second type, name typed") << true << 1 << QStringLiteral("records.mdb");
    }

    void saveDialogFollowsTheChosenType()
    {
        QFETCH(bool, typed);
        QFETCH(int, type);
        QFETCH(QString, fileName);
        QTemporaryDir dir;
        QtPrompts qt;
        QString title;
        bool typedIn = false;
        QTimer::singleShot(0, qApp, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            title = dialog->windowTitle();
            auto *types = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            if (typed && types && name) {
                // As a person picks the type and types the name.
                typedIn = true;
                types->setCurrentIndex(type);
                QTest::keyClicks(name, QStringLiteral("records"));
                QTest::keyClick(name, Qt::Key_Return);
                return;
            }
            dialog->selectNameFilter(dialog->nameFilters().at(type));
            dialog->selectFile(QStringLiteral("records"));
            static_cast<QDialog *>(dialog)->accept();
        });
        int chosen = -1;
        const QString path = qt.getSaveFileName(
            FileDialogRequest(QStringLiteral("NUV - Export Types"),
                QStringLiteral("Rich Text (*.rtf)|*.rtf|Database (*.mdb)|*.mdb"), QStringLiteral("*.txt"), dir.path()),
            &chosen);
        QCOMPARE(title, QStringLiteral("NUV - Export Types"));
        QCOMPARE(typedIn, typed);
        QCOMPARE(chosen, type);
        QCOMPARE(path, dir.filePath(fileName));
    }

    // Not the folder the program was started from, but the user's documents; after a file was chosen, its
    // folder. A dialog that names its folder opens there.
    void aDialogWithoutFolderOpensWhereTheLastOneClosed()
    {
        QTemporaryDir started;
        QTemporaryDir chosen;
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(started.path()));
        QtPrompts qt;
        QStringList opened;
        auto answerWith = [&opened](const QString &file) {
            QTimer::singleShot(0, qApp, [&opened, file] {
                auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
                if (!dialog)
                    return;
                opened << dialog->directory().absolutePath();
                dialog->selectFile(file);
                static_cast<QDialog *>(dialog)->accept();
            });
        };
        const FileDialogRequest noFolder(
            QStringLiteral("NUV - Export Types"), QStringLiteral("Rich Text (*.rtf)|*.rtf"));
        answerWith(chosen.filePath(QStringLiteral("a.rtf")));
        QCOMPARE(qt.getSaveFileName(noFolder), chosen.filePath(QStringLiteral("a.rtf")));
        answerWith(chosen.filePath(QStringLiteral("b.rtf")));
        QCOMPARE(qt.getSaveFileName(noFolder), chosen.filePath(QStringLiteral("b.rtf")));
        FileDialogRequest named = noFolder;
        named.initialDir = started.path();
        answerWith(started.filePath(QStringLiteral("c.rtf")));
        QCOMPARE(qt.getOpenFileName(named), started.filePath(QStringLiteral("c.rtf")));
        QDir::setCurrent(previous);

        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        const QString home = QFileInfo(documents).isDir() ? documents : QDir::homePath();
        QCOMPARE(opened, (QStringList {QDir(home).absolutePath(), chosen.path(), started.path()}));
    }

    // Sizes, types, dates and the side bar's places are shown whole, not cut short with an ellipsis.
    void theFileListShowsItsColumnsWhole()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("collection.mdb")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(90000, 'x'));
        file.close();
        QtPrompts qt;
        QStringList cut;
        bool listed = false;
        QTimer::singleShot(0, qApp, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            auto *details = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
            auto *places = dialog->findChild<QListView *>(QStringLiteral("sidebar"));
            dialog->setViewMode(QFileDialog::Detail);
            auto cutShort = [details, places] {
                QStringList names;
                const QAbstractItemView *view = details;
                for (int column = 1; column < details->header()->count(); ++column) {
                    if (details->header()->sectionSize(column) < view->sizeHintForColumn(column))
                        names << details->model()->headerData(column, Qt::Horizontal).toString();
                }
                if (places->viewport()->width() < places->sizeHintForColumn(0))
                    names << QStringLiteral("side bar");
                return names;
            };
            listed = details && places
                && QTest::qWaitFor([details] { return details->model()->rowCount(details->rootIndex()) > 0; });
            if (listed) {
                // The folder is listed a moment after its rows appear.
                // A folder whose columns never fit is reported below by what stays cut short.
                (void)QTest::qWaitFor([&cutShort] { return cutShort().isEmpty(); }, 2000);
                cut = cutShort();
            }
            dialog->reject();
        });
        qt.getSaveFileName(FileDialogRequest(QStringLiteral("NUV - Backup Database"),
            QStringLiteral("Access File (*.mdb)|*.mdb"), QStringLiteral("*.mdb"), dir.path()));
        QVERIFY(listed);
        QCOMPARE(cut, QStringList());
    }

    void suffixForFileType_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("one extension") << QStringLiteral("Rich Text (*.rtf)") << QStringLiteral("rtf");
        QTest::newRow("every file") << QStringLiteral("All Files (*)") << QStringLiteral("mdb");
        QTest::newRow("two extensions") << QStringLiteral("Text (*.txt *.text)") << QStringLiteral("mdb");
    }

    void suffixForFileType()
    {
        QFETCH(QString, filter);
        QFETCH(QString, suffix);
        QCOMPARE(::suffixForFileType(filter, QStringLiteral("mdb")), suffix);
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
    // Every command of the preview has a key and a name, and Tab reaches its toolbar.
    void printPreviewByKeyboard()
    {
        QtPrompts qt;
        QPrinter printer(QPrinter::HighResolution);
        QList<int> pages;
        QStringList reached;
        QString unnamed;
        QTimer::singleShot(0, qApp, [&] {
            auto *window = qobject_cast<PreviewWindow *>(QApplication::activeModalWidget());
            if (!window)
                return;
            PreviewPageView *preview = window->pageView();
            window->activateWindow();
            [&] { QVERIFY(QTest::qWaitForWindowActive(window)); }();
            for (Qt::Key key : {Qt::Key_PageDown, Qt::Key_End, Qt::Key_PageUp, Qt::Key_Home}) {
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window, key);
                pages << preview->currentPage();
            }
            const KeyboardWalk walk = walkTabs();
            for (QWidget *stop : walk.order) {
                const QString name = QAccessible::queryAccessibleInterface(stop)->text(QAccessible::Name);
                if (name.isEmpty())
                    unnamed += stop->metaObject()->className() + QStringLiteral(" ");
                reached << name;
            }
            window->reject();
        });
        qt.printPreview(
            printer, [](QPrinter *) {}, pagesOf(3));
        QCOMPARE(pages, QList<int>({2, 3, 2, 1}));
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed));
        for (const char *command : {"Next page", "Last page", "Zoom in", "Print", "Page number", "Pages"})
            QVERIFY2(reached.contains(QLatin1String(command)), qPrintable(reached.join(u',')));
    }

    void printPreviewPaintsWithoutPageSetup()
    {
        QtPrompts qt;
        QPrinter printer(QPrinter::HighResolution);
        QList<double> dpi;
        QStringList shownActions;
        QSize size;
        QTimer::singleShot(0, qApp, [&] {
            auto *window = qobject_cast<PreviewWindow *>(QApplication::activeModalWidget());
            if (!window)
                return;
            for (const QAction *action : window->findChildren<QAction *>()) {
                if (action->isVisible() && !action->text().isEmpty())
                    shownActions << action->text();
            }
            size = window->size();
            [&] { QVERIFY(QTest::qWaitForWindowExposed(window)); }();
            window->pageView()->viewport()->repaint();
            window->reject();
        });
        PreviewPages pages = pagesOf(1);
        // A page is painted at the printer's resolution, whatever the zoom.
        pages.paint = [&](QPainter &painter, int) { dpi << painter.device()->logicalDpiY(); };
        qt.printPreview(
            printer, [](QPrinter *) { QFAIL("printed without being asked to"); }, pages);
        QVERIFY(!dpi.isEmpty());
        QCOMPARE(dpi.first(), double(printer.logicalDpiY()));
        QVERIFY2(shownActions.contains(QStringLiteral("Print")), qPrintable(shownActions.join(u',')));
        for (const char *hidden : {"Portrait", "Landscape", "Page setup"})
            QVERIFY2(!shownActions.contains(QLatin1String(hidden)), hidden);
        const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
        QVERIFY2(size.width() >= screen.width() * 0.8 && size.height() >= screen.height() * 0.8,
            qPrintable(QStringLiteral("%1x%2").arg(size.width()).arg(size.height())));
    }

    // A preview of thousands of pages paints only those in view: when the last of them is laid out, the
    // window goes on handling events at once, and going to the end paints the end only.
    void aTallPreviewPaintsOnlyThePagesInView()
    {
        QtPrompts qt;
        QPrinter printer(QPrinter::HighResolution);
        int count = 1;
        QSet<int> painted;
        PreviewPages pages;
        pages.count = [&] { return count; };
        pages.paint = [&](QPainter &painter, int page) {
            painter.drawText(QPointF(100, 100), QString::number(page + 1));
            painted << page;
        };
        bool deliveredWhileOpen = false;
        QSet<int> paintedAtEnd;
        QString progressShown;
        qt.printPreview(
            printer, [](QPrinter *) {}, pages,
            [&](const PreviewUpdate &update) {
                auto *window = qobject_cast<PreviewWindow *>(QApplication::activeModalWidget());
                QVERIFY(window);
                update(QStringLiteral("Laying out page 2..."));
                progressShown = window->findChild<QLabel *>(QStringLiteral("PreviewProgress"))->text();
                count = 5000;
                QTimer::singleShot(0, window, [&] { deliveredWhileOpen = true; });
                update(QString());
                window->pageView()->viewport()->repaint();
                QTRY_VERIFY(deliveredWhileOpen);
                QTest::keyClick(window->pageView(), Qt::Key_End);
                window->pageView()->viewport()->repaint();
                QCOMPARE(window->pageView()->currentPage(), 5000);
                paintedAtEnd = painted;
                window->reject();
            });
        QCOMPARE(progressShown, QStringLiteral("Laying out page 2..."));
        QVERIFY(deliveredWhileOpen);
        QVERIFY(painted.contains(0));
        QVERIFY(painted.contains(4999));
        for (int page : std::as_const(paintedAtEnd))
            QVERIFY2(page < 5 || page >= 4995, qPrintable(QString::number(page)));
    }
};

QTEST_MAIN(TestQtPrompts)
#include "tst_qtprompts.moc"
