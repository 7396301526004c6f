#include "rtfparser.h"

#include "codepage.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImageReader>

#include <algorithm>
#include <climits>

namespace rtfdetail {

namespace {

// Deeper nesting than any writer produces; beyond it the bytes are taken for something else.
constexpr qsizetype MaxGroupDepth = 1000;
constexpr qsizetype MaxWordLength = 32;
constexpr int MaxHalfPoints = 3276;
constexpr int MaxTwips = 31680; // 22 inches

constexpr int hexValue(unsigned char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

constexpr bool isLetter(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
constexpr bool isDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}
// Bytes that end a run of plain text: group braces, control sequences and control characters.
constexpr bool endsText(unsigned char c)
{
    return c < 0x20 || c == '{' || c == '}' || c == '\\';
}

} // namespace

RtfParser::RtfParser(const QByteArray &bytes)
    : m_p(bytes.constData())
    , m_end(bytes.constData() + bytes.size())
    , m_docCodePage(&CodePage::forNumber(1252))
{
    m_groups.reserve(MaxGroupDepth + 1);
}

bool RtfParser::parse()
{
    while (m_p < m_end && isSpace(*m_p))
        ++m_p;
    if (m_end - m_p < 5 || std::string_view(m_p, 5) != "{\\rtf") {
        fail(QStringLiteral("The text does not begin with {\\rtf."));
        return false;
    }
    m_groups.push_back(Group {});
    m_g = &m_groups.back();
    m_g->codePage = m_docCodePage;
    m_p += 2;
    if (readWord().name != "rtf") {
        fail(QStringLiteral("The RTF header is malformed."));
        return false;
    }
    while (!m_done && !m_failed) {
        if (m_p >= m_end) {
            m_truncated = true;
            break;
        }
        switch (*m_p) {
        case '{':
            ++m_p;
            openGroup();
            break;
        case '}':
            ++m_p;
            closeGroup();
            break;
        case '\\':
            controlSequence();
            break;
        case '\t':
            ++m_p;
            flushPending();
            if (m_skip > 0)
                --m_skip;
            else
                appendUnit(u'\t');
            break;
        default:
            if (static_cast<unsigned char>(*m_p) < 0x20)
                ++m_p; // line ends are formatting of the RTF text itself
            else
                textSpan();
        }
    }
    if (m_failed)
        return false;
    if (!m_done)
        finishDocument();
    return true;
}

RtfParser::Word RtfParser::readWord()
{
    Word w;
    const char *start = m_p;
    while (m_p < m_end && isLetter(*m_p))
        ++m_p;
    w.name = std::string_view(start, m_p - start);
    if (m_p < m_end && (isDigit(*m_p) || (*m_p == '-' && m_p + 1 < m_end && isDigit(m_p[1])))) {
        const bool negative = *m_p == '-';
        if (negative)
            ++m_p;
        qint64 value = 0;
        while (m_p < m_end && isDigit(*m_p)) {
            value = std::min<qint64>(value * 10 + (*m_p - '0'), qint64(INT_MAX) + 1);
            ++m_p;
        }
        w.hasParam = true;
        w.param = int(std::clamp<qint64>(negative ? -value : value, INT_MIN, INT_MAX));
    }
    if (m_p < m_end && *m_p == ' ')
        ++m_p;
    return w;
}

void RtfParser::openGroup()
{
    flushPending();
    m_skip = 0;
    if (qsizetype(m_groups.size()) > MaxGroupDepth) {
        fail(QStringLiteral("The RTF groups are nested more than %1 deep.").arg(MaxGroupDepth));
        return;
    }
    m_groups.push_back(m_groups.back());
    m_g = &m_groups.back();
    m_g->pictureStart = false;
}

void RtfParser::closeGroup()
{
    flushPending();
    m_skip = 0;
    m_ignorable = false;
    if (m_g->dest == Dest::FontTable && m_fontPending && m_groups.size() <= m_fontDepth)
        commitFont();
    if (m_g->pictureStart)
        finishPicture();
    if (m_groups.size() == 1) {
        finishDocument();
        m_done = true;
        return;
    }
    const Dest closed = m_g->dest;
    m_groups.pop_back();
    m_g = &m_groups.back();
    if (closed == Dest::FontTable && m_g->dest != Dest::FontTable)
        m_g->codePage = fontCodePage(m_g->ch.font);
}

void RtfParser::controlSequence()
{
    ++m_p;
    if (m_p >= m_end)
        return;
    const char c = *m_p;
    if (isLetter(c)) {
        const Word w = readWord();
        if (qsizetype(w.name.size()) > MaxWordLength) {
            fail(QStringLiteral("An RTF control word is longer than %1 letters.").arg(MaxWordLength));
            return;
        }
        flushPending();
        controlWord(w);
        return;
    }
    if (c == '\'') {
        if (m_end - m_p < 3) {
            m_p = m_end;
            return;
        }
        const int high = hexValue(m_p[1]);
        const int low = hexValue(m_p[2]);
        if (high < 0 || low < 0) {
            fail(QStringLiteral("An RTF \\' escape is not followed by two hex digits."));
            return;
        }
        m_p += 3;
        m_ignorable = false;
        if (m_skip > 0)
            --m_skip;
        else
            escapedByte(char(high * 16 + low));
        return;
    }
    ++m_p;
    flushPending();
    controlSymbol(c);
}

void RtfParser::controlWord(const Word &w)
{
    const auto &table = keywords();
    const auto it = table.find(w.name);
    const Keyword k = it == table.end() ? Keyword {Kw::Unknown} : it->second;
    if (m_ignorable) {
        m_ignorable = false;
        if (k.kw != Kw::ShpPict && k.kw != Kw::Ud) {
            skipGroup();
            return;
        }
    }
    if (k.kw == Kw::Bin) {
        const bool keep = m_skip == 0 && m_g->dest == Dest::Picture && m_pictType != PictureType::Other;
        if (m_skip > 0)
            --m_skip;
        skipBinary(w.hasParam ? w.param : 0, keep);
        return;
    }
    if (m_skip > 0) {
        --m_skip;
        return;
    }
    handleKeyword(k, w);
}

void RtfParser::controlSymbol(char c)
{
    if (c == '*') {
        m_ignorable = true;
        return;
    }
    m_ignorable = false;
    if (m_skip > 0) {
        --m_skip;
        return;
    }
    switch (c) {
    case '\\':
    case '{':
    case '}':
        escapedByte(c);
        break;
    case '~':
        appendUnit(0x00A0);
        break;
    case '-':
        appendUnit(0x00AD);
        break;
    case '_':
        appendUnit(0x2011);
        break;
    case '\r':
    case '\n':
        endParagraph();
        break;
    case '\t':
        appendUnit(u'\t');
        break;
    default:
        break; // \| \: and the like mark index entries and formulas
    }
}

void RtfParser::handleKeyword(const Keyword &k, const Word &w)
{
    Group &g = *m_g;
    const bool on = !w.hasParam || w.param != 0;
    const int param = w.param;
    switch (k.kw) {
    case Kw::Unknown:
    case Kw::ShpPict:
        break;
    case Kw::Ansi:
    case Kw::Mac:
    case Kw::Pc:
    case Kw::Pca:
    case Kw::AnsiCpg: {
        const int number = k.kw == Kw::Ansi ? 1252
            : k.kw == Kw::Mac               ? 10000
            : k.kw == Kw::Pc                ? 437
            : k.kw == Kw::Pca               ? 850
                                            : param;
        if (number > 0) {
            m_docCodePage = &CodePage::forNumber(number);
            g.codePage = fontCodePage(g.ch.font);
        }
        break;
    }
    case Kw::Deff:
        m_defaultFont = param;
        g.ch.font = param;
        g.codePage = fontCodePage(param);
        break;
    case Kw::FontTable:
        g.dest = Dest::FontTable;
        m_fontPending = false;
        break;
    case Kw::ColorTable:
        g.dest = Dest::ColorTable;
        m_colorGiven = false;
        m_red = m_green = m_blue = 0;
        break;
    case Kw::F:
        if (g.dest == Dest::FontTable) {
            if (m_fontPending)
                commitFont();
            m_fontPending = true;
            m_fontDepth = m_groups.size();
            m_fontNumber = param;
            m_fontCharset = -1;
            m_fontCpg = 0;
            m_fontName.clear();
        } else {
            g.ch.font = param;
            g.codePage = fontCodePage(param);
        }
        break;
    case Kw::FCharset:
        m_fontCharset = param;
        break;
    case Kw::Cpg:
        m_fontCpg = param;
        break;
    case Kw::Red:
    case Kw::Green:
    case Kw::Blue:
        if (g.dest == Dest::ColorTable) {
            const int value = std::clamp(param, 0, 255);
            (k.kw == Kw::Red ? m_red : k.kw == Kw::Green ? m_green : m_blue) = value;
            m_colorGiven = true;
        }
        break;
    case Kw::U: {
        const int unit = param < 0 ? param + 65536 : param;
        if (unit >= 0x20 && unit <= 0xFFFF)
            appendUnit(char16_t(unit));
        else if (unit == '\t')
            appendUnit(u'\t');
        m_skip = g.uc;
        break;
    }
    case Kw::Uc:
        g.uc = std::clamp(param, 0, 255);
        break;
    case Kw::B:
        g.ch.bold = on;
        break;
    case Kw::I:
        g.ch.italic = on;
        break;
    case Kw::Ul:
        g.ch.underline = on;
        break;
    case Kw::UlNone:
        g.ch.underline = false;
        break;
    case Kw::Strike:
        g.ch.strike = on;
        break;
    case Kw::Fs:
        g.ch.halfPoints = param > 0 ? std::min(param, MaxHalfPoints) : DefaultHalfPoints;
        break;
    case Kw::Cf:
        g.ch.foreground = colorIndex(param);
        break;
    case Kw::Highlight:
        g.ch.background = colorIndex(param);
        break;
    case Kw::Super:
        g.ch.vertical = on ? Vertical::Super : Vertical::Baseline;
        break;
    case Kw::Sub:
        g.ch.vertical = on ? Vertical::Sub : Vertical::Baseline;
        break;
    case Kw::NoSuperSub:
        g.ch.vertical = Vertical::Baseline;
        break;
    case Kw::Plain:
        g.ch = CharState {};
        g.ch.font = m_defaultFont;
        g.codePage = fontCodePage(m_defaultFont);
        break;
    case Kw::Pard:
        g.para = ParaState {};
        break;
    case Kw::Par:
        endParagraph();
        break;
    case Kw::Line:
        appendUnit(QChar::LineSeparator);
        break;
    case Kw::Tab:
        appendUnit(u'\t');
        break;
    case Kw::Ql:
        g.para.align = Align::Left;
        break;
    case Kw::Qc:
        g.para.align = Align::Center;
        break;
    case Kw::Qr:
        g.para.align = Align::Right;
        break;
    case Kw::Qj:
        g.para.align = Align::Justify;
        break;
    case Kw::Li:
        g.para.left = std::clamp(param, 0, MaxTwips);
        break;
    case Kw::Ri:
        g.para.right = std::clamp(param, 0, MaxTwips);
        break;
    case Kw::Fi:
        g.para.firstLine = std::clamp(param, -MaxTwips, MaxTwips);
        break;
    case Kw::Sb:
        g.para.before = std::clamp(param, 0, MaxTwips);
        break;
    case Kw::Sa:
        g.para.after = std::clamp(param, 0, MaxTwips);
        break;
    case Kw::Page:
        pageBreak();
        break;
    case Kw::Char:
        appendUnit(k.unit);
        break;
    case Kw::Pict:
        if (g.dest == Dest::Text) {
            g.dest = Dest::Picture;
            g.pictureStart = true;
            m_pictType = PictureType::None;
            m_pictData.clear();
            m_pictNibble = -1;
            m_picWGoal = m_picHGoal = 0;
            m_picScaleX = m_picScaleY = 100;
        }
        break;
    case Kw::PngBlip:
    case Kw::JpegBlip:
    case Kw::OtherBlip:
        if (g.dest == Dest::Picture) {
            m_pictType = k.kw == Kw::PngBlip ? PictureType::Png
                : k.kw == Kw::JpegBlip       ? PictureType::Jpeg
                                             : PictureType::Other;
            if (m_pictType == PictureType::Other)
                m_pictData.clear();
        }
        break;
    case Kw::PicWGoal:
        m_picWGoal = std::clamp(param, 0, MaxTwips);
        break;
    case Kw::PicHGoal:
        m_picHGoal = std::clamp(param, 0, MaxTwips);
        break;
    case Kw::PicScaleX:
        m_picScaleX = std::clamp(param, 1, 1000);
        break;
    case Kw::PicScaleY:
        m_picScaleY = std::clamp(param, 1, 1000);
        break;
    case Kw::Upr:
        if (g.dest == Dest::Text)
            g.dest = Dest::Upr;
        break;
    case Kw::Ud:
        if (g.dest == Dest::Upr)
            g.dest = Dest::Text;
        break;
    case Kw::SkipDest:
        skipGroup();
        break;
    case Kw::Bin:
        break;
    }
}

// Leaves the current group without reading it: only braces, escapes and \bin data matter here.
void RtfParser::skipGroup()
{
    int depth = 1;
    while (m_p < m_end) {
        const char c = *m_p++;
        if (c == '{') {
            ++depth;
        } else if (c == '}') {
            if (--depth == 0) {
                closeGroup();
                return;
            }
        } else if (c == '\\' && m_p < m_end) {
            if (isLetter(*m_p)) {
                const Word w = readWord();
                if (w.name == "bin" && w.hasParam)
                    skipBinary(w.param, false);
            } else {
                ++m_p;
            }
        }
    }
    m_truncated = true;
}

void RtfParser::skipBinary(qint64 count, bool keep)
{
    if (count <= 0)
        return;
    const qint64 available = m_end - m_p;
    if (count > available) {
        // The data would run past the end: the document is cut off here.
        m_p = m_end;
        m_pictData.clear();
        m_pictType = PictureType::Other;
        return;
    }
    if (keep)
        m_pictData.append(m_p, count);
    m_p += count;
}

void RtfParser::textSpan()
{
    const char *start = m_p;
    while (m_p < m_end && !endsText(static_cast<unsigned char>(*m_p)))
        ++m_p;
    m_ignorable = false;
    qsizetype n = m_p - start;
    if (m_skip > 0) {
        const qsizetype skipped = std::min<qsizetype>(m_skip, n);
        m_skip -= int(skipped);
        start += skipped;
        n -= skipped;
        if (n == 0)
            return;
    }
    switch (m_g->dest) {
    case Dest::Text:
        appendBytes(start, n);
        break;
    case Dest::FontTable:
        fontTableText(start, n);
        break;
    case Dest::ColorTable:
        colorTableText(start, n);
        break;
    case Dest::Picture:
        pictureText(start, n);
        break;
    case Dest::Upr:
        break;
    }
}

void RtfParser::escapedByte(char byte)
{
    if (static_cast<unsigned char>(byte) < 0x20) {
        // Control bytes would break the paragraph structure; only a tab is text.
        if (byte == '\t')
            appendUnit(u'\t');
        return;
    }
    if (m_g->dest == Dest::Text)
        appendBytes(&byte, 1);
    else if (m_g->dest == Dest::FontTable && m_fontPending)
        m_fontName.append(byte);
}

void RtfParser::fontTableText(const char *s, qsizetype n)
{
    for (qsizetype i = 0; i < n; ++i) {
        if (s[i] == ';') {
            if (m_fontPending)
                commitFont();
        } else if (m_fontPending) {
            m_fontName.append(s[i]);
        }
    }
}

void RtfParser::colorTableText(const char *s, qsizetype n)
{
    for (qsizetype i = 0; i < n; ++i) {
        if (s[i] != ';')
            continue;
        m_colors.push_back(m_colorGiven ? QColor(m_red, m_green, m_blue) : QColor());
        m_colorGiven = false;
        m_red = m_green = m_blue = 0;
    }
}

void RtfParser::pictureText(const char *s, qsizetype n)
{
    if (m_pictType == PictureType::Other)
        return;
    for (qsizetype i = 0; i < n; ++i) {
        const int v = hexValue(static_cast<unsigned char>(s[i]));
        if (v < 0)
            continue;
        if (m_pictNibble < 0) {
            m_pictNibble = v;
        } else {
            m_pictData.append(char(m_pictNibble * 16 + v));
            m_pictNibble = -1;
        }
    }
}

void RtfParser::appendBytes(const char *s, qsizetype n)
{
    ensureRun();
    const CodePage *cp = m_g->codePage;
    if (cp->isMultiByte()) {
        if (m_pendingCodePage != cp)
            flushPending();
        m_pendingCodePage = cp;
        m_pending.append(s, n);
        return;
    }
    cp->appendDecoded(m_content.text, s, n);
}

void RtfParser::appendUnit(char16_t unit)
{
    if (m_g->dest != Dest::Text)
        return;
    flushPending();
    ensureRun();
    m_content.text.append(QChar(unit));
}

void RtfParser::ensureRun()
{
    if (m_runOpen && m_runState == m_g->ch)
        return;
    closeRun();
    m_runState = m_g->ch;
    m_runStart = m_content.text.size();
    m_runOpen = true;
}

void RtfParser::flushPending()
{
    if (m_pending.isEmpty())
        return;
    m_pendingCodePage->appendDecoded(m_content.text, m_pending.constData(), m_pending.size());
    m_pending.clear();
}

void RtfParser::closeRun()
{
    flushPending();
    const qsizetype length = m_content.text.size() - m_runStart;
    if (m_runOpen && length > 0)
        m_content.pieces.push_back(Piece {charFormatIndex(m_runState), -1, m_runStart, length});
    m_runOpen = false;
}

void RtfParser::endParagraph()
{
    closeRun();
    m_content.paragraphs.push_back(Paragraph {blockFormatIndex(m_g->para), charFormatIndex(m_g->ch), m_paraFirstPiece});
    m_paraFirstPiece = m_content.pieces.size();
    // A page break belongs to the paragraph it was given in, not to the paragraph state.
    if (m_pageBreakGiven) {
        for (Group &g : m_groups)
            g.para.pageBreakBefore = false;
        m_pageBreakGiven = false;
    }
}

void RtfParser::pageBreak()
{
    closeRun();
    if (m_content.pieces.size() > m_paraFirstPiece)
        endParagraph();
    m_g->para.pageBreakBefore = true;
    m_pageBreakGiven = true;
}

void RtfParser::finishDocument()
{
    closeRun();
    if (m_content.pieces.size() > m_paraFirstPiece || m_content.paragraphs.empty())
        endParagraph();
    else
        m_content.endsWithParagraphMark = true;
}

void RtfParser::commitFont()
{
    m_fontPending = false;
    Font font;
    const int number = m_fontCpg > 0 ? m_fontCpg : codePageForCharset(m_fontCharset);
    if (number > 0)
        font.codePage = &CodePage::forNumber(number);
    const CodePage *nameCodePage = font.codePage ? font.codePage : m_docCodePage;
    nameCodePage->appendDecoded(font.family, m_fontName.constData(), m_fontName.size());
    font.family = font.family.trimmed();
    m_fonts.insert(m_fontNumber, font);
    m_fontName.clear();
}

int RtfParser::colorIndex(int param) const
{
    // An index outside the table shows the automatic colour, so it is the automatic colour's state.
    return param >= 0 && size_t(param) < m_colors.size() ? param : -1;
}

const CodePage *RtfParser::fontCodePage(int number) const
{
    const auto it = m_fonts.constFind(number);
    return it != m_fonts.constEnd() && it->codePage ? it->codePage : m_docCodePage;
}

void RtfParser::finishPicture()
{
    const QByteArray data = std::move(m_pictData);
    m_pictData = QByteArray();
    const bool png = m_pictType == PictureType::Png && data.startsWith("\x89PNG\r\n\x1a\n");
    const bool jpeg = m_pictType == PictureType::Jpeg && data.startsWith("\xFF\xD8\xFF");
    if (!png && !jpeg)
        return;
    QBuffer buffer;
    buffer.setData(data);
    QImageReader reader(&buffer, png ? "png" : "jpeg");
    const QSize intrinsic = reader.size();
    if (!intrinsic.isValid() || intrinsic.isEmpty())
        return;
    const double width = m_picWGoal > 0 ? m_picWGoal / TwipsPerPixel : intrinsic.width();
    const double height = m_picHGoal > 0 ? m_picHGoal / TwipsPerPixel : intrinsic.height();
    Picture picture;
    // Named by content, so that several bodies in one document never clash and equal pictures are stored once.
    picture.name = QStringLiteral("rtf-image-%1.%2")
                       .arg(QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha1).toHex()),
                           png ? QStringLiteral("png") : QStringLiteral("jpg"));
    picture.data = data;
    picture.size = QSizeF(width * m_picScaleX / 100.0, height * m_picScaleY / 100.0);
    closeRun();
    m_content.pieces.push_back(Piece {charFormatIndex(m_g->ch), int(m_content.pictures.size())});
    m_content.pictures.push_back(std::move(picture));
}

} // namespace rtfdetail
