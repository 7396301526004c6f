#pragma once

#include "tdbfieldcontrol.h"

#include <QFont>
#include <QTextEdit>

// The body editor bound to a field. A body that is an RTF document shows with its own formatting and
// is written back as RTF; any other body shows as plain text in the default text font and is written
// back as plain text.
class TDBRichEdit : public TDBFieldControl<QTextEdit>
{
    Q_OBJECT

public:
    explicit TDBRichEdit(QWidget *parent = nullptr);

    // The font of text without formatting of its own: plain bodies show in it at once.
    void setDefaultTextFont(const QFont &font);
    QFont defaultTextFont() const { return m_defaultFont; }
    // Whether the body shown was read as RTF.
    bool isRichBody() const { return m_rich; }

private:
    void showField() override;
    QString fieldText() const override;

    QFont m_defaultFont;
    bool m_rich = false;
};

// Fills the document with a body: RTF through the RTF reader, anything else as plain text. Returns
// whether the body was read as RTF.
bool loadBody(QTextDocument *document, const QString &body);
// The body text of a document, in the form it was read.
QString bodyOfDocument(const QTextDocument *document, bool rich);
