#include "tdbedit.h"

#include "platform/errordisplay.h"

TDBEdit::TDBEdit(QWidget *parent)
    : QLineEdit(parent)
{
    m_link.onDataChange = [this] { showField(); };
    m_link.onStateChange = [this] { QLineEdit::setReadOnly(!m_link.CanModify()); };
    m_link.onUpdateData = [this] { m_link.Field()->setAsString(text()); };
    QLineEdit::setReadOnly(true);
    // textEdited comes from the user only, never from setText.
    connect(this, &QLineEdit::textEdited, this, &TDBEdit::userChanged);
}

void TDBEdit::showField()
{
    const TField *field = m_link.Field();
    const QString shown = field ? field->DisplayText() : QString();
    if (shown != text())
        setText(shown);
    QLineEdit::setReadOnly(!m_link.CanModify());
}

void TDBEdit::userChanged()
{
    bool editing = false;
    runGuarded([&] { editing = m_link.Edit(); });
    if (editing)
        m_link.setModified();
    else
        showField();
}
