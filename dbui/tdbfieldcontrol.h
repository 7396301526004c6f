#pragma once

#include "tfielddatalink.h"

#include "platform/errordisplay.h"

#include <QKeyEvent>
#include <QWidget>

// What TDBEdit, TDBMemo and TDBRichEdit share: the field link and its properties, the edit's own
// read-only state following the link, and the user's first change starting the edit. Widget is the Qt
// edit the control is; the control says how it shows the field and which text it writes back.
template<class Widget> class TDBFieldControl : public Widget
{
public:
    TDataSource *DataSource() const { return m_link.DataSource(); }
    void setDataSource(TDataSource *source) { m_link.setDataSource(source); }
    QString DataField() const { return m_link.FieldName(); }
    void setDataField(const QString &name) { m_link.setFieldName(name); }
    // A read-only control shows the field and never changes it.
    bool ReadOnly() const { return m_link.ReadOnly(); }
    void setReadOnly(bool on) { m_link.setReadOnly(on); }
    TField *Field() const { return m_link.Field(); }

protected:
    explicit TDBFieldControl(QWidget *parent)
        : Widget(parent)
    {
        m_link.onDataChange = [this] { showField(); };
        m_link.onStateChange = [this] { followLinkState(); };
        m_link.onUpdateData = [this] { m_link.writeField(fieldText()); };
        Widget::setReadOnly(true);
    }

    bool event(QEvent *event) override
    {
        // An edit that types Tab as text would hold the keyboard: Ctrl+Tab and Ctrl+Shift+Tab move on.
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
                && (key->modifiers() & Qt::ControlModifier)) {
                QWidget::focusNextPrevChild(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
                return true;
            }
        }
        return Widget::event(event);
    }

    // Shows the bound field again (nothing without one) and follows the link's state.
    virtual void showField() = 0;
    // The text written into the field when the dataset posts.
    virtual QString fieldText() const = 0;

    void followLinkState() { Widget::setReadOnly(!m_link.CanModify()); }

    // Connected to the edit's change signal: the first change starts the edit; a change that cannot
    // reach the field is undone by showing the field again.
    void userChanged()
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

    TFieldDataLink m_link;
    // Set while the control fills itself, so that its change signal is not taken for the user's.
    bool m_showing = false;
};
