#include "qtprompts.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>

namespace {

QMessageBox::Icon qtIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::None:
        return QMessageBox::NoIcon;
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::Confirmation:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// Qt wraps every text wider than half the screen (at most 500 pixels) at that width, which can leave a
// final "?" alone on a line. A one-line text keeps its line wherever the screen is wide enough for it.
void keepOneLineTextOnOneLine(QMessageBox &box, const QString &text)
{
    auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    if (!label || text.contains(QLatin1Char('\n')))
        return;
    const QScreen *screen = box.screen();
    const int available = screen ? screen->availableGeometry().width() * 3 / 4 : 800;
    // The rounding of a text's advance can differ from the label's layout by a pixel or two.
    const int lineWidth = label->fontMetrics().horizontalAdvance(text) + 4;
    label->setMinimumWidth(std::min(lineWidth, available));
}

int runMessageBox(MessageIcon icon, const QString &text, MessageButtons buttons)
{
    const QMessageBox::StandardButtons qtButtons
        = buttons == MessageButtons::YesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok;
    QMessageBox box(qtIcon(icon), applicationTitle(), text, qtButtons, QApplication::activeWindow());
    // Texts come from records and file names; a "<" must never turn them into markup.
    box.setTextFormat(Qt::PlainText);
    keepOneLineTextOnOneLine(box, text);
    if (buttons == MessageButtons::YesNo) {
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::No);
    }
    return box.exec();
}

void prepare(QFileDialog &dialog, const FileDialogRequest &request)
{
    dialog.setWindowTitle(request.title);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const QString filters = qtNameFilters(request.filter);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters.split(QStringLiteral(";;")));
    dialog.setDefaultSuffix(qtDefaultSuffix(request.defaultExtension));
    if (!request.initialDir.isEmpty())
        dialog.setDirectory(request.initialDir);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
}

QString runFileDialog(const FileDialogRequest &request, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(QApplication::activeWindow());
    prepare(dialog, request);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}

} // namespace

QString qtNameFilters(const QString &storedFilter)
{
    static const QRegularExpression trailingPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    const QStringList parts = storedFilter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        description.remove(trailingPatterns);
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString &pattern : patterns) {
            pattern = pattern.trimmed();
            if (pattern == QLatin1String("*.*"))
                pattern = QStringLiteral("*");
        }
        filters << QStringLiteral("%1 (%2)").arg(description.trimmed(), patterns.join(QLatin1Char(' ')));
    }
    return filters.join(QStringLiteral(";;"));
}

QString qtDefaultSuffix(const QString &defaultExtension)
{
    QString suffix = defaultExtension.trimmed();
    if (suffix.startsWith(QLatin1Char('*')))
        suffix.remove(0, 1);
    if (suffix.startsWith(QLatin1Char('.')))
        suffix.remove(0, 1);
    return suffix;
}

void QtPrompts::showMessage(const QString &text)
{
    runMessageBox(MessageIcon::None, text, MessageButtons::Ok);
}

void QtPrompts::showMessage(MessageIcon icon, const QString &text)
{
    runMessageBox(icon, text, MessageButtons::Ok);
}

bool QtPrompts::askYesNo(MessageIcon icon, const QString &text)
{
    return runMessageBox(icon, text, MessageButtons::YesNo) == QMessageBox::Yes;
}

void QtPrompts::showError(const QString &text)
{
    runMessageBox(MessageIcon::Error, text, MessageButtons::Ok);
}

QString QtPrompts::getOpenFileName(const FileDialogRequest &request)
{
    return runFileDialog(request, QFileDialog::AcceptOpen);
}

QString QtPrompts::getSaveFileName(const FileDialogRequest &request)
{
    return runFileDialog(request, QFileDialog::AcceptSave);
}

QFont QtPrompts::getFont(const QFont &initial, bool *ok)
{
    return QFontDialog::getFont(ok, initial, QApplication::activeWindow());
}

bool QtPrompts::printerSetup(QPrinter &printer)
{
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    dialog.setWindowTitle(QApplication::translate("QtPrompts", "Print Setup"));
    // Without a printer installed, printing to a PDF file is the one choice there is.
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    // This dialog only chooses printer and paper; its confirm button must not promise to print.
    if (auto *buttons = dialog.findChild<QDialogButtonBox *>()) {
        if (QPushButton *ok = buttons->button(QDialogButtonBox::Ok))
            ok->setText(QApplication::translate("QtPrompts", "OK"));
    }
    return dialog.exec() == QDialog::Accepted;
}

void QtPrompts::printPreview(QPrinter &printer, const PreviewPainter &paint)
{
    QPrintPreviewDialog dialog(&printer, QApplication::activeWindow());
    // The caller's painting sets the page; the preview's own orientation and page set-up would be undone.
    for (QAction *action : dialog.findChildren<QAction *>()) {
        const QString text = action->text();
        if (text == QLatin1String("Portrait") || text == QLatin1String("Landscape")
            || text == QLatin1String("Page setup"))
            action->setVisible(false);
    }
    // Qt's own 640 by 480 shows a page too small to read.
    if (const QScreen *screen = dialog.screen())
        dialog.resize(screen->availableGeometry().size() * 0.85);
    QObject::connect(
        &dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&paint](QPrinter *target) { paint(target); });
    dialog.exec();
}

int QtPrompts::showModal(QDialog *dialog)
{
    return dialog->exec();
}
