#include "daogridmodel.h"

#include "store/tdaotable.h"

#include <exception>

DaoGridModel::DaoGridModel(QObject *parent)
    : QAbstractTableModel(parent)
{ }

void DaoGridModel::setDataSource(TDataSource *source)
{
    if (!linkTo(source))
        return;
    m_selected.Clear();
    reset();
}

void DaoGridModel::setColumns(const QList<TColumn> &columns)
{
    m_columns = columns;
    reset();
}

void DaoGridModel::setShowCheckBoxes(bool on)
{
    m_checkBoxes = on;
    if (m_rows > 0)
        Q_EMIT dataChanged(index(0, IndicatorColumn), index(m_rows - 1, IndicatorColumn));
}

QList<TColumn> DaoGridModel::shownColumns() const
{
    QList<TColumn> columns;
    if (!m_columns.isEmpty()) {
        for (const TColumn &column : m_columns) {
            if (column.Visible)
                columns.append(column);
        }
        return columns;
    }
    TDaoTable *table = dataSet();
    if (table && table->Active()) {
        for (int f = 0; f < table->FieldCount(); ++f)
            columns.append(TColumn {table->Fields(f).FieldName(), QString(), 100, true});
    }
    return columns;
}

void DaoGridModel::reset()
{
    beginResetModel();
    TDaoTable *table = dataSet();
    const bool active = table && table->Active();
    m_shown = shownColumns();
    m_shownIndex.clear();
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns.at(i).Visible)
            m_shownIndex.append(i);
    }
    m_fieldIndex.clear();
    for (const TColumn &column : m_shown) {
        const TField *field = active ? table->FindField(column.FieldName) : nullptr;
        m_fieldIndex.append(field ? field->Index() : -1);
    }
    m_rows = active ? table->RecordCount() + (table->State() == TDataSetState::dsInsert ? 1 : 0) : 0;
    m_current = active ? table->currentRow() : -1;
    endResetModel();
    Q_EMIT currentRowChanged(m_current);
}

int DaoGridModel::columnOfSection(int section) const
{
    return m_shownIndex.value(section - 1, -1);
}

int DaoGridModel::sectionOfColumn(int column) const
{
    const qsizetype shown = m_shownIndex.indexOf(column);
    return shown < 0 ? -1 : int(shown) + 1;
}

bool DaoGridModel::isRowSelected(int row) const
{
    const TDaoTable *table = dataSet();
    return table && m_selected.contains(table->bookmarkAt(row));
}

void DaoGridModel::setRowSelected(int row, bool selected)
{
    const TDaoTable *table = dataSet();
    if (!table)
        return;
    const TBookmark bookmark = table->bookmarkAt(row);
    if (selected ? m_selected.insert(bookmark) : m_selected.remove(bookmark)) {
        indicatorChanged(row);
        Q_EMIT selectionChanged();
    }
}

void DaoGridModel::selectRange(int first, int last)
{
    const TDaoTable *table = dataSet();
    if (!table)
        return;
    bool changed = false;
    for (int row = std::min(first, last); row <= std::max(first, last); ++row)
        changed = m_selected.insert(table->bookmarkAt(row)) || changed;
    if (changed)
        selectionChangedAll();
}

void DaoGridModel::selectAll()
{
    const TDaoTable *table = dataSet();
    if (!table || !table->Active())
        return;
    std::vector<TBookmark> all;
    all.reserve(table->RecordCount());
    for (int row = 0; row < table->RecordCount(); ++row)
        all.push_back(table->bookmarkAt(row));
    m_selected.assign(std::move(all));
    selectionChangedAll();
}

void DaoGridModel::clearSelection()
{
    if (m_selected.Clear())
        selectionChangedAll();
}

void DaoGridModel::selectionChangedAll()
{
    if (m_rows > 0)
        Q_EMIT dataChanged(index(0, IndicatorColumn), index(m_rows - 1, IndicatorColumn), {Qt::CheckStateRole});
    Q_EMIT selectionChanged();
}

void DaoGridModel::indicatorChanged(int row)
{
    if (row >= 0 && row < m_rows)
        Q_EMIT dataChanged(index(row, IndicatorColumn), index(row, IndicatorColumn));
}

void DaoGridModel::rowChanged(int row)
{
    if (row >= 0 && row < m_rows)
        Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
}

int DaoGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int DaoGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_shown.size()) + 1;
}

QVariant DaoGridModel::data(const QModelIndex &index, int role) const
{
    TDaoTable *table = dataSet();
    if (!index.isValid() || index.row() >= m_rows || !table || !table->Active())
        return QVariant();
    const int row = index.row();
    if (index.column() == IndicatorColumn) {
        if (role == Qt::CheckStateRole && m_checkBoxes && row < table->RecordCount())
            return isRowSelected(row) ? Qt::Checked : Qt::Unchecked;
        if (role == Qt::DisplayRole && row == table->currentRow()) {
            switch (table->State()) {
            case TDataSetState::dsEdit:
                return QStringLiteral("I");
            case TDataSetState::dsInsert:
                return QStringLiteral("*");
            default:
                return QStringLiteral("\u25B6");
            }
        }
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        return QVariant();
    }
    if (role != Qt::DisplayRole)
        return QVariant();
    const int field = m_fieldIndex.value(index.column() - 1, -1);
    if (field < 0)
        return QVariant();
    try {
        QString text = table->displayTextAt(row, field);
        // One line per row: bodies and Scripture lists hold line breaks.
        text.replace(QLatin1String("\r\n"), QLatin1String(" "));
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        text.replace(QLatin1Char('\r'), QLatin1Char(' '));
        return text;
    } catch (const std::exception &) {
        // Painting cannot report an engine error; the dataset's next operation will.
        return QVariant();
    }
}

bool DaoGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.column() != IndicatorColumn || role != Qt::CheckStateRole || !m_checkBoxes)
        return false;
    setRowSelected(index.row(), value.toInt() == Qt::Checked);
    return true;
}

QVariant DaoGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::AccessibleTextRole && section == IndicatorColumn)
        return QStringLiteral("Selected");
    // The row headers are hidden, but a screen reader still meets them: they say the row's number.
    if (orientation == Qt::Vertical && role == Qt::AccessibleTextRole && section >= 0 && section < m_rows)
        return QString::number(section + 1);
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section > m_shown.size())
        return QVariant();
    return section == IndicatorColumn ? QString() : m_shown.at(section - 1).caption();
}

Qt::ItemFlags DaoGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const TDaoTable *table = dataSet();
    if (index.column() == IndicatorColumn && m_checkBoxes && table && index.row() < table->RecordCount())
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

void DaoGridModel::dataSourceEvent(DataEvent event, qint64 info)
{
    TDaoTable *table = dataSet();
    switch (event) {
    case DataEvent::ActiveChange:
        // A new result: bookmarks of the old one mean nothing.
        if (m_selected.Clear())
            Q_EMIT selectionChanged();
        reset();
        break;
    case DataEvent::DataSetChange:
        reset();
        break;
    case DataEvent::DataSetScroll: {
        const int old = m_current;
        m_current = table ? table->currentRow() : -1;
        indicatorChanged(old);
        indicatorChanged(m_current);
        Q_EMIT currentRowChanged(m_current);
        break;
    }
    case DataEvent::RecordChange:
    case DataEvent::FieldChange:
        rowChanged(table ? table->currentRow() : -1);
        break;
    case DataEvent::UpdateState:
        indicatorChanged(table ? table->currentRow() : -1);
        break;
    case DataEvent::RecordDeleted:
        if (m_selected.remove(TBookmark(info)))
            Q_EMIT selectionChanged();
        break;
    case DataEvent::UpdateRecord:
        break;
    }
}
