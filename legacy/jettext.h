#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <memory>

// The value forms of Jet files, decoded without libmdb so that damaged bytes give an error or a
// replacement character, never a read past the value.

// Text of a Jet 4 file: UTF-16LE, or "Unicode compression" (FF FE, then runs of one byte per character
// that a 00 byte switches to two bytes per character and back). An odd trailing byte is dropped.
QString jet4Text(const char *data, qsizetype size);

// Text of a Jet 3 file in its 8-bit code page.
class Jet3Codec
{
public:
    // `codePage` as the file header gives it (1252, 1251, 932, ...); 0 or one iconv does not know means 1252.
    explicit Jet3Codec(int codePage);
    ~Jet3Codec();
    Jet3Codec(const Jet3Codec &) = delete;
    Jet3Codec &operator=(const Jet3Codec &) = delete;

    // The iconv name of the code page in use, e.g. "CP1251".
    QString name() const { return m_name; }
    // Bytes of an 8-bit code page that it leaves undefined in 0x80-0x9F become the control characters
    // of the same number, as Windows reads them; any other byte that does not belong to the code page
    // becomes U+FFFD.
    QString decode(const char *data, qsizetype size) const;

private:
    // An 8-bit code page is decoded through a table of its 256 characters.
    void buildByteTable();

    QString m_name;
    void *m_iconv = nullptr;
    std::unique_ptr<std::array<char16_t, 256>> m_bytes;
};

// A Jet date-time (days since 1899-12-30, the fraction the time of day, also for days before it) as
// "YYYY-MM-DD HH:MM:SS", rounded to the second; empty when it is no date (NaN, beyond the years 100-9999).
QString jetDateTimeText(double days);
