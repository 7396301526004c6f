#include "tdbedit.h"

#include "store/tdaotable.h"

TDBEdit::TDBEdit(QWidget *parent)
    : TDBFieldControl(parent)
{
    // textEdited comes from the user only, never from setText.
    connect(this, &QLineEdit::textEdited, this, &TDBEdit::userChanged);
}

void TDBEdit::showField()
{
    const TField *field = m_link.Field();
    const QString shown = field ? field->DisplayText() : QString();
    if (shown != text())
        setText(shown);
    followLinkState();
}
