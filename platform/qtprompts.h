#pragma once

#include "prompts.h"

// The prompts of the running application: Qt's message boxes and common dialogs, parented to the
// active window. A file dialog that names no folder opens where the last one of the run closed on a file,
// as the platform's own dialogs do.
class QtPrompts : public Prompts
{
public:
    void showMessage(const QString &text) override;
    void showMessage(MessageIcon icon, const QString &text) override;
    bool askYesNo(MessageIcon icon, const QString &text) override;
    void showError(const QString &text) override;
    QString getOpenFileName(const FileDialogRequest &request) override;
    QString getSaveFileName(const FileDialogRequest &request, int *chosenType = nullptr) override;
    QFont getFont(const QFont &initial, bool *ok) override;
    bool printerSetup(QPrinter &printer) override;
    void printPreview(QPrinter &printer, const PreviewPainter &paint) override;
    int showModal(QDialog *dialog) override;

private:
    QString m_lastFolder;
};

// "Access database (*.mdb)|*.mdb|All Files (*.*)|*.*" -> "Access database (*.mdb);;All Files (*)".
// "*.*" means every file, which on this platform is "*".
QString qtNameFilters(const QString &storedFilter);
// "*.mdb", ".mdb" or "mdb" -> "mdb".
QString qtDefaultSuffix(const QString &defaultExtension);
// The extension a name typed without one gets while a file type is chosen: the type's own when it has
// exactly one ("Rich Text (*.rtf)" -> "rtf"), else the default suffix.
QString suffixForFileType(const QString &qtNameFilter, const QString &defaultSuffix);
