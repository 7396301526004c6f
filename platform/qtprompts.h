#pragma once

#include "prompts.h"

class QFontMetrics;

// The prompts of the running application: Qt's message boxes and common dialogs, parented to the
// active window. A file dialog that names no folder opens where the last one of the run closed on a file,
// as the platform's own dialogs do.
class QtPrompts : public Prompts
{
public:
    void showMessage(const QString &text) override;
    void showMessage(MessageIcon icon, const QString &text) override;
    using Prompts::askYesNo;
    bool askYesNo(MessageIcon icon, const QString &text, QuestionDefault byDefault) override;
    void showError(const QString &text) override;
    QString getOpenFileName(const FileDialogRequest &request) override;
    QString getSaveFileName(const FileDialogRequest &request, int *chosenType = nullptr) override;
    QFont getFont(const QFont &initial, bool *ok) override;
    bool printerSetup(QPrinter &printer) override;
    using Prompts::printPreview;
    void printPreview(
        QPrinter &printer, const PreviewPainter &paint, const PreviewPages &pages, const PreviewStart &start) override;
    int showModal(QDialog *dialog) override;

private:
    QString m_lastFolder;
};

// "Access database (*.mdb)|*.mdb|All Files (*.*)|*.*" -> "Access database (*.mdb) (*.mdb);;All Files (*.*) (*)":
// each description as it is shown, then the patterns the dialog matches, which it does not show. "*.*" means
// every file, which on this platform is "*"; a description without patterns shows its own.
QString qtNameFilters(const QString &storedFilter);
// "*.mdb", ".mdb" or "mdb" -> "mdb".
QString qtDefaultSuffix(const QString &defaultExtension);
// The extension a name typed without one gets while a file type is chosen: the type's own when it has
// exactly one ("Rich Text (*.rtf)" -> "rtf"), else the default suffix.
QString suffixForFileType(const QString &qtNameFilter, const QString &defaultSuffix);
// A message's lines as a box shows them at most width pixels wide: a line that fits keeps its line, a longer
// one is broken after a blank or a path separator (between characters only where there is none), and no
// character is left out.
QString fitMessageLines(const QString &text, const QFontMetrics &metrics, int width);
