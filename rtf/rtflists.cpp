// Lists: the list table, Word 95 numbers and footnotes, which word processors number.
#include "rtflists.h"

#include "rtfparser.h"

#include <algorithm>

namespace rtfdetail {

namespace {

QString romanNumber(int n)
{
    static const std::pair<int, const char *> digits[] = {{1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"},
        {90, "xc"}, {50, "l"}, {40, "xl"}, {10, "x"}, {9, "ix"}, {5, "v"}, {4, "iv"}, {1, "i"}};
    QString out;
    for (const auto &[value, text] : digits) {
        for (; n >= value; n -= value)
            out += QLatin1String(text);
    }
    return out;
}

QString letterNumber(int n)
{
    QString out;
    for (; n > 0; n = (n - 1) / 26)
        out.prepend(QChar(u'a' + (n - 1) % 26));
    return out;
}

} // namespace

QString numberText(int n, int nfc)
{
    n = std::clamp(n, 0, 3999);
    switch (nfc) {
    case 1:
        return romanNumber(n).toUpper();
    case 2:
        return romanNumber(n);
    case 3:
        return letterNumber(n).toUpper();
    case 4:
        return letterNumber(n);
    default:
        return QString::number(n);
    }
}

QTextListFormat listFormat(const ListLevelDef &level, int ilvl)
{
    QTextListFormat f;
    f.setIndent(ilvl + 1);
    if (level.nfc == 23) {
        // The bullet by what the template shows: the PUA forms are those of the symbol fonts.
        const QString glyph = level.text.size() > 1 ? level.text.mid(1, 1) : QString();
        const char16_t c = glyph.isEmpty() ? u'\x2022' : glyph.at(0).unicode();
        if (c == u'o' || c == 0x25E6 || c == 0x25CB || c == 0xF06F)
            f.setStyle(QTextListFormat::ListCircle);
        else if (c == 0xF0A7 || c == 0x25AA || c == 0x25A0 || c == 0xF06E || c == u'\xA7')
            f.setStyle(QTextListFormat::ListSquare);
        else
            f.setStyle(QTextListFormat::ListDisc);
        return f;
    }
    switch (level.nfc) {
    case 1:
        f.setStyle(QTextListFormat::ListUpperRoman);
        break;
    case 2:
        f.setStyle(QTextListFormat::ListLowerRoman);
        break;
    case 3:
        f.setStyle(QTextListFormat::ListUpperAlpha);
        break;
    case 4:
        f.setStyle(QTextListFormat::ListLowerAlpha);
        break;
    default:
        f.setStyle(QTextListFormat::ListDecimal);
        break;
    }
    // The template around the placeholder of this level; Qt puts "." after the number unless told otherwise.
    const QString text = level.text.mid(1);
    const qsizetype at = text.indexOf(QChar(char16_t(std::clamp(ilvl, 0, 8))));
    if (at >= 0) {
        qsizetype begin = at;
        while (begin > 0 && text.at(begin - 1).unicode() >= 9)
            --begin;
        qsizetype end = at + 1;
        while (end < text.size() && text.at(end).unicode() >= 9)
            ++end;
        // After the numbers of the levels above ("1.1."), what stands between them is no prefix of this one.
        if (begin == 0)
            f.setNumberPrefix(text.left(at));
        f.setNumberSuffix(text.mid(at + 1, end - at - 1));
    }
    return f;
}

void RtfParser::startNote()
{
    closeRun();
    m_g->note = true;
    m_g->opened = Opened::Note;
    ++m_noteCount;
    if (m_notes.pieces.size() > m_notes.paraFirstPiece)
        endParagraph();
    const CharState saved = m_g->ch;
    m_g->ch = CharState {};
    m_g->ch.font = m_defaultFont;
    for (const QChar c : QString::number(m_noteCount) + QStringLiteral(". "))
        appendUnit(c.unicode());
    closeRun();
    m_g->ch = saved;
    m_noteStart = true;
}

// The mark of the next note in the text, raised as word processors show it.
void RtfParser::appendNoteMark()
{
    const CharState saved = m_g->ch;
    m_g->ch.vertical = Vertical::Super;
    for (const QChar c : QString::number(m_noteCount + 1))
        appendUnit(c.unicode());
    m_g->ch = saved;
}

// A Word 95 number: the label as Word shows it, unless the writer wrote it out or the paragraph is a list item.
void RtfParser::appendPnLabel()
{
    if (m_groups.size() < 2)
        return;
    Group &g = m_groups[m_groups.size() - 2];
    const size_t paragraph = m_content.paragraphs.size();
    if (m_g->note || g.dest != Dest::Text || m_pn.level < 0 || g.para.list > 0 || m_labelParagraph == paragraph
        || m_lastPnParagraph == paragraph)
        return;
    const bool continues = m_lastPnParagraph != SIZE_MAX && m_lastPnParagraph + 1 == paragraph;
    QString label = m_pn.before;
    if (m_pn.numbering != 23) {
        const size_t level = size_t(m_pn.level);
        if (!continues || !m_pnCounting[level])
            m_pnCounters[level] = m_pn.start;
        else
            ++m_pnCounters[level];
        m_pnCounting[level] = true;
        for (size_t deeper = level + 1; deeper < 10; ++deeper)
            m_pnCounting[deeper] = false;
        label += numberText(m_pnCounters[level], m_pn.numbering);
    }
    label += m_pn.after;
    label += m_pn.hang ? u'\t' : u' ';
    m_lastPnParagraph = paragraph;
    // The label is text of the paragraph, in the paragraph's character format.
    Group *inner = m_g;
    m_g = &g;
    for (const QChar c : label)
        appendUnit(c.unicode());
    m_g = inner;
}

int RtfParser::listIndex(const ParaState &para)
{
    if (para.list <= 0)
        return -1;
    const auto override = m_listOverrides.find(para.list);
    if (override == m_listOverrides.end())
        return -1;
    const auto def = m_listDefs.find(override->second);
    if (def == m_listDefs.end() || def->second.empty())
        return -1;
    const int level = std::min(para.listLevel, int(def->second.size()) - 1);
    const ListLevelDef &levelDef = def->second[size_t(level)];
    if (levelDef.nfc == 255)
        return -1; // a level without a label
    const auto key = std::make_pair(para.list, level);
    const auto it = m_listIndex.find(key);
    if (it != m_listIndex.end())
        return it->second;
    const int index = int(m_content.lists.size());
    m_content.lists.push_back(listFormat(levelDef, level));
    m_listIndex.emplace(key, index);
    return index;
}

} // namespace rtfdetail
