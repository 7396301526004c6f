#include "codepage.h"

#include <iconv.h>

#include <cerrno>
#include <map>
#include <memory>
#include <utility>

namespace {

// 0x80-0x9F of Windows-1252; the rest of the page is Latin-1.
constexpr char16_t cp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030,
    0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

bool multiByteNumber(int number)
{
    switch (number) {
    case 932:
    case 936:
    case 949:
    case 950:
    case 1361:
    case 10001:
    case 10002:
    case 10003:
    case 10008:
    case 20932:
    case 51932:
    case 51949:
    case 54936:
    case 65001:
        return true;
    default:
        return false;
    }
}

// The Mac pages of the CJK scripts are their Windows pages with a few glyphs added, which iconv lacks.
QByteArray iconvName(int number)
{
    switch (number) {
    case 1361:
        return "JOHAB";
    case 10000:
        return "MACINTOSH";
    case 10001:
        return "CP932";
    case 10002:
        return "CP950";
    case 10003:
        return "CP949";
    case 10007:
        return "MAC-CYRILLIC";
    case 10008:
        return "CP936";
    case 10017:
        return "MAC-UK";
    case 10029:
        return "MAC-CENTRALEUROPE";
    case 10079:
        return "MAC-IS";
    case 20866:
        return "KOI8-R";
    case 21866:
        return "KOI8-U";
    case 20932:
    case 51932:
        return "EUC-JP";
    case 51949:
        return "EUC-KR";
    case 54936:
        return "GB18030";
    case 65001:
        return "UTF-8";
    default:
        if (number >= 28591 && number <= 28605)
            return "ISO-8859-" + QByteArray::number(number - 28590);
        return "CP" + QByteArray::number(number);
    }
}

// What the glyphs of the Symbol font at 0x20-0xFF show; 0 where it has none.
constexpr char16_t symbolGlyphs[224] = {0x0020, 0x0021, 0x2200, 0x0023, 0x2203, 0x0025, 0x0026, 0x220B, 0x0028, 0x0029,
    0x2217, 0x002B, 0x002C, 0x2212, 0x002E, 0x002F, 0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F, 0x2245, 0x0391, 0x0392, 0x03A7, 0x0394, 0x0395,
    0x03A6, 0x0393, 0x0397, 0x0399, 0x03D1, 0x039A, 0x039B, 0x039C, 0x039D, 0x039F, 0x03A0, 0x0398, 0x03A1, 0x03A3,
    0x03A4, 0x03A5, 0x03C2, 0x03A9, 0x039E, 0x03A8, 0x0396, 0x005B, 0x2234, 0x005D, 0x22A5, 0x005F, 0x203E, 0x03B1,
    0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3, 0x03B7, 0x03B9, 0x03D5, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BF,
    0x03C0, 0x03B8, 0x03C1, 0x03C3, 0x03C4, 0x03C5, 0x03D6, 0x03C9, 0x03BE, 0x03C8, 0x03B6, 0x007B, 0x007C, 0x007D,
    0x223C, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x20AC,
    0x03D2, 0x2032, 0x2264, 0x2044, 0x221E, 0x0192, 0x2663, 0x2666, 0x2665, 0x2660, 0x2194, 0x2190, 0x2191, 0x2192,
    0x2193, 0x00B0, 0x00B1, 0x2033, 0x2265, 0x00D7, 0x221D, 0x2202, 0x2022, 0x00F7, 0x2260, 0x2261, 0x2248, 0x2026,
    0x23D0, 0x23AF, 0x21B5, 0x2135, 0x2111, 0x211C, 0x2118, 0x2297, 0x2295, 0x2205, 0x2229, 0x222A, 0x2283, 0x2287,
    0x2284, 0x2282, 0x2286, 0x2208, 0x2209, 0x2220, 0x2207, 0x00AE, 0x00A9, 0x2122, 0x220F, 0x221A, 0x22C5, 0x00AC,
    0x2227, 0x2228, 0x21D4, 0x21D0, 0x21D1, 0x21D2, 0x21D3, 0x25CA, 0x2329, 0x00AE, 0x00A9, 0x2122, 0x2211, 0x239B,
    0x239C, 0x239D, 0x23A1, 0x23A2, 0x23A3, 0x23A7, 0x23A8, 0x23A9, 0x23AA, 0, 0x232A, 0x222B, 0x2320, 0x23AE, 0x2321,
    0x239E, 0x239F, 0x23A0, 0x23A4, 0x23A5, 0x23A6, 0x23AB, 0x23AC, 0x23AD, 0};

// The Wingdings glyphs that lists and check boxes use, by byte.
constexpr std::pair<unsigned char, char16_t> wingdingsGlyphs[]
    = {{0x20, 0x0020}, {0x22, 0x2702}, {0x23, 0x2701}, {0x28, 0x260E}, {0x3F, 0x270D}, {0x41, 0x270C}, {0x45, 0x261C},
        {0x46, 0x261E}, {0x47, 0x261D}, {0x48, 0x261F}, {0x4A, 0x263A}, {0x4C, 0x2639}, {0x4E, 0x2620}, {0x51, 0x2708},
        {0x52, 0x263C}, {0x54, 0x2744}, {0x56, 0x271E}, {0x58, 0x2720}, {0x59, 0x2721}, {0x5A, 0x262A}, {0x5B, 0x262F},
        {0x6C, 0x25CF}, {0x6D, 0x274D}, {0x6E, 0x25A0}, {0x6F, 0x25A1}, {0x71, 0x2751}, {0x72, 0x2752}, {0x75, 0x25C6},
        {0x76, 0x2756}, {0x77, 0x2B25}, {0x9E, 0x00B7}, {0x9F, 0x2022}, {0xA1, 0x25CB}, {0xA4, 0x25C9}, {0xA5, 0x25CE},
        {0xA7, 0x25AA}, {0xA8, 0x25FB}, {0xAB, 0x2605}, {0xD8, 0x27A2}, {0xE8, 0x2794}, {0xEF, 0x21E6}, {0xF0, 0x21E8},
        {0xFB, 0x2717}, {0xFC, 0x2713}, {0xFD, 0x2612}, {0xFE, 0x2611}};

// Converts as much of [in, in + size) as iconv can; a byte it refuses becomes U+FFFD.
void convert(iconv_t cd, QString &out, const char *in, qsizetype size)
{
    QByteArray utf8(size * 4 + 8, Qt::Uninitialized);
    char *src = const_cast<char *>(in);
    size_t srcLeft = size_t(size);
    char *dst = utf8.data();
    size_t dstLeft = size_t(utf8.size());
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    while (srcLeft > 0) {
        if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) != size_t(-1))
            break;
        if (errno == E2BIG)
            break;
        // EILSEQ or EINVAL (a lead byte without its trail byte).
        static constexpr char replacement[] = "\xEF\xBF\xBD";
        if (dstLeft < 3)
            break;
        memcpy(dst, replacement, 3);
        dst += 3;
        dstLeft -= 3;
        ++src;
        --srcLeft;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    // Pages that combine accents (1255, 1258) hold back the last character until told that the input ends.
    iconv(cd, nullptr, nullptr, &dst, &dstLeft);
    out.append(QString::fromUtf8(utf8.constData(), dst - utf8.constData()));
}

} // namespace

CodePage::CodePage(int number)
{
    for (int b = 0; b < 256; ++b)
        m_table[b] = (b >= 0x80 && b < 0xA0) ? cp1252High[b - 0x80] : char16_t(b);
    if (number == 1252)
        return;
    if (number == SymbolFont || number == WingdingsFont) {
        m_number = number;
        m_symbol = true;
        if (number == SymbolFont) {
            for (int b = 0x20; b < 256; ++b)
                m_table[b] = symbolGlyphs[b - 0x20] ? symbolGlyphs[b - 0x20] : char16_t(0xF000 + b);
        } else {
            for (int b = 0x20; b < 256; ++b)
                m_table[b] = char16_t(0xF000 + b);
            for (const auto &[byte, glyph] : wingdingsGlyphs)
                m_table[byte] = glyph;
        }
        return;
    }
    iconv_t cd = iconv_open("UTF-8", iconvName(number).constData());
    if (cd == iconv_t(-1))
        return;
    m_number = number;
    if (multiByteNumber(number)) {
        m_multiByte = true;
        m_iconv = cd;
        return;
    }
    for (int b = 0x80; b < 256; ++b) {
        const char byte = char(b);
        QString decoded;
        convert(cd, decoded, &byte, 1);
        m_table[b] = (decoded.size() == 1 && decoded.at(0) != QChar::ReplacementCharacter) ? decoded.at(0).unicode()
                                                                                           : char16_t(b);
    }
    iconv_close(cd);
}

CodePage::~CodePage()
{
    if (m_iconv)
        iconv_close(iconv_t(m_iconv));
}

const CodePage &CodePage::forNumber(int number)
{
    static std::mutex mutex;
    static std::map<int, std::unique_ptr<CodePage>> pages;
    std::lock_guard lock(mutex);
    const auto found = pages.find(number);
    if (found != pages.end())
        return *found->second;
    auto page = std::unique_ptr<CodePage>(new CodePage(number));
    // Only the pages iconv knows are kept: a document can name any number, and each would stay for good.
    if (page->number() != number) {
        auto &fallback = pages[1252];
        if (!fallback)
            fallback = std::move(page);
        return *fallback;
    }
    return *pages.emplace(number, std::move(page)).first->second;
}

void CodePage::appendDecoded(QString &out, const char *bytes, qsizetype size) const
{
    if (m_multiByte) {
        std::lock_guard lock(m_iconvMutex);
        convert(iconv_t(m_iconv), out, bytes, size);
        return;
    }
    const qsizetype start = out.size();
    out.resize(start + size);
    char16_t *dst = reinterpret_cast<char16_t *>(out.data()) + start;
    for (qsizetype i = 0; i < size; ++i)
        dst[i] = m_table[static_cast<unsigned char>(bytes[i])];
}

const std::vector<CharsetCodePage> &charsetCodePages()
{
    static const std::vector<CharsetCodePage> table = {
        {0, 1252}, // ANSI
        {2, 1252}, // symbol fonts other than Symbol and Wingdings: their glyphs sit at the 1252 positions
        {77, 10000}, // Mac Roman
        {78, 10001}, // Mac Shift-JIS
        {79, 10003}, // Mac Hangul
        {80, 10008}, // Mac GB2312
        {81, 10002}, // Mac Big5
        {82, 10003}, // Mac Johab
        {83, 10005}, // Mac Hebrew
        {84, 10004}, // Mac Arabic
        {85, 10006}, // Mac Greek
        {86, 10081}, // Mac Turkish
        {87, 10021}, // Mac Thai
        {88, 10029}, // Mac Eastern Europe
        {89, 10007}, // Mac Cyrillic
        {128, 932}, // Shift-JIS
        {129, 949}, // Hangul
        {130, 1361}, // Johab
        {134, 936}, // GB2312
        {136, 950}, // Big5
        {161, 1253}, // Greek
        {162, 1254}, // Turkish
        {163, 1258}, // Vietnamese
        {177, 1255}, // Hebrew
        {178, 1256}, // Arabic
        {179, 1256}, // Arabic Traditional
        {180, 1256}, // Arabic user
        {181, 1255}, // Hebrew user
        {186, 1257}, // Baltic
        {204, 1251}, // Cyrillic
        {222, 874}, // Thai
        {238, 1250}, // Eastern Europe
        {254, 437}, // PC 437
        {255, 850}, // OEM
    };
    return table;
}

int codePageForCharset(int charset)
{
    for (const CharsetCodePage &entry : charsetCodePages()) {
        if (entry.charset == charset)
            return entry.codePage;
    }
    return 0;
}

int symbolCodePage(const QString &family)
{
    if (family.compare(QLatin1String("Symbol"), Qt::CaseInsensitive) == 0)
        return CodePage::SymbolFont;
    if (family.startsWith(QLatin1String("Wingdings"), Qt::CaseInsensitive))
        return CodePage::WingdingsFont;
    return 0;
}

int cp1252Byte(char16_t unit)
{
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF))
        return unit;
    for (int i = 0; i < 32; ++i) {
        if (cp1252High[i] == unit && unit > 0xFF)
            return 0x80 + i;
    }
    return -1;
}
