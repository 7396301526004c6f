#pragma once

#include "tbookmarklist.h"
#include "tdatasource.h"

#include <QAbstractTableModel>
#include <QList>

// A column of the grid: the field it shows, its title, its width in pixels and whether it is shown.
struct TColumn
{
    QString FieldName;
    QString Title;
    int Width = 64;
    bool Visible = true;

    QString caption() const { return Title.isEmpty() ? FieldName : Title; }
};

// The rows of a dataset for a grid, read through the dataset's cache by row, without moving its cursor.
// Column 0 is the row indicator: the current record's mark and the selection check box. Column i + 1
// shows the grid's i-th visible column; hidden columns are not in the model at all, so that nothing that
// reads the model (a screen reader's table) meets them. The selected rows are kept as bookmarks.
class DaoGridModel : public QAbstractTableModel, public DataSourceLink
{
    Q_OBJECT

public:
    static constexpr int IndicatorColumn = 0;

    explicit DaoGridModel(QObject *parent = nullptr);

    TDataSource *dataSource() const { return linkedSource(); }
    void setDataSource(TDataSource *source);
    TDaoTable *dataSet() const { return linkedDataSet(); }
    // Without defined columns every field of the dataset is a column.
    void setColumns(const QList<TColumn> &columns);
    const QList<TColumn> &columns() const { return m_columns; }
    // The index in columns() of what a model column shows, -1 for the indicator, for a column of a field
    // without defined columns, and for a section out of range.
    int columnOfSection(int section) const;
    // The model column showing columns()[column], -1 when it is hidden.
    int sectionOfColumn(int column) const;
    void setShowCheckBoxes(bool on);

    const TBookmarkList &selectedRows() const { return m_selected; }
    bool isRowSelected(int row) const;
    void setRowSelected(int row, bool selected);
    void selectRange(int first, int last);
    void selectAll();
    void clearSelection();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    void dataSourceEvent(DataEvent event, qint64 info) override;

Q_SIGNALS:
    // The dataset's current record is now at `row` (-1 for none).
    void currentRowChanged(int row);
    void selectionChanged();

private:
    void reset();
    QList<TColumn> shownColumns() const;
    void indicatorChanged(int row);
    void rowChanged(int row);
    void selectionChangedAll();

    QList<TColumn> m_columns;
    // Snapshots taken at each reset, so that the model changes only with its notifications.
    QList<TColumn> m_shown;
    QList<int> m_shownIndex;
    QList<int> m_fieldIndex;
    int m_rows = 0;
    int m_current = -1;
    bool m_checkBoxes = true;
    TBookmarkList m_selected;
};
