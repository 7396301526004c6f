#include "findtext.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

int findTextStep(const QTextDocument *doc, int selectionStart, int selectionLength, const QString &text)
{
    if (text.isEmpty())
        return -1;
    // The raw text holds one character per document position, block separators included.
    const QString body = doc->toRawText();
    const bool hadSelection = selectionLength > 0;
    const qsizetype start = hadSelection ? selectionStart + selectionLength : 0;
    qsizetype found = start <= body.size() ? body.indexOf(text, start, Qt::CaseInsensitive) : -1;
    if (found < 0 && hadSelection)
        found = body.indexOf(text, 0, Qt::CaseInsensitive);
    return int(found);
}

bool findTextInEditor(QTextEdit *editor, const QString &text)
{
    const QTextCursor current = editor->textCursor();
    const int match = findTextStep(
        editor->document(), current.selectionStart(), current.selectionEnd() - current.selectionStart(), text);
    if (match < 0)
        return false;
    editor->setFocus();
    QTextCursor selection(editor->document());
    selection.setPosition(match);
    selection.setPosition(match + int(text.size()), QTextCursor::KeepAnchor);
    editor->setTextCursor(selection);
    editor->ensureCursorVisible();
    return true;
}
