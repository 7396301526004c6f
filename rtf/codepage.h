#pragma once

#include <QString>

#include <array>
#include <mutex>

// Decoder of one Windows code page, for the 8-bit text of RTF (\'hh and raw bytes).
// 1252 is built in; other single-byte pages are read once from glibc's iconv into a 256-entry table,
// double-byte pages (932, 936, 949, 950, 1361) are converted by iconv a byte run at a time.
// Bytes a page leaves undefined decode as in Windows: to the code point of the same number.
class CodePage
{
public:
    // Decoder for a code page number; a page that iconv does not know decodes as 1252.
    static const CodePage &forNumber(int number);

    int number() const { return m_number; }
    bool isMultiByte() const { return m_multiByte; }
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
    std::array<char16_t, 256> m_table {};
    void *m_iconv = nullptr;
    mutable std::mutex m_iconvMutex;
};

// The code page that an RTF \fcharset value stands for; 0 when it means "the document's own".
int codePageForCharset(int charset);

// The Windows-1252 byte for a UTF-16 unit, or -1 when 1252 has none.
int cp1252Byte(char16_t unit);
