#pragma once

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QSizeF>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextFormat>

#include <bit>
#include <vector>

class CodePage;
class QTextCursor;

namespace rtfdetail {

constexpr int DefaultHalfPoints = 24;
constexpr double TwipsPerPixel = 15.0; // 1440 twips per inch, 96 pixels per inch

// A picture that the document cannot draw (a metafile) shows a placeholder and keeps, in these properties
// of its image format, the words of its RTF picture group and its data, to be written back as it came.
constexpr int PictureWordsProperty = QTextFormat::UserProperty + 2;
constexpr int PictureDataProperty = QTextFormat::UserProperty + 3;

enum class Vertical : quint8
{
    Baseline,
    Super,
    Sub,
};

struct CharState
{
    int font = -1; // number in the font table
    int halfPoints = DefaultHalfPoints;
    int foreground = -1; // index in the colour table, -1 automatic
    int background = -1;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    Vertical vertical = Vertical::Baseline;

    bool operator==(const CharState &) const = default;
};

struct CharStateHash
{
    size_t operator()(const CharState &s) const noexcept
    {
        size_t h = size_t(s.font) * 0x9E3779B97F4A7C15ull;
        h ^= size_t(s.halfPoints) + 0x7F4A7C15 + (h << 6) + (h >> 2);
        h ^= (size_t(s.foreground) + 1) * 131 + (size_t(s.background) + 1) * 65599 + (h << 6) + (h >> 2);
        h ^= size_t(s.bold) | size_t(s.italic) << 1 | size_t(s.underline) << 2 | size_t(s.strike) << 3
            | size_t(s.vertical) << 4;
        return h;
    }
};

enum class Align : quint8
{
    Left,
    Center,
    Right,
    Justify,
};

// Paragraph properties in twips.
struct ParaState
{
    Align align = Align::Left;
    bool pageBreakBefore = false;
    int left = 0;
    int right = 0;
    int firstLine = 0;
    int before = 0;
    int after = 0;
    int level = 0; // table nesting depth: 0 outside tables
    int list = 0; // \ls: the list override, 0 none
    int listLevel = 0;

    bool operator==(const ParaState &) const = default;
};

struct ParaStateHash
{
    size_t operator()(const ParaState &s) const noexcept
    {
        size_t h = size_t(s.align) | size_t(s.pageBreakBefore) << 2;
        for (const int v : {s.left, s.right, s.firstLine, s.before, s.after, s.level, s.list, s.listLevel})
            h ^= size_t(unsigned(v)) + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
        return h;
    }
};

// A run of one format, its text a slice of the content's text; or a picture.
struct Piece
{
    int format = 0;
    int picture = -1;
    qsizetype start = 0;
    qsizetype length = 0;
};

struct Paragraph
{
    int block = 0;
    int charFormat = 0;
    size_t firstPiece = 0;
    int cell = -1; // index in the content's cells, -1 outside tables
    int list = -1; // index in the content's lists
};

struct Picture
{
    QString name;
    QByteArray data;
    QSizeF size; // pixels
    // A picture that cannot be drawn: data is its placeholder, these what it came as.
    QByteArray words;
    QByteArray original;
};

struct TableCell
{
    int table = 0;
    int row = 0;
    int column = 0;
    int rowSpan = 1;
    int columnSpan = 1;
    int merge = 0; // CellMergeFlag
    int left = 0; // twips; the edges place cells of rows of different widths in one grid of columns
    int right = -1; // -1 when the row gave no \cellx for the cell
    QTextTableCellFormat format;
};

struct Table
{
    int parentCell = -1; // the cell it is nested in
    int columns = 0;
    std::vector<int> widths; // twips per column, empty when the rows do not say
    std::vector<std::vector<int>> rows; // cell indexes
};

// What a parse produced, built into a document only when the whole parse succeeded.
struct Content
{
    // The text of all runs in one buffer, so that a run costs no allocation of its own.
    QString text;
    std::vector<Piece> pieces;
    std::vector<Paragraph> paragraphs;
    std::vector<QTextCharFormat> charFormats;
    std::vector<QTextBlockFormat> blockFormats;
    std::vector<Picture> pictures;
    std::vector<TableCell> cells;
    std::vector<Table> tables;
    std::vector<QTextListFormat> lists;
    // The last paragraph was closed by \par with nothing after it.
    bool endsWithParagraphMark = false;
};

// An entry of the font table.
struct Font
{
    QString family;
    const CodePage *codePage = nullptr; // null: the document's
};

// Maps states to format indexes in one flat table with open addressing: a lookup touches one or two
// cache lines where a node-based map would chase several pointers, which tells in bodies of many formats.
template<typename Key, typename Hash> class FlatIndex
{
public:
    // The index stored for the key, or `next` stored and returned when the key is new; `inserted` says which.
    int findOrInsert(const Key &key, int next, bool *inserted)
    {
        if ((m_count + 1) * 2 > m_slots.size())
            grow();
        const size_t mask = m_slots.size() - 1;
        for (size_t i = home(key);; i = (i + 1) & mask) {
            Slot &slot = m_slots[i];
            if (slot.index < 0) {
                slot = Slot {key, next};
                ++m_count;
                *inserted = true;
                return next;
            }
            if (slot.key == key) {
                *inserted = false;
                return slot.index;
            }
        }
    }

private:
    struct Slot
    {
        Key key {};
        int index = -1;
    };

    void grow()
    {
        std::vector<Slot> old(m_slots.empty() ? 64 : m_slots.size() * 2);
        old.swap(m_slots);
        m_shift = 64 - std::countr_zero(m_slots.size());
        const size_t mask = m_slots.size() - 1;
        for (const Slot &slot : old) {
            if (slot.index < 0)
                continue;
            size_t i = home(slot.key);
            while (m_slots[i].index >= 0)
                i = (i + 1) & mask;
            m_slots[i] = slot;
        }
    }

    // The high bits of a Fibonacci product, so that keys differing only in their low bits spread.
    size_t home(const Key &key) const { return size_t((quint64(Hash {}(key)) * 0x9E3779B97F4A7C15ull) >> m_shift); }

    std::vector<Slot> m_slots;
    size_t m_count = 0;
    int m_shift = 64;
};

// Makes each distinct character or paragraph state into a format of the content once.
class FormatCache
{
public:
    int charFormatIndex(
        Content &content, const CharState &s, const QHash<int, Font> &fonts, const std::vector<QColor> &colors);
    int blockFormatIndex(Content &content, const ParaState &s);

private:
    FlatIndex<CharState, CharStateHash> m_charFormatIndex;
    FlatIndex<ParaState, ParaStateHash> m_blockFormatIndex;
};

// Inserts the content at the cursor as one edit block, its pictures as resources of the cursor's document.
void build(QTextCursor &cursor, const Content &c);

} // namespace rtfdetail
