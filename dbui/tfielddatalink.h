#pragma once

#include "tdatasource.h"

#include <QString>

#include <functional>

class TField;

// Binds one control to one field of a data source: tells the control when to show the field again and
// when to write its value, and puts the dataset into edit state on the control's first change.
class TFieldDataLink : public DataSourceLink
{
public:
    TDataSource *DataSource() const { return linkedSource(); }
    void setDataSource(TDataSource *source);
    QString FieldName() const { return m_fieldName; }
    void setFieldName(const QString &name);
    bool ReadOnly() const { return m_readOnly; }
    void setReadOnly(bool on);

    TDaoTable *DataSet() const { return linkedDataSet(); }
    // The bound field of the open dataset, or nullptr.
    TField *Field() const;
    // Writes the control's text into the bound field.
    void writeField(const QString &text);
    bool Editing() const;
    // Whether a change in the control can reach the field.
    bool CanModify() const;
    // Puts the dataset into edit state when allowed; true when it is in edit or insert state afterwards.
    // The control keeps what the user typed: it is not reloaded by the change of state this causes.
    bool Edit();
    bool Modified() const { return m_modified; }
    void setModified() { m_modified = true; }

    // The control shows the field again.
    std::function<void()> onDataChange;
    // The control writes its value into the field.
    std::function<void()> onUpdateData;
    // The control follows a change of state (read-only or not).
    std::function<void()> onStateChange;

    void dataSourceEvent(DataEvent event, qint64 info) override;

private:
    void reload();

    QString m_fieldName;
    bool m_readOnly = false;
    bool m_modified = false;
    bool m_startingEdit = false;
    bool m_writing = false;
};
