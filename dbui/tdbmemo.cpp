#include "tdbmemo.h"

#include "store/tdaotable.h"

#include <QScopedValueRollback>

TDBMemo::TDBMemo(QWidget *parent)
    : TDBFieldControl(parent)
{
    // A memo box holds a short field (topics, Scripture references): Tab moves on as in the other fields.
    setTabChangesFocus(true);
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
