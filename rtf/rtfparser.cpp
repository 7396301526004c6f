#include "rtfparser.h"

#include "codepage.h"
#include "rtflists.h"

#include <algorithm>
#include <climits>

namespace rtfdetail {

namespace {

// Deeper nesting than most writers produce; the groups beyond it are read as part of the deepest one, so that
// hostile input cannot make the reader keep a state for each of its groups.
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
    , m_tables(m_content, m_colors)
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
    m_groupStart = true;
    if (qsizetype(m_groups.size()) > MaxGroupDepth) {
        if (m_excessDepth++ == 0)
            m_excessSaved = *m_g;
        return;
    }
    m_groups.push_back(m_groups.back());
    m_g = &m_groups.back();
    m_g->opened = Opened::Nothing;
}

void RtfParser::closeGroup()
{
    flushPending();
    m_skip = 0;
    m_ignorable = false;
    m_groupStart = false;
    if (m_excessDepth > 0) {
        if (--m_excessDepth == 0)
            *m_g = m_excessSaved;
        return;
    }
    if (m_g->dest == Dest::FontTable && m_fontPending && m_groups.size() <= m_fontDepth)
        commitFont();
    if (m_g->opened != Opened::Nothing)
        closeSpecialGroup(m_g->opened);
    if (m_groups.size() == 1) {
        finishDocument();
        m_done = true;
        return;
    }
    const Dest closed = m_g->dest;
    const bool note = m_g->note;
    m_groups.pop_back();
    m_g = &m_groups.back();
    if (closed == Dest::FontTable && m_g->dest != Dest::FontTable)
        m_g->codePage = fontCodePage(m_g->ch.font);
    if (note && !m_g->note)
        m_noteStart = false;
}

void RtfParser::closeSpecialGroup(Opened opened)
{
    switch (opened) {
    case Opened::Nothing:
        break;
    case Opened::Picture:
        finishPicture();
        break;
    case Opened::Note:
        closeRun();
        if (m_notes.pieces.size() > m_notes.paraFirstPiece)
            endParagraph();
        break;
    case Opened::Label:
        closeRun();
        m_labelTo = pieces().size();
        m_labelParagraph = m_g->note ? SIZE_MAX : m_content.paragraphs.size();
        break;
    case Opened::Pn:
        appendPnLabel();
        break;
    case Opened::List:
        if (m_listId != 0 && !m_list.empty())
            m_listDefs[m_listId] = std::move(m_list);
        m_list.clear();
        m_listId = 0;
        break;
    case Opened::ListOverride:
        if (m_overrideLs > 0)
            m_listOverrides[m_overrideLs] = m_listId;
        m_listId = 0;
        m_overrideLs = 0;
        break;
    }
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
        // \* marks the destination that opens its group; elsewhere the word is read as any other.
        const bool readable = k.kw == Kw::ShpPict || k.kw == Kw::Ud || k.kw == Kw::ShpInst || k.kw == Kw::NestTableProps
            || k.kw == Kw::Pn || k.kw == Kw::ListTable || k.kw == Kw::ListOverrideTable || k.kw == Kw::Footnote
            || k.kw == Kw::ListLabel;
        if (m_ignorableAtStart && !readable) {
            skipGroup();
            return;
        }
    }
    m_groupStart = false;
    if (m_excessDepth > 0 && opensDestination(k.kw)) {
        skipGroup();
        return;
    }
    if (m_g->dest == Dest::Picture && m_groups.size() == m_pictDepth && k.kw != Kw::Bin) {
        m_pictWords += '\\';
        m_pictWords.append(w.name.data(), qsizetype(w.name.size()));
        if (w.hasParam)
            m_pictWords += QByteArray::number(w.param);
    }
    if (k.kw == Kw::Bin) {
        const bool keep = m_skip == 0 && m_g->dest == Dest::Picture;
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
        m_ignorableAtStart = m_groupStart;
        return;
    }
    m_ignorable = false;
    m_groupStart = false;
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
            m_fontNameText.clear();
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
        int unit = param < 0 ? param + 65536 : param;
        // Symbol fonts are written as private-use characters at 0xF000 plus their byte.
        if (g.codePage->isSymbolFont() && unit >= 0xF020 && unit <= 0xF0FF)
            unit = g.codePage->unit(static_cast<unsigned char>(unit - 0xF000));
        if (unit >= 0x20 && unit <= 0xFFFF) {
            if (g.dest == Dest::FontTable && m_fontPending) {
                fontNameCodePage()->appendDecoded(m_fontNameText, m_fontName.constData(), m_fontName.size());
                m_fontName.clear();
                m_fontNameText.append(QChar(char16_t(unit)));
            } else {
                appendUnit(char16_t(unit));
            }
        } else if (unit == '\t') {
            appendUnit(u'\t');
        }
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
        if (g.dest == Dest::Text)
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
        if (g.dest == Dest::Text || g.dest == Dest::Ignore) {
            g.dest = Dest::Picture;
            g.opened = Opened::Picture;
            m_pictType = PictureType::None;
            m_pictData.clear();
            m_pictNibble = -1;
            m_picWGoal = m_picHGoal = 0;
            m_picW = m_picH = 0;
            m_picScaleX = m_picScaleY = 100;
            m_pictDepth = m_groups.size();
            m_pictWords.clear();
        }
        break;
    case Kw::PicW:
        m_picW = std::clamp(param, 0, 1 << 20);
        break;
    case Kw::PicH:
        m_picH = std::clamp(param, 0, 1 << 20);
        break;
    case Kw::PngBlip:
    case Kw::JpegBlip:
    case Kw::OtherBlip:
        if (g.dest == Dest::Picture) {
            m_pictType = k.kw == Kw::PngBlip ? PictureType::Png
                : k.kw == Kw::JpegBlip       ? PictureType::Jpeg
                : w.name == "dibitmap"       ? PictureType::Dib
                                             : PictureType::Other;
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
    case Kw::InTable:
        g.para.level = std::max(g.para.level, 1);
        break;
    case Kw::Itap:
        g.para.level = std::clamp(param, 0, 64);
        break;
    case Kw::RowDefaults:
        // Rows of writers that give no \intbl are in the table from their definition on.
        g.para.level = std::max(g.para.level, 1);
        m_tables.startRowDefinition(g.para.level);
        break;
    case Kw::CellX:
        m_tables.cellRight(param);
        break;
    case Kw::Cell:
        if (g.note)
            appendUnit(u'\t');
        else
            endCell();
        break;
    case Kw::Row:
        if (g.note)
            endParagraph();
        else
            endRow();
        break;
    case Kw::CellBorder:
        m_tables.cellBorder(BorderSide(k.unit));
        break;
    case Kw::RowBorder:
        m_tables.rowBorder(BorderSide(k.unit));
        break;
    case Kw::ParaBorder:
        m_tables.paragraphBorder();
        break;
    case Kw::BorderStyle:
        m_tables.borderStyle(k.unit);
        break;
    case Kw::BorderNone:
        m_tables.borderStyle(-1);
        break;
    case Kw::BorderWidth:
        m_tables.borderWidth(param);
        break;
    case Kw::BorderColor:
        m_tables.borderColor(param);
        break;
    case Kw::CellShading:
        m_tables.cellShading(param);
        break;
    case Kw::CellMerge:
        m_tables.cellMerge(k.unit);
        break;
    case Kw::RowLeft:
        m_tables.rowLeft(param);
        break;
    case Kw::RowGap:
        m_tables.rowGap(param);
        break;
    case Kw::NestTableProps:
    case Kw::ShpInst:
    case Kw::ShapeText:
        break; // read as text: the words and any text a writer put there
    case Kw::ShapeProperty:
        if (g.dest == Dest::Text)
            g.dest = Dest::Ignore;
        break;
    case Kw::Footnote:
        if (m_groups.size() == 1)
            break;
        if (g.dest == Dest::Text && !g.note)
            startNote();
        else
            skipGroup();
        break;
    case Kw::FootnoteMark:
        if (g.dest == Dest::Text && !g.note)
            appendNoteMark();
        break;
    case Kw::ListLabel:
        if (g.dest == Dest::Text && m_groups.size() > 1) {
            closeRun();
            g.opened = Opened::Label;
            m_labelFrom = pieces().size();
            m_labelTo = m_labelFrom;
            m_labelParagraph = SIZE_MAX;
        }
        break;
    case Kw::Pn:
        if (m_groups.size() == 1)
            break;
        if (g.dest != Dest::Text) {
            skipGroup();
            break;
        }
        g.dest = Dest::Ignore;
        g.opened = Opened::Pn;
        m_pn = PnState {};
        break;
    case Kw::PnLevelBullet:
        m_pn.level = 0;
        m_pn.numbering = 23;
        break;
    case Kw::PnLevelBody:
        m_pn.level = 10;
        break;
    case Kw::PnLevel:
        m_pn.level = std::clamp(param, 1, 9);
        break;
    case Kw::PnLevelCont:
        m_pn.level = -1;
        break;
    case Kw::PnNumbering:
        if (m_pn.numbering != 23)
            m_pn.numbering = k.unit;
        break;
    case Kw::PnStart:
        m_pn.start = std::clamp(param, 0, 32767);
        break;
    case Kw::PnFont:
        g.codePage = fontCodePage(param);
        break;
    case Kw::PnHang:
        m_pn.hang = on;
        break;
    case Kw::PnTextBefore:
    case Kw::PnTextAfter:
        if (g.opened == Opened::Nothing && g.dest == Dest::Ignore) {
            g.dest = Dest::PnText;
            m_pnTarget = k.kw == Kw::PnTextBefore ? &m_pn.before : &m_pn.after;
            m_pnTarget->clear();
        }
        break;
    case Kw::ListTable:
    case Kw::ListOverrideTable:
        g.dest = Dest::Ignore;
        break;
    case Kw::List:
        if (g.dest == Dest::Ignore) {
            g.opened = Opened::List;
            m_list.clear();
            m_listId = 0;
        }
        break;
    case Kw::ListLevel:
        if (g.dest == Dest::Ignore && m_list.size() < 9)
            m_list.emplace_back();
        break;
    case Kw::LevelNfc:
        if (!m_list.empty())
            m_list.back().nfc = std::clamp(param, 0, 255);
        break;
    case Kw::LevelText:
        if (g.dest == Dest::Ignore && !m_list.empty()) {
            g.dest = Dest::LevelText;
            m_list.back().text.clear();
        }
        break;
    case Kw::ListId:
        m_listId = param;
        break;
    case Kw::ListOverride:
        if (g.dest == Dest::Ignore) {
            g.opened = Opened::ListOverride;
            m_listId = 0;
            m_overrideLs = 0;
        }
        break;
    case Kw::Ls:
        if (g.opened == Opened::ListOverride)
            m_overrideLs = param;
        else if (g.dest == Dest::Text)
            g.para.list = std::max(param, 0);
        break;
    case Kw::Ilvl:
        if (g.dest == Dest::Text)
            g.para.listLevel = std::clamp(param, 0, 8);
        break;
    }
}

bool RtfParser::opensDestination(Kw kw) const
{
    switch (kw) {
    case Kw::FontTable:
    case Kw::ColorTable:
    case Kw::Pict:
    case Kw::Upr:
    case Kw::SkipDest:
    case Kw::Footnote:
    case Kw::ListLabel:
    case Kw::Pn:
    case Kw::PnTextBefore:
    case Kw::PnTextAfter:
    case Kw::ShapeProperty:
    case Kw::ListTable:
    case Kw::ListOverrideTable:
    case Kw::List:
    case Kw::ListOverride:
    case Kw::LevelText:
        return true;
    default:
        return false;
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
    // Blanks before a \* leave it first in its group, as writers that indent their groups mean it.
    if (std::any_of(start, m_p, [](char c) { return c != ' '; }))
        m_groupStart = false;
    qsizetype n = m_p - start;
    if (m_skip > 0) {
        const qsizetype skipped = std::min<qsizetype>(m_skip, n);
        m_skip -= int(skipped);
        start += skipped;
        n -= skipped;
        if (n == 0)
            return;
    }
    if (m_noteStart && m_g->dest == Dest::Text) {
        while (n > 0 && *start == ' ') {
            ++start;
            --n;
        }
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
    case Dest::PnText:
    case Dest::LevelText:
        appendSpecialText(start, n);
        break;
    case Dest::Upr:
    case Dest::Ignore:
        break;
    }
}

// Text that is no body text: a \pn label or a list level template, decoded in the group's code page.
void RtfParser::appendSpecialText(const char *s, qsizetype n)
{
    if (m_g->dest == Dest::LevelText) {
        if (m_list.empty())
            return;
        QString &text = m_list.back().text;
        // The template ends at its ';'.
        const qsizetype end = std::find(s, s + n, ';') - s;
        m_g->codePage->appendDecoded(text, s, end);
        return;
    }
    if (m_pnTarget)
        m_g->codePage->appendDecoded(*m_pnTarget, s, n);
}

void RtfParser::appendSpecialUnit(char16_t unit)
{
    if (m_g->dest == Dest::LevelText && !m_list.empty())
        m_list.back().text.append(QChar(unit));
    else if (m_g->dest == Dest::PnText && m_pnTarget)
        m_pnTarget->append(QChar(unit));
}

void RtfParser::escapedByte(char byte)
{
    m_groupStart = false;
    if (m_g->dest == Dest::LevelText) {
        // The template's length and its level placeholders are bytes below 0x20.
        if (static_cast<unsigned char>(byte) < 0x20)
            appendSpecialUnit(char16_t(static_cast<unsigned char>(byte)));
        else
            appendSpecialText(&byte, 1);
        return;
    }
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
    else if (m_g->dest == Dest::PnText)
        appendSpecialText(&byte, 1);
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
    m_noteStart = false;
    const CodePage *cp = m_g->codePage;
    if (cp->isSymbolFont()) {
        for (qsizetype i = 0; i < n; ++i)
            appendUnit(cp->unit(static_cast<unsigned char>(s[i])));
        return;
    }
    ensureRun(m_g->ch);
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
    if (m_g->dest != Dest::Text) {
        appendSpecialUnit(unit);
        return;
    }
    // The blank or tab after a note's mark: the note's number stands for the mark.
    if (m_noteStart && (unit == u' ' || unit == u'\t'))
        return;
    m_noteStart = false;
    flushPending();
    // A symbol font's character that has its Unicode form shows in any font; the rest only in the symbol font.
    if (m_g->codePage->isSymbolFont() && (unit < 0xF000 || unit > 0xF0FF)) {
        CharState state = m_g->ch;
        state.font = -1;
        ensureRun(state);
    } else {
        ensureRun(m_g->ch);
    }
    m_content.text.append(QChar(unit));
}

void RtfParser::ensureRun(const CharState &state)
{
    if (m_runOpen && m_runState == state)
        return;
    closeRun();
    m_runState = state;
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
        pieces().push_back(Piece {charFormatIndex(m_runState), -1, m_runStart, length});
    m_runOpen = false;
}

void RtfParser::endParagraph()
{
    closeRun();
    ParaState para = m_g->para;
    if (m_g->note) {
        para.level = para.list = para.listLevel = 0;
        m_notes.paragraphs.push_back(
            Paragraph {blockFormatIndex(para), charFormatIndex(m_g->ch), m_notes.paraFirstPiece});
        m_notes.paraFirstPiece = m_notes.pieces.size();
        return;
    }
    const int cell = m_tables.cellFor(para.level);
    const int list = listIndex(para);
    if (list >= 0) {
        // The list draws its own label; the one the writer wrote out for older readers goes.
        if (m_labelParagraph == m_content.paragraphs.size() && m_labelFrom >= m_paraFirstPiece
            && m_labelTo <= m_content.pieces.size() && m_labelFrom < m_labelTo)
            m_content.pieces.erase(
                m_content.pieces.begin() + qsizetype(m_labelFrom), m_content.pieces.begin() + qsizetype(m_labelTo));
        // Its indent is the list's.
        para.left = para.firstLine = 0;
    }
    const bool numbered = m_lastPnParagraph == m_content.paragraphs.size();
    para.level = para.list = para.listLevel = 0;
    m_content.paragraphs.push_back(
        Paragraph {blockFormatIndex(para), charFormatIndex(m_g->ch), m_paraFirstPiece, cell, list});
    m_paraFirstPiece = m_content.pieces.size();
    m_labelParagraph = SIZE_MAX;
    if (!numbered)
        m_pnCounting.fill(false);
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
    if (pieces().size() > paraFirstPiece())
        endParagraph();
    m_g->para.pageBreakBefore = true;
    m_pageBreakGiven = true;
}

void RtfParser::finishDocument()
{
    closeRun();
    if (m_g->note) {
        // Cut off inside a note: the note ends here.
        if (m_notes.pieces.size() > m_notes.paraFirstPiece)
            endParagraph();
        while (m_groups.size() > 1 && m_g->note) {
            m_groups.pop_back();
            m_g = &m_groups.back();
        }
    }
    m_excessDepth = 0;
    if (m_content.pieces.size() > m_paraFirstPiece || m_content.paragraphs.empty())
        endParagraph();
    else if (m_content.paragraphs.back().cell < 0)
        m_content.endsWithParagraphMark = true;
    m_tables.finish();
    // The notes follow the body, each a paragraph of its own.
    const size_t offset = m_content.pieces.size();
    m_content.pieces.insert(m_content.pieces.end(), m_notes.pieces.begin(), m_notes.pieces.end());
    for (Paragraph paragraph : m_notes.paragraphs) {
        paragraph.firstPiece += offset;
        m_content.paragraphs.push_back(paragraph);
    }
}

void RtfParser::endCell()
{
    Group &g = *m_g;
    g.para.level = std::max(g.para.level, 1);
    endParagraph();
    m_tables.endCell();
}

void RtfParser::endRow()
{
    Group &g = *m_g;
    const int level = std::max(g.para.level, 1);
    // Text after the last \cell of the row still belongs to a cell.
    if (m_content.pieces.size() > m_paraFirstPiece || (m_runOpen && m_content.text.size() > m_runStart)) {
        g.para.level = level;
        endCell();
    }
    m_tables.endRow(level);
    g.para.level = level - 1;
}

const CodePage *RtfParser::fontNameCodePage() const
{
    const int number = m_fontCpg > 0 ? m_fontCpg : codePageForCharset(m_fontCharset);
    return number > 0 ? &CodePage::forNumber(number) : m_docCodePage;
}

void RtfParser::commitFont()
{
    m_fontPending = false;
    Font font;
    const int number = m_fontCpg > 0 ? m_fontCpg : codePageForCharset(m_fontCharset);
    if (number > 0)
        font.codePage = &CodePage::forNumber(number);
    font.family = std::move(m_fontNameText);
    m_fontNameText.clear();
    fontNameCodePage()->appendDecoded(font.family, m_fontName.constData(), m_fontName.size());
    font.family = font.family.trimmed();
    if (const int symbol = symbolCodePage(font.family))
        font.codePage = &CodePage::forNumber(symbol);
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

} // namespace rtfdetail
