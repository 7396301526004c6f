#include "rtfcontent.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <algorithm>

namespace rtfdetail {

namespace {

// Qt 6.4 hashes every font family list alike, so a document of many families would search all its
// formats on each insertion. The family once more as a plain text makes the hashes differ.
constexpr int FamilyHashProperty = QTextFormat::UserProperty + 1;

} // namespace

int FormatCache::charFormatIndex(
    Content &content, const CharState &s, const QHash<int, Font> &fonts, const std::vector<QColor> &colors)
{
    bool inserted = false;
    const int index = m_charFormatIndex.findOrInsert(s, int(content.charFormats.size()), &inserted);
    if (!inserted)
        return index;
    QTextCharFormat f;
    const auto font = fonts.constFind(s.font);
    if (font != fonts.constEnd() && !font->family.isEmpty()) {
        f.setFontFamilies(QStringList {font->family});
        f.setProperty(FamilyHashProperty, font->family);
    }
    f.setFontPointSize(s.halfPoints / 2.0);
    if (s.bold)
        f.setFontWeight(QFont::Bold);
    if (s.italic)
        f.setFontItalic(true);
    if (s.underline)
        f.setFontUnderline(true);
    if (s.strike)
        f.setFontStrikeOut(true);
    if (s.foreground >= 0 && size_t(s.foreground) < colors.size() && colors[s.foreground].isValid())
        f.setForeground(colors[s.foreground]);
    if (s.background >= 0 && size_t(s.background) < colors.size() && colors[s.background].isValid())
        f.setBackground(colors[s.background]);
    if (s.vertical == Vertical::Super)
        f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (s.vertical == Vertical::Sub)
        f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    content.charFormats.push_back(f);
    return index;
}

int FormatCache::blockFormatIndex(Content &content, const ParaState &s)
{
    bool inserted = false;
    const int index = m_blockFormatIndex.findOrInsert(s, int(content.blockFormats.size()), &inserted);
    if (!inserted)
        return index;
    QTextBlockFormat f;
    switch (s.align) {
    case Align::Left:
        break;
    case Align::Center:
        f.setAlignment(Qt::AlignHCenter);
        break;
    case Align::Right:
        f.setAlignment(Qt::AlignRight);
        break;
    case Align::Justify:
        f.setAlignment(Qt::AlignJustify);
        break;
    }
    if (s.left)
        f.setLeftMargin(s.left / TwipsPerPixel);
    if (s.right)
        f.setRightMargin(s.right / TwipsPerPixel);
    if (s.firstLine)
        f.setTextIndent(s.firstLine / TwipsPerPixel);
    if (s.before)
        f.setTopMargin(s.before / TwipsPerPixel);
    if (s.after)
        f.setBottomMargin(s.after / TwipsPerPixel);
    if (s.pageBreakBefore)
        f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    content.blockFormats.push_back(f);
    return index;
}

namespace {

// Inserts the paragraphs in order, opening each table where its first paragraph comes and leaving it after
// its last, so that nested tables go into the cells that hold them.
class Builder
{
public:
    Builder(QTextCursor &cursor, const Content &c)
        : m_cursor(cursor)
        , m_c(c)
    { }

    void run();

private:
    struct Level
    {
        int table = -1;
        QTextTable *qtable = nullptr;
        int cell = -1;
    };

    void enterCells(int cell);
    void leaveTables(size_t depth);
    void openTable(int table);
    void insertPieces(size_t from, size_t to);

    QTextCursor &m_cursor;
    const Content &m_c;
    std::vector<Level> m_levels;
    std::vector<std::pair<QTextTable *, int>> m_built;
    std::vector<QTextList *> m_lists;
    // The cursor stands in an empty paragraph that the next paragraph fills: a new cell or after a table.
    bool m_fresh = false;
    bool m_inNewCell = false;
};

void Builder::leaveTables(size_t depth)
{
    while (m_levels.size() > depth) {
        QTextTable *table = m_levels.back().qtable;
        m_levels.pop_back();
        m_cursor = table->lastCursorPosition();
        m_cursor.movePosition(QTextCursor::NextBlock);
        m_fresh = true;
        m_inNewCell = false;
    }
}

void Builder::openTable(int index)
{
    const Table &table = m_c.tables[index];
    QTextTableFormat format;
    format.setBorderCollapse(true);
    format.setBorder(0);
    format.setCellSpacing(0);
    format.setCellPadding(0);
    if (!table.widths.empty()) {
        QList<QTextLength> widths;
        for (const int twips : table.widths)
            widths.append(QTextLength(QTextLength::FixedLength, twips / TwipsPerPixel));
        format.setColumnWidthConstraints(widths);
    }
    QTextTable *qtable
        = m_cursor.insertTable(std::max<int>(1, int(table.rows.size())), std::max(1, table.columns), format);
    for (const std::vector<int> &row : table.rows) {
        for (const int cell : row) {
            const TableCell &tc = m_c.cells[cell];
            qtable->cellAt(tc.row, tc.column).setFormat(tc.format);
        }
    }
    m_levels.push_back(Level {index, qtable, -1});
    m_built.emplace_back(qtable, index);
}

// Moves the cursor into the cell, through the tables around it.
void Builder::enterCells(int cell)
{
    std::vector<int> chain;
    for (int c = cell; c >= 0; c = m_c.tables[m_c.cells[c].table].parentCell)
        chain.push_back(c);
    std::reverse(chain.begin(), chain.end());
    size_t same = 0;
    while (same < chain.size() && same < m_levels.size() && m_levels[same].table == m_c.cells[chain[same]].table)
        ++same;
    leaveTables(same);
    for (size_t d = 0; d < chain.size(); ++d) {
        const TableCell &tc = m_c.cells[chain[d]];
        if (d >= m_levels.size())
            openTable(tc.table);
        if (m_levels[d].cell != chain[d]) {
            m_levels.resize(d + 1);
            m_levels[d].cell = chain[d];
            m_cursor = m_levels[d].qtable->cellAt(tc.row, tc.column).firstCursorPosition();
            m_fresh = true;
            m_inNewCell = true;
        }
    }
}

void Builder::insertPieces(size_t from, size_t to)
{
    for (size_t k = from; k < to; ++k) {
        const Piece &piece = m_c.pieces[k];
        if (piece.picture < 0) {
            m_cursor.insertText(
                QString::fromRawData(m_c.text.constData() + piece.start, piece.length), m_c.charFormats[piece.format]);
            continue;
        }
        const Picture &picture = m_c.pictures[piece.picture];
        QTextImageFormat image;
        image.setName(picture.name);
        image.setWidth(picture.size.width());
        image.setHeight(picture.size.height());
        if (!picture.original.isEmpty()) {
            image.setProperty(PictureWordsProperty, picture.words);
            image.setProperty(PictureDataProperty, picture.original);
        }
        m_cursor.insertImage(image);
    }
}

void Builder::run()
{
    QTextDocument *doc = m_cursor.document();
    for (const Picture &picture : m_c.pictures)
        doc->addResource(QTextDocument::ImageResource, QUrl(picture.name), picture.data);
    m_cursor.beginEditBlock();
    const bool textAfter = !m_cursor.atBlockEnd();
    // The first paragraph brings its format when it starts the block or when its own mark ends it.
    const bool firstFormatted = m_cursor.atBlockStart() || m_c.paragraphs.size() > 1 || m_c.endsWithParagraphMark;
    const QTextBlockFormat tailBlockFormat = m_cursor.blockFormat();
    const QTextCharFormat tailCharFormat = m_cursor.blockCharFormat();
    m_lists.assign(m_c.lists.size(), nullptr);
    for (size_t i = 0; i < m_c.paragraphs.size(); ++i) {
        const Paragraph &paragraph = m_c.paragraphs[i];
        const QTextBlockFormat &blockFormat = m_c.blockFormats[paragraph.block];
        const QTextCharFormat &blockCharFormat = m_c.charFormats[paragraph.charFormat];
        if (paragraph.cell >= 0)
            enterCells(paragraph.cell);
        else
            leaveTables(0);
        if (m_fresh && m_inNewCell) {
            // A cell keeps its own format in the character format of its first paragraph's mark.
            m_cursor.setBlockFormat(blockFormat);
            m_cursor.mergeBlockCharFormat(blockCharFormat);
        } else if (m_fresh || (i == 0 && firstFormatted)) {
            m_cursor.setBlockFormat(blockFormat);
            m_cursor.setBlockCharFormat(blockCharFormat);
        } else if (i > 0) {
            m_cursor.insertBlock(blockFormat, blockCharFormat);
        }
        m_fresh = false;
        m_inNewCell = false;
        if (paragraph.list >= 0) {
            QTextList *&list = m_lists[paragraph.list];
            if (list)
                list->add(m_cursor.block());
            else
                list = m_cursor.createList(m_c.lists[paragraph.list]);
        }
        const size_t end = i + 1 < m_c.paragraphs.size() ? m_c.paragraphs[i + 1].firstPiece : m_c.pieces.size();
        insertPieces(paragraph.firstPiece, end);
    }
    leaveTables(0);
    for (const auto &[qtable, index] : m_built) {
        for (const std::vector<int> &row : m_c.tables[index].rows) {
            for (const int cell : row) {
                const TableCell &tc = m_c.cells[cell];
                if (tc.rowSpan > 1 || tc.columnSpan > 1)
                    qtable->mergeCells(tc.row, tc.column, tc.rowSpan, tc.columnSpan);
            }
        }
    }
    if (m_c.endsWithParagraphMark && textAfter)
        m_cursor.insertBlock(tailBlockFormat, tailCharFormat);
    m_cursor.endEditBlock();
}

} // namespace

void build(QTextCursor &cursor, const Content &c)
{
    Builder(cursor, c).run();
}

} // namespace rtfdetail
