#pragma once

#include "schema.h"
#include "selectshape.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <atomic>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_value;

// A field of a result: its name, the kind its declared type gives, and the table column it reads
// (empty for a computed column, which cannot be written).
struct DaoFieldDef
{
    QString name;
    ColumnKind kind = ColumnKind::Blob;
    QString originColumn;
    bool readOnly = false;
};

// The open result of a dataset, as an engine recordset is: each engine gives its own. A select over one
// table is keyset-driven: opening reads only the keys in result order, and rows are fetched by key in pages
// into a small cache, so a result of a million rows opens without reading its bodies. Any other statement is
// read whole and cannot be changed. Rows are addressed by position; a row's key is its bookmark. Everything
// here throws EEngineError with the engine's text.
//
// Values come in the kinds of their declared types: integers as int, text as QString, DATE as QDate and
// DATETIME as QDateTime in Qt::UTC holding the stored wall-clock time unchanged (the stored texts carry
// no zone). Text that is no ISO date stays text.
class DaoRecordset
{
public:
    static constexpr int PageSize = 64;
    static constexpr int CachedPages = 8;

    virtual ~DaoRecordset() = default;

    virtual bool canModify() const = 0;
    // Whether removeAll() may delete every row: a result that can be changed, or a whole table read by name.
    virtual bool canEmpty() const { return canModify(); }
    const QList<DaoFieldDef> &fields() const { return m_fields; }
    int fieldIndex(const QString &name) const;

    virtual int count() const = 0;
    virtual qint64 keyAt(int row) const = 0;
    // Position of a key, or -1 when the result does not hold it.
    virtual int rowOfKey(qint64 key) const = 0;
    // A value of a row, converted to its field's kind when asked for.
    virtual QVariant value(int row, int field) = 0;
    virtual QVariantList rowValues(int row) = 0;

    // Reads a row afresh from its table as an edit of it begins, keeping its stored values: the check of a
    // later update. Throws "Record is deleted." when another statement deleted it.
    virtual void beginEdit(int row) = 0;
    virtual void endEdit() = 0;
    // Throws "Record is deleted." when the row of a keyset is no longer in its table.
    virtual void checkRowExists(int row) = 0;
    // Writes the given field values of a row by its key. After beginEdit, when another statement has changed
    // one of these fields since, the row is left as it is and a write conflict raised.
    virtual void update(int row, const QList<QPair<int, QVariant>> &changes) = 0;
    // Adds a row with the given field values; its key goes to the end. Returns its position.
    virtual int insert(const QList<QPair<int, QVariant>> &changes) = 0;
    virtual void remove(int row) = 0;
    // Deletes every row of the result.
    virtual void removeAll() = 0;
    // Drops cached rows, so that the next read sees what other statements wrote.
    virtual void invalidate() = 0;
    // Every dataset tells when it has written through the engine, so that all of them read again.
    static void noteWrite();

    // The messages every engine gives for a row gone and for a row another statement changed.
    static const QString &deletedRecordMessage();
    static const QString &writeConflictMessage();

protected:
    static quint64 writeGeneration() { return s_writeGeneration.load(std::memory_order_relaxed); }

    QList<DaoFieldDef> m_fields;

private:
    // Writes may come from a worker thread while the window's datasets read.
    static std::atomic<quint64> s_writeGeneration;
};

// The recordset of the embedded engine, over a SQLite connection.
class SqliteRecordset : public DaoRecordset
{
public:
    // `sortText` empty keeps the statement's own order. `tableSource` tells that the statement reads a
    // whole table by name, so emptying it may empty the table in one statement.
    SqliteRecordset(sqlite3 *db, const QString &sqliteSql, const QString &sortText, bool tableSource);
    ~SqliteRecordset() override;
    SqliteRecordset(const SqliteRecordset &) = delete;
    SqliteRecordset &operator=(const SqliteRecordset &) = delete;

    bool canModify() const override { return m_keyset; }
    int count() const override { return m_keyset ? int(m_keys.size()) : m_rowCount; }
    qint64 keyAt(int row) const override { return m_keyset ? m_keys[row] : row; }
    int rowOfKey(qint64 key) const override;
    QVariant value(int row, int field) override;
    QVariantList rowValues(int row) override;
    void beginEdit(int row) override;
    void endEdit() override;
    void checkRowExists(int row) override;
    void update(int row, const QList<QPair<int, QVariant>> &changes) override;
    int insert(const QList<QPair<int, QVariant>> &changes) override;
    void remove(int row) override;
    void removeAll() override;
    void invalidate() override;

private:
    // Rows as the engine gave them: numbers as they are, text and blobs as bytes in one buffer, so a page
    // costs a few allocations and half the memory of decoded text. Values are made when asked for.
    struct StoredRows
    {
        struct Cell
        {
            int type = 5; // SQLITE_NULL
            int length = 0;
            union {
                qint64 integer = 0;
                double real;
                qsizetype offset;
            };
        };
        std::vector<Cell> cells; // row after row
        QByteArray bytes;

        void resize(int rows, int fieldCount) { cells.resize(size_t(rows) * size_t(fieldCount)); }
        void store(int row, sqlite3_stmt *stmt, int firstColumn, int fieldCount);
        const Cell *row(int row, int fieldCount) const { return cells.data() + size_t(row) * size_t(fieldCount); }
    };

    struct CachedPage
    {
        int index = -1;
        quint64 lastUse = 0;
        StoredRows rows;
    };

    void openKeyset(SingleTableSelect select, const QString &sortText);
    void openWhole(const QString &sqliteSql, const QString &sortText);
    void readFields(sqlite3_stmt *stmt, int firstColumn);
    const StoredRows::Cell *cellsOf(int row, const StoredRows **rows);
    static QVariant cellValue(const StoredRows &rows, const StoredRows::Cell &cell, ColumnKind kind);
    void bindValue(sqlite3_stmt *stmt, int index, const QVariant &value, ColumnKind kind) const;
    const StoredRows &page(int index);
    void dropCacheIfStale();
    QString quotedTable() const;
    QString quotedColumn(int field) const;
    // The fields that read a column of the table, in order.
    QList<int> tableFields() const;
    // Looks the name up as a statement would; true for a table with rowids, whose name it keeps.
    bool resolveRowidTable(const QString &name);

    sqlite3 *m_db;
    bool m_keyset = false;
    bool m_tableSource = false;
    QString m_table;
    std::vector<qint64> m_keys;
    StoredRows m_whole; // a result read whole
    int m_rowCount = 0;
    sqlite3_stmt *m_pageStmt = nullptr;
    sqlite3_stmt *m_rangeStmt = nullptr;
    // The last insert and the fields it sets: rows appended one after another set the same fields, so
    // they share one prepared statement.
    sqlite3_stmt *m_insertStmt = nullptr;
    std::vector<int> m_insertFields;
    std::vector<CachedPage> m_cache;
    CachedPage *m_lastPage = nullptr;
    int m_lastRow = -1;
    const StoredRows *m_lastRowStore = nullptr;
    const StoredRows::Cell *m_lastRowCells = nullptr;
    qsizetype m_bytesHint = 0;
    quint64 m_lastRowGeneration = 0;
    quint64 m_useCounter = 0;
    qint64 m_changesSeen = 0;
    quint64 m_rollbacksSeen = 0;
    mutable std::vector<std::pair<qint64, int>> m_keyIndex;
    // The stored values of the row being edited, by field; empty outside an edit.
    std::vector<sqlite3_value *> m_editValues;
};
