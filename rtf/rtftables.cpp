#include "rtftables.h"

#include <algorithm>

namespace rtfdetail {

namespace {

constexpr int MaxTwips = 31680;
constexpr int MaxLevel = 64; // deeper tables are read into the cells at this depth
constexpr int MaxCells = 256; // per row, as in Word; more would make a grid of that many columns per row

} // namespace

TableReader::TableReader(Content &content, const std::vector<QColor> &colors)
    : m_content(content)
    , m_colors(colors)
{ }

TableReader::RowDef &TableReader::rowDef(int level)
{
    level = std::clamp(level, 1, MaxLevel);
    if (m_defs.size() < size_t(level))
        m_defs.resize(level);
    return m_defs[level - 1];
}

void TableReader::startRowDefinition(int level)
{
    m_defLevel = std::clamp(level, 1, MaxLevel);
    rowDef(m_defLevel) = RowDef {};
    m_border = nullptr;
}

void TableReader::cellBorder(BorderSide side)
{
    m_border = &rowDef(m_defLevel).pending.borders[side];
    *m_border = Border {};
}

void TableReader::rowBorder(BorderSide side)
{
    m_border = &rowDef(m_defLevel).rowBorders[side];
    *m_border = Border {};
}

void TableReader::borderStyle(int style)
{
    if (m_border)
        m_border->style = style;
}

void TableReader::borderWidth(int twips)
{
    if (m_border)
        m_border->width = std::clamp(twips, 0, 1440);
}

void TableReader::borderColor(int index)
{
    if (m_border)
        m_border->color = index;
}

void TableReader::cellShading(int index)
{
    rowDef(m_defLevel).pending.shading = index;
}

void TableReader::cellMerge(int flags)
{
    rowDef(m_defLevel).pending.merge |= flags;
}

void TableReader::cellRight(int twips)
{
    RowDef &def = rowDef(m_defLevel);
    def.pending.right = std::clamp(twips, -MaxTwips, MaxTwips);
    if (def.cells.size() < size_t(MaxCells))
        def.cells.push_back(def.pending);
    def.pending = CellDef {};
    m_border = nullptr;
}

void TableReader::rowLeft(int twips)
{
    rowDef(m_defLevel).left = std::clamp(twips, -MaxTwips, MaxTwips);
}

void TableReader::rowGap(int twips)
{
    rowDef(m_defLevel).gap = std::clamp(twips, 0, 1440);
}

int TableReader::openCell(OpenTable &open)
{
    if (open.cell >= 0)
        return open.cell;
    Table &table = m_content.tables[open.table];
    if (open.rowCells.size() >= size_t(MaxCells))
        return open.rowCells.back(); // the rest of an overlong row goes into its last cell
    open.cell = int(m_content.cells.size());
    TableCell cell;
    cell.table = open.table;
    cell.row = int(table.rows.size());
    cell.column = int(open.rowCells.size());
    m_content.cells.push_back(cell);
    open.rowCells.push_back(open.cell);
    return open.cell;
}

int TableReader::cellFor(int level)
{
    level = std::clamp(level, 0, MaxLevel);
    while (m_open.size() > size_t(level))
        closeTable();
    while (m_open.size() < size_t(level)) {
        const int parent = m_open.empty() ? -1 : openCell(m_open.back());
        OpenTable open;
        open.table = int(m_content.tables.size());
        m_open.push_back(open);
        Table table;
        table.parentCell = parent;
        m_content.tables.push_back(table);
    }
    return m_open.empty() ? -1 : openCell(m_open.back());
}

void TableReader::endCell()
{
    if (!m_open.empty())
        m_open.back().cell = -1;
}

void TableReader::endRow(int level)
{
    level = std::clamp(level, 1, MaxLevel);
    if (m_open.size() < size_t(level))
        return; // a row of no cells
    while (m_open.size() > size_t(level))
        closeTable();
    finishRow(m_open.back(), rowDef(level));
}

QTextTableCellFormat TableReader::cellFormat(const CellDef &cell, const RowDef &row, size_t index, size_t count) const
{
    QTextTableCellFormat f;
    for (int side = BorderTop; side <= BorderRight; ++side) {
        Border border = cell.borders[side];
        if (border.style < 0) {
            // The row's borders stand for the cells that have none of their own.
            const bool outer = (side == BorderLeft && index == 0) || (side == BorderRight && index + 1 == count)
                || side == BorderTop || side == BorderBottom;
            border = row.rowBorders[outer ? side : BorderInsideV];
            if (border.style < 0 && (side == BorderTop || side == BorderBottom))
                border = row.rowBorders[BorderInsideH];
        }
        const bool drawn = border.style >= 0;
        const qreal width = drawn ? std::max(1.0, border.width / TwipsPerPixel) : 0.0;
        const auto style = QTextFrameFormat::BorderStyle(drawn ? border.style : QTextFrameFormat::BorderStyle_None);
        const QBrush brush(
            border.color >= 0 && size_t(border.color) < m_colors.size() && m_colors[border.color].isValid()
                ? m_colors[border.color]
                : QColor(Qt::black));
        switch (side) {
        case BorderTop:
            f.setTopBorder(width);
            f.setTopBorderStyle(style);
            f.setTopBorderBrush(brush);
            break;
        case BorderLeft:
            f.setLeftBorder(width);
            f.setLeftBorderStyle(style);
            f.setLeftBorderBrush(brush);
            break;
        case BorderBottom:
            f.setBottomBorder(width);
            f.setBottomBorderStyle(style);
            f.setBottomBorderBrush(brush);
            break;
        default:
            f.setRightBorder(width);
            f.setRightBorderStyle(style);
            f.setRightBorderBrush(brush);
            break;
        }
    }
    if (cell.shading >= 0 && size_t(cell.shading) < m_colors.size() && m_colors[cell.shading].isValid())
        f.setBackground(m_colors[cell.shading]);
    const qreal padding = (row.gap > 0 ? row.gap : 108) / TwipsPerPixel;
    f.setLeftPadding(padding);
    f.setRightPadding(padding);
    return f;
}

void TableReader::finishRow(OpenTable &open, const RowDef &def)
{
    if (open.rowCells.empty())
        return;
    Table &table = m_content.tables[open.table];
    const size_t count = open.rowCells.size();
    for (size_t i = 0; i < count; ++i) {
        TableCell &cell = m_content.cells[open.rowCells[i]];
        const CellDef none;
        const CellDef &cellDef = i < def.cells.size() ? def.cells[i] : none;
        cell.format = cellFormat(cellDef, def, i, count);
        cell.merge = cellDef.merge;
        if (i < def.cells.size()) {
            cell.left = i == 0 ? def.left : def.cells[i - 1].right;
            cell.right = def.cells[i].right;
        }
    }
    table.rows.push_back(std::move(open.rowCells));
    open.rowCells.clear();
    open.cell = -1;
}

// Places the cells in one grid of columns: each distinct cell edge of the rows is a column edge, so that a
// cell as wide as two of another row spans two columns.
void TableReader::layOutColumns(Table &table)
{
    constexpr int Tolerance = 20; // twips: edges this close are one edge
    std::vector<int> edges;
    int left = MaxTwips;
    bool edgesKnown = true;
    for (const std::vector<int> &row : table.rows) {
        for (const int index : row) {
            const TableCell &cell = m_content.cells[index];
            edgesKnown = edgesKnown && cell.right > cell.left;
            edges.push_back(cell.right);
        }
        if (!row.empty())
            left = std::min(left, m_content.cells[row.front()].left);
    }
    std::sort(edges.begin(), edges.end());
    std::vector<int> grid;
    for (const int edge : edges) {
        if (grid.empty() || edge - grid.back() > Tolerance)
            grid.push_back(edge);
    }
    const auto columnOf = [&](int edge) {
        const auto it = std::lower_bound(grid.begin(), grid.end(), edge - Tolerance);
        return int(std::min<ptrdiff_t>(it - grid.begin(), ptrdiff_t(grid.size()) - 1));
    };
    for (const std::vector<int> &row : table.rows) {
        int next = 0;
        for (const int index : row) {
            TableCell &cell = m_content.cells[index];
            cell.column = next;
            if (edgesKnown)
                cell.columnSpan = std::max(1, columnOf(cell.right) - next + 1);
            next = cell.column + cell.columnSpan;
        }
        table.columns = std::max(table.columns, next);
    }
    if (edgesKnown && !grid.empty() && size_t(table.columns) == grid.size()) {
        for (const int edge : grid) {
            table.widths.push_back(std::max(1, edge - left));
            left = edge;
        }
    }
}

void TableReader::closeTable()
{
    OpenTable &open = m_open.back();
    finishRow(open, rowDef(int(m_open.size())));
    Table &table = m_content.tables[open.table];
    layOutColumns(table);
    // Merged cells: a first cell spans the cells after it (and below it) that are marked as merged into it.
    for (size_t r = 0; r < table.rows.size(); ++r) {
        const std::vector<int> &row = table.rows[r];
        for (size_t c = 0; c < row.size(); ++c) {
            TableCell &cell = m_content.cells[row[c]];
            if (cell.merge & MergeFirst) {
                for (size_t k = c + 1; k < row.size() && (m_content.cells[row[k]].merge & MergeNext); ++k)
                    cell.columnSpan += m_content.cells[row[k]].columnSpan;
            }
            if (cell.merge & MergeVerticalFirst) {
                for (size_t below = r + 1; below < table.rows.size(); ++below) {
                    const auto same = std::find_if(table.rows[below].begin(), table.rows[below].end(),
                        [&](int index) { return m_content.cells[index].column == cell.column; });
                    if (same == table.rows[below].end() || !(m_content.cells[*same].merge & MergeVerticalNext))
                        break;
                    ++cell.rowSpan;
                }
            }
        }
    }
    m_open.pop_back();
}

} // namespace rtfdetail
