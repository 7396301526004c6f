#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

// A legacy Access (Jet) file opened read-only through libmdb. Every failure of the library or of the
// file is an EDatabaseError that names the file and the reason; nothing here writes to the file.

// Whether the file begins with the header of an Access database (Jet 3, Jet 4 or a later ACE file),
// whatever its name.
bool isJetFile(const QString &path);

enum class JetColumnType
{
    Boolean,
    Byte,
    Integer, // 16-bit
    LongInteger, // 32-bit
    Currency,
    Single,
    Double,
    DateTime,
    Binary,
    Text,
    OleObject,
    Memo,
    ReplicationId,
    Decimal,
    Unsupported, // attachments and multi-value fields of later formats
};

struct JetColumn
{
    QString name;
    JetColumnType type = JetColumnType::Text;
    // Characters for text, bytes for binary; 0 where the type has no size.
    int size = 0;
    bool autoNumber = false;
};

struct JetTable
{
    QString name;
    QList<JetColumn> columns;
    // The row count that the table definition holds.
    qint64 rowCount = 0;
};

class JetFile
{
public:
    explicit JetFile(const QString &path);
    ~JetFile();
    JetFile(const JetFile &) = delete;
    JetFile &operator=(const JetFile &) = delete;

    QString path() const { return m_path; }
    // "Access 97 (Jet 3)" or "Access 2000-2003 (Jet 4)".
    QString formatName() const;
    bool isJet3() const;
    // The user tables, in catalogue order, without their rows.
    const QList<JetTable> &tables() const { return m_tables; }
    // The table of that name, letter case ignored; nullptr when there is none.
    const JetTable *table(const QString &name) const;

    // "'C:/x.mdb' cannot be read: <reason>" as every error of this file says it.
    QString errorText(const QString &reason) const;

private:
    friend class JetRowReader;
    struct Private;
    QString m_path;
    std::unique_ptr<Private> d;
    QList<JetTable> m_tables;
};

struct JetRowFields;

// Reads the rows of one table in stored order; one reader of a table at a time. A value is a null QVariant for NULL,
// qint64 for the integer types (a Yes/No is -1 or 0, as Jet has it), double for the others, QString for text, memos,
// replication ids and decimals, the "YYYY-MM-DD HH:MM:SS" text for a date-time, QByteArray for binary
// data and OLE objects.
class JetRowReader
{
public:
    JetRowReader(JetFile &file, const JetTable &table);
    ~JetRowReader();
    JetRowReader(const JetRowReader &) = delete;
    JetRowReader &operator=(const JetRowReader &) = delete;

    // Moves to the next row; false after the last. Throws when the row cannot be read.
    bool next();
    const std::vector<QVariant> &values() const { return m_values; }
    qint64 rowsRead() const { return m_rowsRead; }

private:
    QVariant decode(int column, const void *field);
    QByteArray longValue(int column, const unsigned char *data, int size);
    QString text(const char *data, qsizetype size) const;
    // "column 'Name'" in a message, or "column 3" for a column without a name.
    QString columnLabel(int column) const;

    JetFile &m_file;
    const JetTable &m_table;
    // The file's definition of the table, which it owns.
    void *m_def = nullptr;
    std::vector<QVariant> m_values;
    // Room for the library's cracked fields of one row, kept from row to row.
    std::unique_ptr<JetRowFields> m_fields;
    qint64 m_rowsRead = 0;
    // Whether the library's buffer holds a data page of the table yet.
    bool m_onPage = false;
};
