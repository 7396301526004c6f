#pragma once

#include "tfielddatalink.h"

#include <QPlainTextEdit>

// A plain multi-line edit bound to a field, with the behaviour of TDBEdit.
class TDBMemo : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit TDBMemo(QWidget *parent = nullptr);

    TDataSource *DataSource() const { return m_link.DataSource(); }
    void setDataSource(TDataSource *source) { m_link.setDataSource(source); }
    QString DataField() const { return m_link.FieldName(); }
    void setDataField(const QString &name) { m_link.setFieldName(name); }
    bool ReadOnly() const { return m_link.ReadOnly(); }
    void setReadOnly(bool on) { m_link.setReadOnly(on); }
    TField *Field() const { return m_link.Field(); }

private:
    void userChanged();
    void showField();

    TFieldDataLink m_link;
    bool m_showing = false;
};
