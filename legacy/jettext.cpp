#include "jettext.h"

#include <QDate>

#include <array>
#include <cerrno>
#include <cmath>

#include <iconv.h>

namespace {

iconv_t handleOf(void *p)
{
    return static_cast<iconv_t>(p);
}

const iconv_t noConverter = reinterpret_cast<iconv_t>(-1);

} // namespace

QString jet4Text(const char *data, qsizetype size)
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(data);
    if (size >= 2 && bytes[0] == 0xff && bytes[1] == 0xfe) {
        // Every character takes at least one byte, so the text is never longer than the bytes after the mark.
        QString text(size - 2, Qt::Uninitialized);
        char16_t *const begin = reinterpret_cast<char16_t *>(text.data());
        char16_t *out = begin;
        bool compressed = true;
        qsizetype i = 2;
        while (i < size) {
            if (bytes[i] == 0) {
                compressed = !compressed;
                ++i;
            } else if (compressed) {
                *out++ = char16_t(bytes[i]);
                ++i;
            } else if (i + 1 < size) {
                *out++ = static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
                i += 2;
            } else {
                break;
            }
        }
        text.truncate(out - begin);
        return text;
    }
    QString text(size / 2, Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    for (qsizetype i = 0; i + 1 < size; i += 2)
        *out++ = static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
    return text;
}

Jet3Codec::Jet3Codec(int codePage)
{
    if (codePage > 0) {
        m_name = QStringLiteral("CP%1").arg(codePage);
        iconv_t cd = iconv_open("UTF-16LE", m_name.toLatin1().constData());
        if (cd != noConverter)
            m_iconv = cd;
    }
    if (!m_iconv) {
        m_name = QStringLiteral("CP1252");
        iconv_t cd = iconv_open("UTF-16LE", "CP1252");
        if (cd != noConverter)
            m_iconv = cd;
    }
    if (m_iconv)
        buildByteTable();
}

Jet3Codec::~Jet3Codec()
{
    if (m_iconv)
        iconv_close(handleOf(m_iconv));
}

void Jet3Codec::buildByteTable()
{
    auto table = std::make_unique<std::array<char16_t, 256>>();
    for (int byte = 0; byte < 256; ++byte) {
        iconv(handleOf(m_iconv), nullptr, nullptr, nullptr, nullptr);
        char in = char(byte);
        char *inPtr = &in;
        size_t inLeft = 1;
        char16_t unit[2] = {};
        char *out = reinterpret_cast<char *>(unit);
        size_t outLeft = sizeof(unit);
        const size_t rc = iconv(handleOf(m_iconv), &inPtr, &inLeft, &out, &outLeft);
        if (rc != size_t(-1) && outLeft == 2) {
            (*table)[std::size_t(byte)] = unit[0];
        } else if (rc == size_t(-1) && errno == EILSEQ) {
            // Windows gives the bytes that its 8-bit code pages leave undefined in 0x80-0x9F the control
            // characters of the same number (0x81 is U+0081), so they survive; any other is lost.
            (*table)[std::size_t(byte)] = byte >= 0x80 && byte <= 0x9f ? char16_t(byte) : u'\uFFFD';
        } else {
            // A lead byte of a double-byte code page, or a letter that waits for its accent: iconv decodes
            // such code pages itself.
            return;
        }
    }
    m_bytes = std::move(table);
}

QString Jet3Codec::decode(const char *data, qsizetype size) const
{
    if (m_bytes) {
        QString text(size, Qt::Uninitialized);
        char16_t *out = reinterpret_cast<char16_t *>(text.data());
        const auto *bytes = reinterpret_cast<const unsigned char *>(data);
        for (qsizetype i = 0; i < size; ++i)
            out[i] = (*m_bytes)[bytes[i]];
        return text;
    }
    if (!m_iconv)
        return QString::fromLatin1(data, size);
    iconv(handleOf(m_iconv), nullptr, nullptr, nullptr, nullptr);
    // A byte of a double-byte code page is at most one UTF-16 unit.
    QString text(size, Qt::Uninitialized);
    char *in = const_cast<char *>(data);
    size_t inLeft = size_t(size);
    char *out = reinterpret_cast<char *>(text.data());
    size_t outLeft = size_t(size) * 2;
    while (inLeft > 0) {
        if (iconv(handleOf(m_iconv), &in, &inLeft, &out, &outLeft) != size_t(-1))
            break;
        if (errno == E2BIG || outLeft < 2)
            break;
        // A byte the code page does not define, or a lead byte cut off at the end.
        ++in;
        --inLeft;
        *reinterpret_cast<char16_t *>(out) = u'\uFFFD';
        out += 2;
        outLeft -= 2;
    }
    // A code page that composes letters with a following accent holds the last letter back until now.
    iconv(handleOf(m_iconv), nullptr, nullptr, &out, &outLeft);
    text.truncate((reinterpret_cast<char16_t *>(out) - reinterpret_cast<const char16_t *>(text.constData())));
    return text;
}

QString jetDateTimeText(double days)
{
    // 100-01-01 and 9999-12-31, the range Jet accepts.
    if (!std::isfinite(days) || days < -657434.0 || days >= 2958466.0)
        return QString();
    const double whole = std::trunc(days);
    qint64 seconds = std::llround(std::fabs(days - whole) * 86400.0);
    QDate date = QDate(1899, 12, 30).addDays(qint64(whole));
    if (seconds >= 86400) {
        date = date.addDays(1);
        seconds -= 86400;
    }
    // Formatted by hand: a conversion does this for every date of every row.
    char text[20];
    const auto put = [&text](int at, int value, int digits) {
        for (int d = digits - 1; d >= 0; --d, value /= 10)
            text[at + d] = char('0' + value % 10);
    };
    put(0, date.year(), 4);
    text[4] = '-';
    put(5, date.month(), 2);
    text[7] = '-';
    put(8, date.day(), 2);
    text[10] = ' ';
    put(11, int(seconds / 3600), 2);
    text[13] = ':';
    put(14, int(seconds / 60 % 60), 2);
    text[16] = ':';
    put(17, int(seconds % 60), 2);
    return QString::fromLatin1(text, 19);
}
