#pragma once

#include "platform/prompts.h"

#include <QList>
#include <QStringList>

#include <deque>
#include <optional>

enum class PromptKind
{
    Message,
    Question,
    Error,
    OpenFile,
    SaveFile,
    Font,
    PrinterSetup,
    PrintPreview,
    Modal
};

// One thing the program showed or asked, as the script saw it.
struct PromptRecord
{
    PromptKind kind = PromptKind::Message;
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
    QString caption;
    // The message text; for our own dialogs their object name.
    QString text;
    // For file dialogs, what the caller asked for.
    FileDialogRequest file;
    // For questions, the button that Enter presses.
    QuestionDefault questionDefault = QuestionDefault::Yes;
    // False when nothing in the script answered it.
    bool answered = true;
};

using ModalScript = std::function<int(QDialog *dialog)>;
using PreviewScript = std::function<void(QPrinter &printer, const PreviewPainter &paint)>;
// A preview whose pages are still coming: `start` as the caller gave it (empty when it gave none).
using GrowingPreviewScript
    = std::function<void(QPrinter &printer, const PreviewPainter &paint, const PreviewStart &start)>;

// Prompts for tests: records every text shown and answers from a queue, in order. Messages need no
// answer. An ask that the queue cannot answer (nothing queued, or an answer of another kind next) gets
// the cancelling answer (No, no file, no font, Rejected), is recorded as unanswered and shows up in
// problems(), which a test checks at its end:
//     QVERIFY2(scripted.problems().isEmpty(), qPrintable(scripted.problems()));
class ScriptedPrompts : public Prompts
{
public:
    ScriptedPrompts() = default;
    ScriptedPrompts(const ScriptedPrompts &) = delete;
    ScriptedPrompts &operator=(const ScriptedPrompts &) = delete;

    void answerYes();
    void answerNo();
    // An empty path cancels the dialog.
    void answerOpenFile(const QString &path);
    // chosenType: the position of the file type chosen in the dialog's filter.
    void answerSaveFile(const QString &path, int chosenType = 0);
    void answerFont(const QFont &font);
    void cancelFont();
    void answerPrinterSetup(bool accepted);
    // The set-up confirmed with printing to this PDF file chosen, as a person chooses it in the dialog.
    void answerPrinterSetupToFile(const QString &path);
    // Called in place of the preview window with the caller's printer and its painter. A caller whose pages
    // are still coming is started first, with an update that does nothing.
    void answerPrintPreview(PreviewScript script);
    // Called in place of the preview window, which the script starts itself when it likes.
    void answerGrowingPreview(GrowingPreviewScript script);
    // Called with the dialog shown (its show handlers have run); acts inside it and returns the result.
    // A dialog still open afterwards is closed with that result.
    void answerModal(ModalScript script);

    const QList<PromptRecord> &records() const { return m_records; }
    // The texts of the messages, questions and errors, in the order shown.
    QStringList texts() const;
    // Unanswered asks, answers of the wrong kind and answers left over; empty when the script fit.
    QString problems() const;
    int pendingAnswers() const { return int(m_answers.size()); }
    // Called with each record as it is made, while the program waits for the answer: what a test checks
    // of the program's state at the moment something is shown.
    void setWatcher(std::function<void(const PromptRecord &)> watcher) { m_watcher = std::move(watcher); }
    void clear();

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
    struct Answer
    {
        PromptKind kind = PromptKind::Question;
        bool yes = false;
        QString path;
        int chosenType = 0;
        std::optional<QFont> font;
        ModalScript modal;
        GrowingPreviewScript preview;
    };

    void remember(const PromptRecord &record);
    Answer &enqueue(PromptKind kind);
    // The next answer when it is of kind; otherwise records the problem and returns nothing.
    std::optional<Answer> take(PromptRecord record);

    QList<PromptRecord> m_records;
    std::deque<Answer> m_answers;
    QStringList m_problems;
    std::function<void(const PromptRecord &)> m_watcher;
};

QString promptKindName(PromptKind kind);
