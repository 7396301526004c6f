#pragma once

#include "rtfcontent.h"
#include "rtfkeywords.h"
#include "rtflists.h"
#include "rtftables.h"

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QString>

#include <array>
#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

class CodePage;

namespace rtfdetail {

enum class Dest : quint8
{
    Text,
    FontTable,
    ColorTable,
    Picture,
    Upr, // the ANSI half of \upr: its Unicode half \ud is read instead
    Ignore, // words only: shape properties, the list table; a picture in a shape property is read
    PnText, // the text of a \pn label
    LevelText, // the template of a list level
};

// What a group began, to be finished when it closes.
enum class Opened : quint8
{
    Nothing,
    Picture,
    Note,
    Label,
    Pn,
    List,
    ListOverride,
};

struct Group
{
    CharState ch;
    ParaState para;
    const CodePage *codePage = nullptr;
    int uc = 1;
    Dest dest = Dest::Text;
    Opened opened = Opened::Nothing;
    bool note = false; // in a footnote, whose paragraphs go to the end of the body
};

// A Word 95 paragraph number (\pn).
struct PnState
{
    int level = 0; // 0 bullets, 1-9 outline levels, 10 body numbering; -1 a continuation without a label
    int numbering = 0; // as \levelnfc numbers it
    int start = 1;
    bool hang = false;
    QString before;
    QString after;
};

// The paragraphs of one flow: the body, or the footnotes that follow it.
struct Flow
{
    std::vector<Piece> pieces;
    std::vector<Paragraph> paragraphs;
    size_t paraFirstPiece = 0;
};

enum class PictureType : quint8
{
    None,
    Png,
    Jpeg,
    Dib,
    Other,
};

class RtfParser
{
public:
    explicit RtfParser(const QByteArray &bytes);

    bool parse();
    Content &content() { return m_content; }
    bool truncated() const { return m_truncated; }
    QString error() const { return m_error; }

private:
    struct Word
    {
        std::string_view name;
        bool hasParam = false;
        int param = 0;
    };

    void fail(const QString &why)
    {
        if (!m_failed)
            m_error = why;
        m_failed = true;
    }

    Word readWord();
    void openGroup();
    void closeGroup();
    void controlSequence();
    void controlWord(const Word &w);
    void controlSymbol(char c);
    void handleKeyword(const Keyword &k, const Word &w);
    void skipGroup();
    void skipBinary(qint64 count, bool keep);
    void textSpan();
    void escapedByte(char byte);
    void fontTableText(const char *s, qsizetype n);
    void colorTableText(const char *s, qsizetype n);
    void pictureText(const char *s, qsizetype n);
    void appendBytes(const char *s, qsizetype n);
    void appendUnit(char16_t unit);
    void ensureRun(const CharState &state);
    void flushPending();
    void closeRun();
    void endParagraph();
    void pageBreak();
    void finishDocument();
    void commitFont();
    void finishPicture();
    void closeSpecialGroup(Opened opened);
    void startNote();
    void appendNoteMark();
    void appendPnLabel();
    void endCell();
    void endRow();
    int listIndex(const ParaState &para);
    void appendSpecialText(const char *s, qsizetype n);
    void appendSpecialUnit(char16_t unit);
    bool opensDestination(Kw kw) const;
    const CodePage *fontNameCodePage() const;
    std::vector<Piece> &pieces() { return m_g->note ? m_notes.pieces : m_content.pieces; }
    size_t &paraFirstPiece() { return m_g->note ? m_notes.paraFirstPiece : m_paraFirstPiece; }
    const CodePage *fontCodePage(int number) const;
    int colorIndex(int param) const;
    int charFormatIndex(const CharState &s) { return m_formats.charFormatIndex(m_content, s, m_fonts, m_colors); }
    int blockFormatIndex(const ParaState &s) { return m_formats.blockFormatIndex(m_content, s); }

    const char *m_p;
    const char *m_end;
    std::vector<Group> m_groups;
    Group *m_g = nullptr;
    Content m_content;
    bool m_failed = false;
    bool m_done = false;
    bool m_truncated = false;
    QString m_error;

    const CodePage *m_docCodePage;
    int m_defaultFont = -1;
    int m_skip = 0; // fallback characters still to skip after \u
    bool m_ignorable = false; // \* seen, the next control word names the destination
    bool m_groupStart = false; // nothing read yet in the group just opened
    bool m_ignorableAtStart = false;
    // Groups nested beyond the depth limit: they share the deepest group, which is restored when they close.
    int m_excessDepth = 0;
    Group m_excessSaved;

    QHash<int, Font> m_fonts;
    bool m_fontPending = false;
    size_t m_fontDepth = 0; // group depth of the entry's \f, whose group closing ends the entry
    int m_fontNumber = 0;
    int m_fontCharset = -1;
    int m_fontCpg = 0;
    QByteArray m_fontName;
    QString m_fontNameText; // the part of the name given as \u escapes and what came before them

    std::vector<QColor> m_colors;
    int m_red = 0;
    int m_green = 0;
    int m_blue = 0;
    bool m_colorGiven = false;

    PictureType m_pictType = PictureType::None;
    QByteArray m_pictData;
    int m_pictNibble = -1;
    int m_picWGoal = 0;
    int m_picHGoal = 0;
    int m_picScaleX = 100;
    int m_picScaleY = 100;
    int m_picW = 0;
    int m_picH = 0;
    size_t m_pictDepth = 0;
    QByteArray m_pictWords; // the words of the picture group, kept for a picture that cannot be drawn

    TableReader m_tables;
    Flow m_notes;
    int m_noteCount = 0;
    bool m_noteStart = false; // leading blanks of a note's text are dropped after its number

    // \pntext and \listtext labels: dropped from paragraphs that are read as list items.
    size_t m_labelFrom = 0;
    size_t m_labelTo = 0;
    size_t m_labelParagraph = SIZE_MAX;
    PnState m_pn;
    QString *m_pnTarget = nullptr;
    std::array<int, 11> m_pnCounters {};
    std::array<bool, 11> m_pnCounting {};
    size_t m_lastPnParagraph = SIZE_MAX;

    std::map<int, std::vector<ListLevelDef>> m_listDefs; // by \listid
    std::map<int, int> m_listOverrides; // \ls to \listid
    std::map<std::pair<int, int>, int> m_listIndex; // (\ls, \ilvl) to the content's list
    std::vector<ListLevelDef> m_list;
    int m_listId = 0;
    int m_overrideLs = 0;

    bool m_runOpen = false;
    CharState m_runState;
    qsizetype m_runStart = 0; // where the open run's text starts in the content's text
    QByteArray m_pending; // bytes of a double-byte code page, decoded together
    const CodePage *m_pendingCodePage = nullptr;
    size_t m_paraFirstPiece = 0;
    bool m_pageBreakGiven = false;
    FormatCache m_formats;
};

inline bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

} // namespace rtfdetail
