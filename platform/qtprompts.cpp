#include "qtprompts.h"

#include "previewwindow.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSplitter>
#include <QStandardPaths>
#include <QTimer>
#include <QTreeView>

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

// The widest a message box's text can be on this screen: Qt fixes a box at most this wide (the screen less
// 480 pixels, at most 1000, or the whole of a small screen) and cuts a text that is wider.
int messageTextWidth(const QMessageBox &box)
{
    const QScreen *screen = box.screen();
    const int screenWidth = screen ? screen->availableGeometry().width() : 1024;
    const int boxWidth = screenWidth <= 1024 ? screenWidth : std::min(screenWidth - 480, 1000);
    int iconWidth = 0;
    if (const auto *icon = box.findChild<QLabel *>(QStringLiteral("qt_msgboxex_icon_label"));
        icon && !icon->pixmap().isNull())
        iconWidth = icon->pixmap().deviceIndependentSize().toSize().width();
    // The box's margins and the space between the icon and the text.
    return boxWidth - iconWidth - 64;
}

QString iconName(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::None:
        return {};
    case MessageIcon::Information:
        return QStringLiteral("Information");
    case MessageIcon::Warning:
        return QStringLiteral("Warning");
    case MessageIcon::Error:
        return QStringLiteral("Error");
    case MessageIcon::Confirmation:
        return QStringLiteral("Question");
    }
    return {};
}

// Qt wraps every text wider than half the screen (at most 500 pixels) at that width, which can leave a
// final "?" alone on a line. Each line keeps its line wherever the screen is wide enough for it; a longer
// one is broken where it can be read on, and the label is as wide as the widest line.
void keepLinesWhole(QMessageBox &box, const QString &text)
{
    auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    if (!label)
        return;
    const int available = messageTextWidth(box);
    const QString lines = fitMessageLines(text, label->fontMetrics(), available);
    box.setText(lines);
    int widest = 0;
    for (const QString &line : lines.split(QLatin1Char('\n')))
        widest = std::max(widest, label->fontMetrics().horizontalAdvance(line));
    // The rounding of a text's advance can differ from the label's layout by a pixel or two.
    label->setMinimumWidth(std::min(widest + 4, available));
}

int runMessageBox(MessageIcon icon, const QString &text, MessageButtons buttons, bool yesByDefault = true)
{
    const QMessageBox::StandardButtons qtButtons
        = buttons == MessageButtons::YesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok;
    QMessageBox box(qtIcon(icon), applicationTitle(), text, qtButtons, QApplication::activeWindow());
    // Texts come from records and file names; a "<" must never turn them into markup.
    box.setTextFormat(Qt::PlainText);
    keepLinesWhole(box, text);
    // The caption keeps its leading blank; a screen reader reads the name without it, and the icon by its kind.
    box.setAccessibleName(applicationTitle().trimmed());
    if (auto *iconLabel = box.findChild<QLabel *>(QStringLiteral("qt_msgboxex_icon_label")))
        iconLabel->setAccessibleName(iconName(icon));
    if (buttons == MessageButtons::YesNo) {
        box.setDefaultButton(yesByDefault ? QMessageBox::Yes : QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
    }
    return box.exec();
}

// Where a dialog that names no folder opens before any file was chosen: the user's documents, not the
// folder the program happened to be started from.
QString defaultStartFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

// At Qt's own sizes the file list cuts sizes, types and dates short and the side bar its places. The
// names are those of Qt's own dialog; a dialog built otherwise keeps its sizes.
void roomForTheFileList(QFileDialog &dialog)
{
    QSize size = dialog.sizeHint().expandedTo(QSize(860, 520));
    if (const QScreen *screen = dialog.screen())
        size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
    dialog.resize(size);
    auto *details = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
    auto *files = details ? qobject_cast<QFileSystemModel *>(details->model()) : nullptr;
    if (files) {
        QHeaderView *header = details->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        // Widened as each folder is listed; the user can still drag them wider or narrower.
        QObject::connect(files, &QFileSystemModel::directoryLoaded, &dialog, [details] {
            const QAbstractItemView *view = details;
            QHeaderView *columns = details->header();
            for (int column = 1; column < columns->count(); ++column)
                columns->resizeSection(column,
                    std::max({columns->sectionSize(column), columns->sectionSizeHint(column),
                        view->sizeHintForColumn(column)}));
        });
    }
    if (auto *splitter = dialog.findChild<QSplitter *>(QStringLiteral("splitter")); splitter && splitter->count() == 2)
        splitter->setSizes({size.width() / 6, size.width() - size.width() / 6});
}

void prepare(QFileDialog &dialog, const FileDialogRequest &request, const QString &startFolder)
{
    dialog.setWindowTitle(request.title);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const QString filters = qtNameFilters(request.filter);
    if (!filters.isEmpty()) {
        // The list shows each description as the program gives it ("All Files (*.*)"); the patterns after
        // it are what the dialog matches.
        dialog.setOption(QFileDialog::HideNameFilterDetails);
        dialog.setNameFilters(filters.split(QStringLiteral(";;")));
    }
    dialog.setDefaultSuffix(qtDefaultSuffix(request.defaultExtension));
    dialog.setDirectory(request.initialDir.isEmpty() ? startFolder : request.initialDir);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    roomForTheFileList(dialog);
}

QString runFileDialog(
    const FileDialogRequest &request, QFileDialog::AcceptMode mode, QString &lastFolder, int *chosenType = nullptr)
{
    QFileDialog dialog(QApplication::activeWindow());
    prepare(dialog, request, lastFolder.isEmpty() ? defaultStartFolder() : lastFolder);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(QFileDialog::AnyFile);
    const QString defaultSuffix = dialog.defaultSuffix();
    // A new name without extension gets the one of the type chosen when the dialog closes, below: the
    // dialog's own completion would use the suffix of whatever type was chosen when the name was typed.
    if (mode == QFileDialog::AcceptSave)
        dialog.setDefaultSuffix(QString());
    if (dialog.exec() != QDialog::Accepted)
        return {};
    // The dialog names the chosen type by its shown text, which leaves out the patterns matched.
    const QStringList types = dialog.nameFilters();
    const QString selected = dialog.selectedNameFilter();
    qsizetype typeIndex = types.indexOf(selected);
    for (qsizetype i = 0; typeIndex < 0 && i < types.size(); ++i) {
        if (types.at(i).startsWith(selected + QLatin1String(" (")))
            typeIndex = i;
    }
    typeIndex = std::max<qsizetype>(0, typeIndex);
    if (chosenType)
        *chosenType = int(typeIndex);
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty())
        return {};
    QString file = files.first();
    const QFileInfo info(file);
    const QString suffix = suffixForFileType(types.value(typeIndex), defaultSuffix);
    if (mode == QFileDialog::AcceptSave && !info.exists() && info.suffix().isEmpty() && !suffix.isEmpty())
        file += QLatin1Char('.') + suffix;
    lastFolder = info.absolutePath();
    return file;
}

} // namespace

QString fitMessageLines(const QString &text, const QFontMetrics &metrics, int width)
{
    auto breakable = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('/') || c == QLatin1Char('\\'); };
    QStringList out;
    for (QString line : text.split(QLatin1Char('\n'))) {
        while (metrics.horizontalAdvance(line) > width && line.size() > 1) {
            // The longest start that fits, ended after a blank or a separator where there is one.
            qsizetype fits = 1;
            while (fits < line.size() && metrics.horizontalAdvance(line.left(fits + 1)) <= width)
                ++fits;
            qsizetype cut = fits;
            while (cut > 0 && !breakable(line.at(cut - 1)))
                --cut;
            if (cut == 0)
                cut = fits;
            out << line.left(cut);
            line = line.mid(cut);
        }
        out << line;
    }
    return out.join(QLatin1Char('\n'));
}

QString qtNameFilters(const QString &storedFilter)
{
    static const QRegularExpression trailingPatterns(QStringLiteral("\\([^()]*\\)\\s*$"));
    const QStringList parts = storedFilter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QStringList stored = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        QStringList shown;
        QStringList patterns;
        for (const QString &pattern : stored) {
            shown << pattern.trimmed();
            patterns << (pattern.trimmed() == QLatin1String("*.*") ? QStringLiteral("*") : pattern.trimmed());
        }
        QString description = parts[i].trimmed();
        if (!trailingPatterns.match(description).hasMatch())
            description += QStringLiteral(" (%1)").arg(shown.join(QLatin1Char(' ')));
        filters << QStringLiteral("%1 (%2)").arg(description, patterns.join(QLatin1Char(' ')));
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

QString suffixForFileType(const QString &qtNameFilter, const QString &defaultSuffix)
{
    static const QRegularExpression onePattern(QStringLiteral("\\(\\s*\\*\\.([^\\s().*?]+)\\s*\\)\\s*$"));
    const QRegularExpressionMatch match = onePattern.match(qtNameFilter);
    return match.hasMatch() ? match.captured(1) : defaultSuffix;
}

void QtPrompts::showMessage(const QString &text)
{
    runMessageBox(MessageIcon::None, text, MessageButtons::Ok);
}

void QtPrompts::showMessage(MessageIcon icon, const QString &text)
{
    runMessageBox(icon, text, MessageButtons::Ok);
}

bool QtPrompts::askYesNo(MessageIcon icon, const QString &text, QuestionDefault byDefault)
{
    return runMessageBox(icon, text, MessageButtons::YesNo, byDefault == QuestionDefault::Yes) == QMessageBox::Yes;
}

void QtPrompts::showError(const QString &text)
{
    runMessageBox(MessageIcon::Error, text, MessageButtons::Ok);
}

QString QtPrompts::getOpenFileName(const FileDialogRequest &request)
{
    return runFileDialog(request, QFileDialog::AcceptOpen, m_lastFolder);
}

QString QtPrompts::getSaveFileName(const FileDialogRequest &request, int *chosenType)
{
    return runFileDialog(request, QFileDialog::AcceptSave, m_lastFolder, chosenType);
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

void QtPrompts::printPreview(
    QPrinter &printer, const PreviewPainter &paint, const PreviewPages &pages, const PreviewStart &start)
{
    PreviewWindow window(printer, pages, QApplication::activeWindow());
    if (start) {
        // Queued behind the show, which paints the first pages.
        QTimer::singleShot(
            0, &window, [&start, &window] { start([&window](const QString &line) { window.showProgress(line); }); });
    }
    window.exec();
    if (window.printChosen())
        paint(&printer);
}

int QtPrompts::showModal(QDialog *dialog)
{
    return dialog->exec();
}
