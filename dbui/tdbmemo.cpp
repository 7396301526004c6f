#include "tdbmemo.h"

#include <QScopedValueRollback>

TDBMemo::TDBMemo(QWidget *parent)
    : TDBFieldControl(parent)
{
    connect(this, &QPlainTextEdit::textChanged, this, &TDBMemo::userChanged);
}

void TDBMemo::showField()
{
    const TField *field = m_link.Field();
    const QString shown = field ? field->AsString() : QString();
    if (shown != toPlainText()) {
        QScopedValueRollback<bool> showing(m_showing, true);
        setPlainText(shown);
    }
    followLinkState();
}
