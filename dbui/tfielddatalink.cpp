#include "tfielddatalink.h"

#include "store/tdaotable.h"

#include <QScopedValueRollback>

void TFieldDataLink::setDataSource(TDataSource *source)
{
    if (linkTo(source))
        reload();
}

void TFieldDataLink::setFieldName(const QString &name)
{
    m_fieldName = name;
    reload();
}

void TFieldDataLink::setReadOnly(bool on)
{
    m_readOnly = on;
    if (onStateChange)
        onStateChange();
}

TField *TFieldDataLink::Field() const
{
    TDaoTable *table = DataSet();
    return table && !m_fieldName.isEmpty() ? table->FindField(m_fieldName) : nullptr;
}

void TFieldDataLink::writeField(const QString &text)
{
    Field()->setAsString(text);
}

bool TFieldDataLink::Editing() const
{
    TDaoTable *table = DataSet();
    return table && (table->State() == TDataSetState::dsEdit || table->State() == TDataSetState::dsInsert);
}

bool TFieldDataLink::CanModify() const
{
    const TField *field = Field();
    return !m_readOnly && field && !field->ReadOnly();
}

bool TFieldDataLink::Edit()
{
    if (!CanModify())
        return false;
    if (!Editing()) {
        QScopedValueRollback<bool> starting(m_startingEdit, true);
        linkedSource()->Edit();
    }
    return Editing();
}

void TFieldDataLink::reload()
{
    m_modified = false;
    if (onDataChange)
        onDataChange();
}

void TFieldDataLink::dataSourceEvent(DataEvent event, qint64 info)
{
    switch (event) {
    case DataEvent::UpdateRecord:
        if (m_modified && onUpdateData) {
            QScopedValueRollback<bool> writing(m_writing, true);
            onUpdateData();
            m_modified = false;
        }
        break;
    case DataEvent::FieldChange: {
        const TField *field = Field();
        if (field && field->Index() == info && !m_writing && !m_startingEdit)
            reload();
        break;
    }
    case DataEvent::ActiveChange:
    case DataEvent::UpdateState:
        if (onStateChange)
            onStateChange();
        if (event == DataEvent::ActiveChange)
            reload();
        break;
    case DataEvent::DataSetChange:
    case DataEvent::DataSetScroll:
    case DataEvent::RecordChange:
        if (!m_startingEdit)
            reload();
        break;
    case DataEvent::RecordDeleted:
        break;
    }
}
