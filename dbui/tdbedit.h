#pragma once

#include "tfielddatalink.h"

#include <QLineEdit>

// A one-line edit bound to a field: shows the field's text, starts an edit on the first change and
// writes the text into the field when the dataset posts.
class TDBEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit TDBEdit(QWidget *parent = nullptr);

    TDataSource *DataSource() const { return m_link.DataSource(); }
    void setDataSource(TDataSource *source) { m_link.setDataSource(source); }
    QString DataField() const { return m_link.FieldName(); }
    void setDataField(const QString &name) { m_link.setFieldName(name); }
    // A read-only control shows the field and never changes it.
    bool ReadOnly() const { return m_link.ReadOnly(); }
    void setReadOnly(bool on) { m_link.setReadOnly(on); }
    TField *Field() const { return m_link.Field(); }

private:
    void userChanged();
    void showField();

    TFieldDataLink m_link;
};
