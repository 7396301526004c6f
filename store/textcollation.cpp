#include "textcollation.h"

#include <QChar>
#include <QList>

#include <sqlite3.h>

#include <vector>

namespace {

struct Keys
{
    char32_t base;
    char32_t folded;
};

// Hangul syllables decompose into their letters by rule; their code points are in letter order already.
bool isHangulSyllable(char32_t c)
{
    return c >= 0xAC00 && c <= 0xD7A3;
}

Keys computeKeys(char32_t c)
{
    const char32_t folded = foldLetterCase(c);
    char32_t base = folded;
    while (!isHangulSyllable(base) && QChar::decompositionTag(base) == QChar::Canonical) {
        const QString parts = QChar::decomposition(base);
        if (parts.isEmpty())
            break;
        base = parts.at(0).isHighSurrogate() && parts.size() > 1 ? QChar::surrogateToUcs4(parts.at(0), parts.at(1))
                                                                 : parts.at(0).unicode();
    }
    return {foldLetterCase(base), folded};
}

Keys keysOf(char32_t c)
{
    if (c >= 0x10000)
        return computeKeys(c);
    static const std::vector<Keys> table = [] {
        std::vector<Keys> keys(0x10000);
        for (char32_t k = 0; k < 0x10000; ++k)
            keys[k] = computeKeys(k);
        return keys;
    }();
    return table[c];
}

unsigned char asciiLower(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

int collate(void *, int aLength, const void *a, int bLength, const void *b)
{
    return compareCollectionText(
        static_cast<const unsigned char *>(a), aLength, static_cast<const unsigned char *>(b), bLength);
}

} // namespace

char32_t baseLetter(char32_t c)
{
    return keysOf(c).base;
}

char32_t foldLetterCase(char32_t c)
{
    if (c < 0x80)
        return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
    return QChar::toCaseFolded(c);
}

std::u32string foldedCodePoints(QStringView text)
{
    std::u32string folded;
    folded.reserve(text.size());
    for (const char32_t c : text.toUcs4())
        folded.push_back(foldLetterCase(c));
    return folded;
}

char32_t decodeUtf8(const unsigned char *text, int length, int &i)
{
    const unsigned char b = text[i++];
    if (b < 0x80)
        return b;
    char32_t c;
    int extra;
    if ((b & 0xE0) == 0xC0) {
        c = b & 0x1F;
        extra = 1;
    } else if ((b & 0xF0) == 0xE0) {
        c = b & 0x0F;
        extra = 2;
    } else if ((b & 0xF8) == 0xF0) {
        c = b & 0x07;
        extra = 3;
    } else {
        return 0xFFFD;
    }
    for (int k = 0; k < extra; ++k, ++i) {
        if (i >= length || (text[i] & 0xC0) != 0x80)
            return 0xFFFD;
        c = (c << 6) | (text[i] & 0x3F);
    }
    return c > 0x10FFFF ? 0xFFFD : c;
}

int compareCollectionText(const unsigned char *a, int aLength, const unsigned char *b, int bLength)
{
    int i = 0;
    int j = 0;
    // The first difference of folded code points, which decides only when the base letters are the same.
    int tie = 0;
    while (i < aLength && j < bLength) {
        if (a[i] < 0x80 && b[j] < 0x80) {
            // ASCII, the usual case: folded and base letter are the same lower-case byte.
            const unsigned char x = asciiLower(a[i++]);
            const unsigned char y = asciiLower(b[j++]);
            if (x != y)
                return x < y ? -1 : 1;
            continue;
        }
        const Keys x = keysOf(decodeUtf8(a, aLength, i));
        const Keys y = keysOf(decodeUtf8(b, bLength, j));
        if (x.base != y.base)
            return x.base < y.base ? -1 : 1;
        if (tie == 0 && x.folded != y.folded)
            tie = x.folded < y.folded ? -1 : 1;
    }
    if (i < aLength)
        return 1;
    if (j < bLength)
        return -1;
    return tie;
}

int compareCollectionText(const QString &a, const QString &b)
{
    const QByteArray x = a.toUtf8();
    const QByteArray y = b.toUtf8();
    return compareCollectionText(reinterpret_cast<const unsigned char *>(x.constData()), int(x.size()),
        reinterpret_cast<const unsigned char *>(y.constData()), int(y.size()));
}

int registerTextCollation(sqlite3 *db)
{
    return sqlite3_create_collation_v2(db, textCollationName, SQLITE_UTF8, nullptr, collate, nullptr);
}
