#include "tdatasource.h"

#include "store/tdaotable.h"

#include <algorithm>

TDataSource::TDataSource(QObject *parent)
    : QObject(parent)
{ }

TDataSource::~TDataSource()
{
    if (m_dataSet)
        m_dataSet->removeDataLink(this);
}

void TDataSource::setDataSet(TDaoTable *dataSet)
{
    if (dataSet == m_dataSet)
        return;
    if (m_dataSet)
        m_dataSet->removeDataLink(this);
    m_dataSet = dataSet;
    if (m_dataSet)
        m_dataSet->addDataLink(this);
    // Bound controls show the new dataset, or nothing.
    const std::vector<DataSourceLink *> links = m_links;
    for (DataSourceLink *link : links)
        link->dataSourceEvent(DataEvent::ActiveChange, 0);
    Q_EMIT StateChange();
    Q_EMIT DataChange(-1);
}

TDaoTable *TDataSource::DataSet() const
{
    return m_dataSet;
}

TDataSetState TDataSource::State() const
{
    return m_dataSet ? m_dataSet->State() : TDataSetState::dsInactive;
}

void TDataSource::Edit()
{
    if (m_autoEdit && State() == TDataSetState::dsBrowse)
        m_dataSet->Edit();
}

void TDataSource::addLink(DataSourceLink *link)
{
    if (std::find(m_links.begin(), m_links.end(), link) == m_links.end())
        m_links.push_back(link);
}

void TDataSource::removeLink(DataSourceLink *link)
{
    m_links.erase(std::remove(m_links.begin(), m_links.end(), link), m_links.end());
}

void TDataSource::dataEvent(TDaoTable &, DataEvent event, qint64 info)
{
    const std::vector<DataSourceLink *> links = m_links;
    for (DataSourceLink *link : links) {
        if (std::find(m_links.begin(), m_links.end(), link) != m_links.end())
            link->dataSourceEvent(event, info);
    }
    switch (event) {
    case DataEvent::FieldChange:
        Q_EMIT DataChange(int(info));
        break;
    case DataEvent::DataSetChange:
    case DataEvent::DataSetScroll:
    case DataEvent::RecordChange:
        Q_EMIT DataChange(-1);
        break;
    case DataEvent::ActiveChange:
    case DataEvent::UpdateState:
        Q_EMIT StateChange();
        break;
    case DataEvent::UpdateRecord:
        Q_EMIT UpdateData();
        break;
    case DataEvent::RecordDeleted:
        Q_EMIT RecordDeleted(info);
        break;
    }
}

DataSourceLink::~DataSourceLink()
{
    if (m_source)
        m_source->removeLink(this);
}

bool DataSourceLink::linkTo(TDataSource *source)
{
    if (m_source == source)
        return false;
    if (m_source)
        m_source->removeLink(this);
    m_source = source;
    if (m_source)
        m_source->addLink(this);
    return true;
}
