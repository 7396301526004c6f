#pragma once

#include <QString>

class QTextDocument;
class QTextEdit;

// The find step over a body: the first match of text after the selection, ignoring case, wrapping to the
// start of the body when nothing follows and there was a selection. Positions are the document's own.
// Returns the match's position or -1; an empty text finds nothing.
int findTextStep(const QTextDocument *doc, int selectionStart, int selectionLength, const QString &text);

// Runs the find step in the editor and, on a match, gives it the focus and selects the match, scrolled
// into view. Without a match nothing changes. Returns whether it found one.
bool findTextInEditor(QTextEdit *editor, const QString &text);
