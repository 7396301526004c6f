#include "tdbrichedit.h"

#include "rtf/rtfreader.h"
#include "rtf/rtfwriter.h"
#include "store/tdaotable.h"

#include <QScopedValueRollback>
#include <QTextDocument>

bool loadBody(QTextDocument *document, const QString &body)
{
    const QByteArray bytes = body.toUtf8();
    if (looksLikeRtf(bytes) && readRtf(bytes, document).isRich())
        return true;
    document->setPlainText(body);
    return false;
}

QString bodyOfDocument(const QTextDocument *document, bool rich)
{
    // RTF is 7-bit text: characters beyond ASCII are written as escapes.
    return rich ? QString::fromLatin1(writeRtf(document)) : document->toPlainText();
}

TDBRichEdit::TDBRichEdit(QWidget *parent)
    : TDBFieldControl(parent)
    , m_defaultFont(document()->defaultFont())
{
    connect(this, &QTextEdit::textChanged, this, &TDBRichEdit::userChanged);
}

void TDBRichEdit::setDefaultTextFont(const QFont &font)
{
    m_defaultFont = font;
    QScopedValueRollback<bool> showing(m_showing, true);
    document()->setDefaultFont(font);
}

void TDBRichEdit::showField()
{
    QScopedValueRollback<bool> showing(m_showing, true);
    const TField *field = m_link.Field();
    document()->setDefaultFont(m_defaultFont);
    m_rich = loadBody(document(), field ? field->AsString() : QString());
    setAcceptRichText(m_rich);
    followLinkState();
}

QString TDBRichEdit::fieldText() const
{
    return bodyOfDocument(document(), m_rich);
}
