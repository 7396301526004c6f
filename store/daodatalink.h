#pragma once

#include <QtGlobal>

class TDaoTable;

enum class TDataSetState
{
    dsInactive,
    dsBrowse,
    dsEdit,
    dsInsert
};

// What a dataset tells the data sources bound to it.
enum class DataEvent
{
    ActiveChange, // opened or closed
    DataSetChange, // rows of the set changed (opened, sorted, inserted, deleted, emptied)
    DataSetScroll, // another record became current
    RecordChange, // the current record's values changed (edit begun, cancelled, posted)
    FieldChange, // one field of the current record was set; info is the field index
    UpdateState, // the state changed
    UpdateRecord, // bound controls write their pending values now (before a post)
    RecordDeleted, // a record was deleted; info is its key
};

// Something bound to a dataset, notified of its changes: the data source.
class DaoDataLink
{
public:
    virtual ~DaoDataLink() = default;
    virtual void dataEvent(TDaoTable &table, DataEvent event, qint64 info) = 0;
};
