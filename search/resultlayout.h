#pragma once

#include "store/recordkind.h"

#include <QString>

#include <optional>

// Sizes and alignments of the result pages, apart from the widgets that carry them.
namespace ResultLayout {

// The side of the top area the top detail panel stands on.
enum class Edge
{
    None,
    Top,
    Bottom,
    Left,
    Right,
};

struct TopArea
{
    Edge detailEdge = Edge::None;
    int detailSize = 0; // height for Top and Bottom, width for Left and Right
    int minimumHeight = 0; // the top area is raised to this height when it is lower
};

// Grid alignment 0 Top, 1 Bottom, 2 Left, 3 Right (where the grid stands next to the top detail panel);
// nullopt for any other value, which leaves the layout as it is.
std::optional<TopArea> topArea(RecordKind kind, int gridAlignment);

// Minimum size of the illustration page's splitter for a view type (0 simple, 1 detailed); nullopt
// for other view types, which leave it unchanged.
std::optional<int> splitterMinimumSize(int viewType, Edge illustrationDetailEdge);

// Height of the top area over the height of its page; 1.0 once the grid has no height left.
double gridResultRatio(int gridHeight, int topAreaHeight, int pageHeight);
// Width of the search-tree pane over the width of the main panel; 0 once the pane has no width.
double searchTreeRatio(int treeWidth, int mainPanelWidth);
// A ratio applied to a length, truncated to whole pixels.
int appliedLength(int length, double ratio);

} // namespace ResultLayout

// Sort state of one result grid for the whole run: each click on the same title steps through ascending,
// descending and the database's own order.
class ResultSortState
{
public:
    struct Step
    {
        QString sortText; // "[Title] ASC", "[Title] DESC", "[Title]"
        std::optional<int> restoreColumn; // title of the previous column, back to its defaults
    };

    Step titleClick(const QString &fieldName, int column);

    QString fieldName() const { return m_fieldName; }
    QString direction() const { return m_direction; }
    std::optional<int> column() const { return m_column; }

private:
    QString m_fieldName;
    QString m_direction;
    std::optional<int> m_column;
};
