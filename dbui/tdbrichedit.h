#pragma once

#include "tfielddatalink.h"

#include <QFont>
#include <QTextEdit>

// The body editor bound to a field. A body that is an RTF document shows with its own formatting and
// is written back as RTF; any other body shows as plain text in the default text font and is written
// back as plain text.
class TDBRichEdit : public QTextEdit
{
    Q_OBJECT

public:
    explicit TDBRichEdit(QWidget *parent = nullptr);

    TDataSource *DataSource() const { return m_link.DataSource(); }
    void setDataSource(TDataSource *source) { m_link.setDataSource(source); }
    QString DataField() const { return m_link.FieldName(); }
    void setDataField(const QString &name) { m_link.setFieldName(name); }
    bool ReadOnly() const { return m_link.ReadOnly(); }
    void setReadOnly(bool on) { m_link.setReadOnly(on); }
    TField *Field() const { return m_link.Field(); }

    // The font of text without formatting of its own: plain bodies show in it at once.
    void setDefaultTextFont(const QFont &font);
    QFont defaultTextFont() const { return m_defaultFont; }
    // Whether the body shown was read as RTF.
    bool isRichBody() const { return m_rich; }

private:
    void userChanged();
    void showField();

    TFieldDataLink m_link;
    QFont m_defaultFont;
    bool m_rich = false;
    bool m_showing = false;
};

// Fills the document with a body: RTF through the RTF reader, anything else as plain text. Returns
// whether the body was read as RTF.
bool loadBody(QTextDocument *document, const QString &body);
// The body text of a document, in the form it was read.
QString bodyOfDocument(const QTextDocument *document, bool rich);
