#include "scriptedprompts.h"

#include <QDialog>
#include <QPrinter>

QString promptKindName(PromptKind kind)
{
    switch (kind) {
    case PromptKind::Message:
        return QStringLiteral("message");
    case PromptKind::Question:
        return QStringLiteral("question");
    case PromptKind::Error:
        return QStringLiteral("error");
    case PromptKind::OpenFile:
        return QStringLiteral("open-file dialog");
    case PromptKind::SaveFile:
        return QStringLiteral("save-file dialog");
    case PromptKind::Font:
        return QStringLiteral("font dialog");
    case PromptKind::PrinterSetup:
        return QStringLiteral("printer set-up dialog");
    case PromptKind::PrintPreview:
        return QStringLiteral("print preview");
    case PromptKind::Modal:
        return QStringLiteral("modal dialog");
    }
    return {};
}

namespace {

PromptRecord makeRecord(
    PromptKind kind, MessageIcon icon, MessageButtons buttons, const QString &caption, const QString &text)
{
    PromptRecord record;
    record.kind = kind;
    record.icon = icon;
    record.buttons = buttons;
    record.caption = caption;
    record.text = text;
    return record;
}

PromptRecord makeFileRecord(PromptKind kind, const FileDialogRequest &request)
{
    PromptRecord record = makeRecord(kind, MessageIcon::None, MessageButtons::Ok, request.title, QString());
    record.file = request;
    return record;
}

} // namespace

void ScriptedPrompts::remember(const PromptRecord &record)
{
    m_records << record;
    if (m_watcher)
        m_watcher(m_records.last());
}

ScriptedPrompts::Answer &ScriptedPrompts::enqueue(PromptKind kind)
{
    Answer &answer = m_answers.emplace_back();
    answer.kind = kind;
    return answer;
}

void ScriptedPrompts::answerYes()
{
    enqueue(PromptKind::Question).yes = true;
}

void ScriptedPrompts::answerNo()
{
    enqueue(PromptKind::Question).yes = false;
}

void ScriptedPrompts::answerOpenFile(const QString &path)
{
    enqueue(PromptKind::OpenFile).path = path;
}

void ScriptedPrompts::answerSaveFile(const QString &path, int chosenType)
{
    Answer &answer = enqueue(PromptKind::SaveFile);
    answer.path = path;
    answer.chosenType = chosenType;
}

void ScriptedPrompts::answerFont(const QFont &font)
{
    enqueue(PromptKind::Font).font = font;
}

void ScriptedPrompts::cancelFont()
{
    enqueue(PromptKind::Font);
}

void ScriptedPrompts::answerPrinterSetup(bool accepted)
{
    enqueue(PromptKind::PrinterSetup).yes = accepted;
}

void ScriptedPrompts::answerPrinterSetupToFile(const QString &path)
{
    Answer &answer = enqueue(PromptKind::PrinterSetup);
    answer.yes = true;
    answer.path = path;
}

void ScriptedPrompts::answerPrintPreview(PreviewScript script)
{
    enqueue(PromptKind::PrintPreview).preview
        = [script = std::move(script)](QPrinter &printer, const PreviewPainter &paint, const PreviewStart &start) {
              if (start)
                  start([](const QString &) {});
              script(printer, paint);
          };
}

void ScriptedPrompts::answerGrowingPreview(GrowingPreviewScript script)
{
    enqueue(PromptKind::PrintPreview).preview = std::move(script);
}

void ScriptedPrompts::answerModal(ModalScript script)
{
    enqueue(PromptKind::Modal).modal = std::move(script);
}

QStringList ScriptedPrompts::texts() const
{
    QStringList result;
    for (const PromptRecord &record : m_records) {
        if (record.kind == PromptKind::Message || record.kind == PromptKind::Question
            || record.kind == PromptKind::Error)
            result << record.text;
    }
    return result;
}

QString ScriptedPrompts::problems() const
{
    QStringList all = m_problems;
    if (!m_answers.empty()) {
        QStringList kinds;
        for (const Answer &answer : m_answers)
            kinds << promptKindName(answer.kind);
        all << QStringLiteral("%1 scripted answer(s) left unused: %2")
                   .arg(m_answers.size())
                   .arg(kinds.join(QLatin1String(", ")));
    }
    return all.join(QLatin1Char('\n'));
}

void ScriptedPrompts::clear()
{
    m_records.clear();
    m_answers.clear();
    m_problems.clear();
}

std::optional<ScriptedPrompts::Answer> ScriptedPrompts::take(PromptRecord record)
{
    const QString what = QStringLiteral("%1 \"%2\"")
                             .arg(promptKindName(record.kind), record.text.isEmpty() ? record.caption : record.text);
    QString problem;
    if (m_answers.empty())
        problem = QStringLiteral("Unscripted %1").arg(what);
    else if (m_answers.front().kind != record.kind)
        problem = QStringLiteral("%1 met a scripted answer for a %2").arg(what, promptKindName(m_answers.front().kind));
    if (!problem.isEmpty()) {
        qWarning("%s", qPrintable(problem));
        m_problems << problem;
        record.answered = false;
        remember(record);
        return std::nullopt;
    }
    remember(record);
    Answer answer = std::move(m_answers.front());
    m_answers.pop_front();
    return answer;
}

void ScriptedPrompts::showMessage(const QString &text)
{
    remember(makeRecord(PromptKind::Message, MessageIcon::None, MessageButtons::Ok, applicationTitle(), text));
}

void ScriptedPrompts::showMessage(MessageIcon icon, const QString &text)
{
    remember(makeRecord(PromptKind::Message, icon, MessageButtons::Ok, applicationTitle(), text));
}

bool ScriptedPrompts::askYesNo(MessageIcon icon, const QString &text, QuestionDefault byDefault)
{
    PromptRecord record = makeRecord(PromptKind::Question, icon, MessageButtons::YesNo, applicationTitle(), text);
    record.questionDefault = byDefault;
    const auto answer = take(std::move(record));
    return answer && answer->yes;
}

void ScriptedPrompts::showError(const QString &text)
{
    remember(makeRecord(PromptKind::Error, MessageIcon::Error, MessageButtons::Ok, applicationTitle(), text));
}

QString ScriptedPrompts::getOpenFileName(const FileDialogRequest &request)
{
    const auto answer = take(makeFileRecord(PromptKind::OpenFile, request));
    return answer ? answer->path : QString();
}

QString ScriptedPrompts::getSaveFileName(const FileDialogRequest &request, int *chosenType)
{
    const auto answer = take(makeFileRecord(PromptKind::SaveFile, request));
    if (chosenType)
        *chosenType = answer ? answer->chosenType : 0;
    return answer ? answer->path : QString();
}

QFont ScriptedPrompts::getFont(const QFont &initial, bool *ok)
{
    const auto answer
        = take(makeRecord(PromptKind::Font, MessageIcon::None, MessageButtons::Ok, QString(), initial.toString()));
    const bool confirmed = answer && answer->font.has_value();
    if (ok)
        *ok = confirmed;
    return confirmed ? *answer->font : initial;
}

bool ScriptedPrompts::printerSetup(QPrinter &printer)
{
    const auto answer
        = take(makeRecord(PromptKind::PrinterSetup, MessageIcon::None, MessageButtons::Ok, QString(), QString()));
    if (answer && answer->yes && !answer->path.isEmpty())
        printer.setOutputFileName(answer->path);
    return answer && answer->yes;
}

void ScriptedPrompts::printPreview(
    QPrinter &printer, const PreviewPainter &paint, const PreviewPages &, const PreviewStart &start)
{
    const auto answer
        = take(makeRecord(PromptKind::PrintPreview, MessageIcon::None, MessageButtons::Ok, QString(), QString()));
    if (answer && answer->preview)
        answer->preview(printer, paint, start);
}

int ScriptedPrompts::showModal(QDialog *dialog)
{
    const auto answer = take(makeRecord(
        PromptKind::Modal, MessageIcon::None, MessageButtons::Ok, dialog->windowTitle(), dialog->objectName()));
    if (!answer || !answer->modal)
        return QDialog::Rejected;

    // As a modal run does: a fresh result, the show handlers, then whatever the person does.
    dialog->setResult(0);
    dialog->show();
    struct CloseOnExit
    {
        QDialog *dialog;
        int result = QDialog::Rejected;
        ~CloseOnExit()
        {
            if (dialog->isVisible())
                dialog->done(result);
        }
    } closer {dialog};
    closer.result = answer->modal(dialog);
    return closer.result;
}
