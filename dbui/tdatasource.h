#pragma once

#include "store/daodatalink.h"

#include <QObject>
#include <QPointer>

#include <vector>

class DataSourceLink;

// Connects a dataset to the controls that show it, and tells the program when the current record or
// the state changes.
class TDataSource : public QObject, public DaoDataLink
{
    Q_OBJECT

public:
    explicit TDataSource(QObject *parent = nullptr);
    ~TDataSource() override;

    TDaoTable *DataSet() const;
    void setDataSet(TDaoTable *dataSet);
    // Whether a change in a bound control puts the dataset into edit state by itself.
    bool AutoEdit() const { return m_autoEdit; }
    void setAutoEdit(bool on) { m_autoEdit = on; }
    TDataSetState State() const;
    // Puts a browsing dataset into edit state when AutoEdit is on.
    void Edit();

    void addLink(DataSourceLink *link);
    void removeLink(DataSourceLink *link);

    void dataEvent(TDaoTable &table, DataEvent event, qint64 info) override;

Q_SIGNALS:
    // The current record or the set changed; `field` is the index of the one field that changed, or -1.
    void DataChange(int field);
    void StateChange();
    void UpdateData();
    // A record was deleted (its bookmark key), so lists of bookmarks can forget it.
    void RecordDeleted(qint64 key);

private:
    QPointer<TDaoTable> m_dataSet;
    bool m_autoEdit = true;
    std::vector<DataSourceLink *> m_links;
};

// Something bound to a data source: a data-aware control's field link, the grid's model. It stays in
// the source's list of links while both live.
class DataSourceLink
{
public:
    DataSourceLink() = default;
    virtual ~DataSourceLink();
    DataSourceLink(const DataSourceLink &) = delete;
    DataSourceLink &operator=(const DataSourceLink &) = delete;

    // Called directly, not through a signal, so that an error of a control writing its value (a text
    // that is no valid date) leaves Post as an exception.
    virtual void dataSourceEvent(DataEvent event, qint64 info) = 0;

protected:
    TDataSource *linkedSource() const { return m_source; }
    TDaoTable *linkedDataSet() const { return m_source ? m_source->DataSet() : nullptr; }
    // Moves the link to another source (or to none); false when it is bound to that source already.
    bool linkTo(TDataSource *source);

private:
    QPointer<TDataSource> m_source;
};
