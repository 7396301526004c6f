#include "tdbmemo.h"

#include "platform/errordisplay.h"

#include <QScopedValueRollback>

TDBMemo::TDBMemo(QWidget *parent)
    : QPlainTextEdit(parent)
{
    m_link.onDataChange = [this] { showField(); };
    m_link.onStateChange = [this] { QPlainTextEdit::setReadOnly(!m_link.CanModify()); };
    m_link.onUpdateData = [this] { m_link.Field()->setAsString(toPlainText()); };
    QPlainTextEdit::setReadOnly(true);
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
    QPlainTextEdit::setReadOnly(!m_link.CanModify());
}

void TDBMemo::userChanged()
{
    if (m_showing)
        return;
    bool editing = false;
    runGuarded([&] { editing = m_link.Edit(); });
    if (editing)
        m_link.setModified();
    else
        showField();
}
