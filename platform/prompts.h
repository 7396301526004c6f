#pragma once

#include <QFont>
#include <QString>

#include <functional>

class QDialog;
class QPainter;
class QPrinter;

// Everything a person answers goes through one Prompts object: the application installs QtPrompts,
// tests install ScriptedPrompts. Nothing else in the program opens a message box or a common dialog.

enum class MessageIcon
{
    None,
    Information,
    Warning,
    Error,
    Confirmation
};
enum class MessageButtons
{
    Ok,
    YesNo
};
// The button a question's Enter presses. No for questions whose Yes destroys data.
enum class QuestionDefault
{
    Yes,
    No
};

// What a caller hands a file dialog. The filter uses the "Description|pattern|Description|pattern"
// form of the stored dialog definitions, e.g. "Access database (*.mdb)|*.mdb|All Files (*.*)|*.*".
struct FileDialogRequest
{
    FileDialogRequest() = default;
    explicit FileDialogRequest(const QString &caption, const QString &filterText = {}, const QString &extension = {},
        const QString &folder = {}, const QString &name = {})
        : title(caption)
        , filter(filterText)
        , defaultExtension(extension)
        , initialDir(folder)
        , fileName(name)
    { }

    QString title;
    QString filter;
    QString defaultExtension;
    QString initialDir;
    QString fileName;

    bool operator==(const FileDialogRequest &) const = default;
};

using PreviewPainter = std::function<void(QPrinter *printer)>;
// For a preview that opens before all its pages are laid out: called with a line of progress while more
// pages are coming, and with an empty line once they are all there, when the preview paints them again.
using PreviewUpdate = std::function<void(const QString &progress)>;
// Called by such a preview once it shows its first pages, with the preview's PreviewUpdate, valid while the
// preview is open.
using PreviewStart = std::function<void(const PreviewUpdate &update)>;
// The pages a preview shows, each painted only when it comes into view.
struct PreviewPages
{
    // How many pages there are to show now.
    std::function<int()> count;
    // Paints one page (from 0) in the printer's pixels, from the top left of its printable area. The
    // painter's device has the printer's resolution.
    std::function<void(QPainter &painter, int page)> paint;
};

class Prompts
{
public:
    virtual ~Prompts() = default;

    // A refusal: OK button, no icon, the application title as caption.
    virtual void showMessage(const QString &text) = 0;
    // A message dialog with an icon and an OK button.
    virtual void showMessage(MessageIcon icon, const QString &text) = 0;
    // A question with an icon and Yes and No buttons; true only for Yes.
    bool askYesNo(MessageIcon icon, const QString &text) { return askYesNo(icon, text, QuestionDefault::Yes); }
    virtual bool askYesNo(MessageIcon icon, const QString &text, QuestionDefault byDefault) = 0;
    // The central error display.
    virtual void showError(const QString &text) = 0;

    // The chosen path, or empty when the person cancels. The open dialog accepts names of files that
    // do not exist: callers check and say so themselves.
    virtual QString getOpenFileName(const FileDialogRequest &request) = 0;
    // No overwrite prompt of its own: callers ask about an existing file themselves. *chosenType, when
    // asked for, is the position of the file type chosen in the filter (0 for the first).
    virtual QString getSaveFileName(const FileDialogRequest &request, int *chosenType = nullptr) = 0;
    // The chosen font; *ok tells whether the person confirmed.
    virtual QFont getFont(const QFont &initial, bool *ok) = 0;
    // Choose printer and paper; true when confirmed.
    virtual bool printerSetup(QPrinter &printer) = 0;
    // An on-screen preview of `pages` on the printer's page; printed from it, the whole document is painted on
    // the chosen printer with paint. paint sets the page layout, so the preview offers no page set-up of its
    // own. With `start`, the preview opens on the pages there are and the rest follow (see PreviewStart).
    void printPreview(QPrinter &printer, const PreviewPainter &paint, const PreviewPages &pages)
    {
        printPreview(printer, paint, pages, {});
    }
    virtual void printPreview(
        QPrinter &printer, const PreviewPainter &paint, const PreviewPages &pages, const PreviewStart &start)
        = 0;
    // Shows one of our own dialogs modally and returns its result.
    virtual int showModal(QDialog *dialog) = 0;
};

// The installed prompts. Asking with nothing installed is a programming error and stops the process.
Prompts &prompts();
// Runs hook each time something is about to be shown or asked through prompts(), before it is; an empty
// hook removes it. The start-up picture uses it to get out of the way of every question.
void setBeforePrompt(std::function<void()> hook);
// Installs p (not owned; nullptr uninstalls) and returns the one installed before.
Prompts *setPrompts(Prompts *p);

// Installs a Prompts object for the lifetime of the scope and puts the previous one back.
class PromptsScope
{
public:
    explicit PromptsScope(Prompts &p)
        : m_previous(setPrompts(&p))
    { }
    ~PromptsScope() { setPrompts(m_previous); }
    PromptsScope(const PromptsScope &) = delete;
    PromptsScope &operator=(const PromptsScope &) = delete;

private:
    Prompts *m_previous;
};

// The caption of plain message boxes and of the error display.
QString applicationTitle();
void setApplicationTitle(const QString &title);
