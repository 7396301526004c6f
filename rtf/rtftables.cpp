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
    }
    // The widths of the widest row stand for the columns.
    if (def.cells.size() >= count && count > size_t(table.columns)) {
        table.widths.clear();
        int left = def.left;
        for (size_t i = 0; i < count; ++i) {
            table.widths.push_back(std::max(0, def.cells[i].right - left));
            left = def.cells[i].right;
        }
    }
    table.columns = std::max(table.columns, int(count));
    table.rows.push_back(std::move(open.rowCells));
    open.rowCells.clear();
    open.cell = -1;
}

void TableReader::closeTable()
{
    OpenTable &open = m_open.back();
    finishRow(open, rowDef(int(m_open.size())));
    Table &table = m_content.tables[open.table];
    // Widths that do not add up (edges out of order) say nothing of the columns.
    if (size_t(table.columns) > table.widths.size()
        || std::find(table.widths.begin(), table.widths.end(), 0) != table.widths.end())
        table.widths.clear();
    // Merged cells: a first cell spans the cells after it (and below it) that are marked as merged into it.
    for (size_t r = 0; r < table.rows.size(); ++r) {
        const std::vector<int> &row = table.rows[r];
        for (size_t c = 0; c < row.size(); ++c) {
            TableCell &cell = m_content.cells[row[c]];
            if (cell.merge & MergeFirst) {
                while (
                    c + cell.columnSpan < row.size() && (m_content.cells[row[c + cell.columnSpan]].merge & MergeNext))
                    ++cell.columnSpan;
            }
            if (cell.merge & MergeVerticalFirst) {
                while (r + cell.rowSpan < table.rows.size() && c < table.rows[r + cell.rowSpan].size()
                    && (m_content.cells[table.rows[r + cell.rowSpan][c]].merge & MergeVerticalNext))
                    ++cell.rowSpan;
            }
        }
    }
    m_open.pop_back();
}

} // namespace rtfdetail
