#pragma once

#include "rtfcontent.h"
#include "rtfkeywords.h"

#include <QColor>

#include <deque>
#include <vector>

namespace rtfdetail {

// Builds the tables of the content from \trowd row definitions and the \cell and \row marks, at any
// nesting depth (\itap). Cells take their widths, borders and shading from the definition of their
// row that is in force when the row ends, as writers repeat a row's definition after its cells.
class TableReader
{
public:
    TableReader(Content &content, const std::vector<QColor> &colors);

    // \trowd: the words up to the next \trowd define the rows of the table at this depth.
    void startRowDefinition(int level);
    void cellBorder(BorderSide side);
    void rowBorder(BorderSide side);
    // A paragraph border: the \brdr words that follow belong to no table.
    void paragraphBorder() { m_border = nullptr; }
    void borderStyle(int style);
    void borderWidth(int twips);
    void borderColor(int index);
    void cellShading(int index);
    void cellMerge(int flags);
    void cellRight(int twips);
    void rowLeft(int twips);
    void rowGap(int twips);

    // The cell of a paragraph at the nesting depth, opening tables, rows and cells as needed; -1 at
    // depth 0, where the open tables end.
    int cellFor(int level);
    // The innermost open cell ends; the next paragraph at its depth starts the next cell.
    void endCell();
    // The open row of the table at the depth ends.
    void endRow(int level);
    // Ends every open table.
    void finish() { cellFor(0); }

private:
    struct Border
    {
        int style = -1; // a QTextFrameFormat::BorderStyle; -1 none
        int width = 0; // twips, 0 the thinnest line
        int color = -1;
    };
    struct CellDef
    {
        int right = 0; // twips from the row's left edge
        Border borders[4];
        int shading = -1;
        int merge = 0;
    };
    struct RowDef
    {
        int left = 0;
        int gap = 0;
        std::vector<CellDef> cells;
        CellDef pending; // the cell whose \cellx is still to come
        Border rowBorders[6];
    };
    struct OpenTable
    {
        int table = 0;
        int cell = -1; // the open cell, -1 between cells
        std::vector<int> rowCells;
    };

    RowDef &rowDef(int level);
    int openCell(OpenTable &open);
    void finishRow(OpenTable &open, const RowDef &def);
    void closeTable();
    void layOutColumns(Table &table);
    QTextTableCellFormat cellFormat(const CellDef &cell, const RowDef &row, size_t index, size_t count) const;

    Content &m_content;
    const std::vector<QColor> &m_colors;
    std::vector<OpenTable> m_open;
    // By depth; a deque, because m_border points into a definition while deeper ones are added.
    std::deque<RowDef> m_defs;
    int m_defLevel = 1; // the depth the row definition words describe
    Border *m_border = nullptr; // the border the \brdr words describe
};

} // namespace rtfdetail
