#pragma once

#include <QString>

#include <array>
#include <mutex>
#include <vector>

// Decoder of one Windows code page, for the 8-bit text of RTF (\'hh and raw bytes).
// 1252 is built in; other single-byte pages are read once from glibc's iconv into a 256-entry table,
// double-byte pages (932, 936, 949, 950, 1361) are converted by iconv a byte run at a time.
// Bytes a page leaves undefined decode as in Windows: to the code point of the same number.
class CodePage
{
public:
    // Numbers of the symbol fonts, whose bytes decode to the Unicode characters their glyphs show; a byte
    // without such a character keeps the private-use character U+F0xx that the font draws it as.
    static constexpr int SymbolFont = 42;
    static constexpr int WingdingsFont = 43;

    // Decoder for a code page number; a page that iconv does not know decodes as 1252.
    static const CodePage &forNumber(int number);

    int number() const { return m_number; }
    bool isMultiByte() const { return m_multiByte; }
    bool isSymbolFont() const { return m_symbol; }
    // Single-byte pages only.
    char16_t unit(unsigned char byte) const { return m_table[byte]; }
    void appendDecoded(QString &out, const char *bytes, qsizetype size) const;

    CodePage(const CodePage &) = delete;
    CodePage &operator=(const CodePage &) = delete;
    ~CodePage();

private:
    explicit CodePage(int number);

    int m_number = 1252;
    bool m_multiByte = false;
    bool m_symbol = false;
    std::array<char16_t, 256> m_table {};
    void *m_iconv = nullptr;
    mutable std::mutex m_iconvMutex;
};

struct CharsetCodePage
{
    int charset;
    int codePage;
};

// Every RTF \fcharset value that names a code page, with that page.
const std::vector<CharsetCodePage> &charsetCodePages();

// The code page that an RTF \fcharset value stands for; 0 when it means "the document's own".
int codePageForCharset(int charset);

// CodePage::SymbolFont or WingdingsFont for a font family that is one of them, else 0.
int symbolCodePage(const QString &family);

// The Windows-1252 byte for a UTF-16 unit, or -1 when 1252 has none.
int cp1252Byte(char16_t unit);
