#pragma once

#include "rtfcontent.h"
#include "rtfkeywords.h"

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QString>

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
};

struct Group
{
    CharState ch;
    ParaState para;
    const CodePage *codePage = nullptr;
    int uc = 1;
    Dest dest = Dest::Text;
    bool pictureStart = false;
};

enum class PictureType : quint8
{
    None,
    Png,
    Jpeg,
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
    void ensureRun();
    void flushPending();
    void closeRun();
    void endParagraph();
    void pageBreak();
    void finishDocument();
    void commitFont();
    void finishPicture();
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

    QHash<int, Font> m_fonts;
    bool m_fontPending = false;
    size_t m_fontDepth = 0; // group depth of the entry's \f, whose group closing ends the entry
    int m_fontNumber = 0;
    int m_fontCharset = -1;
    int m_fontCpg = 0;
    QByteArray m_fontName;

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
