#include "resultlayout.h"

namespace ResultLayout {

std::optional<TopArea> topArea(RecordKind kind, int gridAlignment)
{
    const bool sermons = kind == RecordKind::Sermons;
    switch (gridAlignment) {
    case 0:
        return sermons ? TopArea {Edge::Bottom, 192, 242} : TopArea {Edge::Bottom, 146, 218};
    case 1:
        return sermons ? TopArea {Edge::Top, 172, 242} : TopArea {Edge::Top, 146, 218};
    case 2:
        return sermons ? TopArea {Edge::Right, 337, 192} : TopArea {Edge::Right, 308, 146};
    case 3:
        return sermons ? TopArea {Edge::Left, 337, 192} : TopArea {Edge::Left, 308, 146};
    default:
        return std::nullopt;
    }
}

std::optional<int> splitterMinimumSize(int viewType, Edge illustrationDetailEdge)
{
    if (viewType == 0)
        return 70;
    if (viewType == 1)
        return (illustrationDetailEdge == Edge::Top || illustrationDetailEdge == Edge::Bottom) ? 218 : 148;
    return std::nullopt;
}

double gridResultRatio(int gridHeight, int topAreaHeight, int pageHeight)
{
    if (gridHeight > 0 && pageHeight > 0)
        return double(topAreaHeight) / double(pageHeight);
    return 1.0;
}

double searchTreeRatio(int treeWidth, int mainPanelWidth)
{
    if (treeWidth > 0 && mainPanelWidth > 0)
        return double(treeWidth) / double(mainPanelWidth);
    return 0.0;
}

int appliedLength(int length, double ratio)
{
    return int(length * ratio);
}

} // namespace ResultLayout

ResultSortState::Step ResultSortState::titleClick(const QString &fieldName, int column)
{
    QString direction = QStringLiteral("ASC");
    if (m_column && fieldName == m_fieldName) {
        if (m_direction == QLatin1String("ASC"))
            direction = QStringLiteral("DESC");
        else if (m_direction == QLatin1String("DESC"))
            direction.clear();
    }

    Step step;
    if (m_column && *m_column != column)
        step.restoreColumn = m_column;
    step.sortText = QStringLiteral("[%1]").arg(fieldName);
    if (!direction.isEmpty())
        step.sortText += QLatin1Char(' ') + direction;

    m_fieldName = fieldName;
    m_direction = direction;
    m_column = column;
    return step;
}
