#include "codepage.h"

#include <iconv.h>

#include <cerrno>
#include <map>
#include <memory>

namespace {

// 0x80-0x9F of Windows-1252; the rest of the page is Latin-1.
constexpr char16_t cp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030,
    0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

bool isDoubleByte(int number)
{
    return number == 932 || number == 936 || number == 949 || number == 950 || number == 1361 || number == 65001;
}

QByteArray iconvName(int number)
{
    switch (number) {
    case 10000:
        return "MACINTOSH";
    case 20866:
        return "KOI8-R";
    case 28591:
        return "ISO-8859-1";
    case 65001:
        return "UTF-8";
    default:
        return "CP" + QByteArray::number(number);
    }
}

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
    out.append(QString::fromUtf8(utf8.constData(), dst - utf8.constData()));
}

} // namespace

CodePage::CodePage(int number)
{
    for (int b = 0; b < 256; ++b)
        m_table[b] = (b >= 0x80 && b < 0xA0) ? cp1252High[b - 0x80] : char16_t(b);
    if (number == 1252)
        return;
    iconv_t cd = iconv_open("UTF-8", iconvName(number).constData());
    if (cd == iconv_t(-1))
        return;
    m_number = number;
    if (isDoubleByte(number)) {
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
    auto &page = pages[number];
    if (!page)
        page.reset(new CodePage(number));
    return *page;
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

int codePageForCharset(int charset)
{
    switch (charset) {
    case 0: // ANSI
    case 2: // symbol fonts: their glyphs sit at the 1252 positions
        return 1252;
    case 77:
        return 10000;
    case 128:
        return 932;
    case 129:
        return 949;
    case 130:
        return 1361;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    case 254:
        return 437;
    case 255:
        return 850;
    default:
        return 0;
    }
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
