#pragma once

#include "daorecordset.h"
#include "serverengine.h"

#include <vector>

// The recordset of a server collection. A select over one table with a key reads the keys alone, in result
// order, and rows by key in pages (WHERE key = ANY(...)), never by OFFSET; any other statement is read whole.
class ServerRecordset : public DaoRecordset
{
public:
    ServerRecordset(ServerConnection &connection, const ServerSql &sql, const QString &sortText, bool tableSource);

    bool canModify() const override { return m_keyset; }
    // A table without a key, such as the topics table, is emptied in one statement all the same.
    bool canEmpty() const override { return m_keyset || (m_tableSource && !m_table.isEmpty()); }
    int count() const override { return m_keyset ? m_total : m_rowCount; }
    qint64 keyAt(int row) const override;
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
    struct Page
    {
        int index = -1;
        quint64 lastUse = 0;
        ServerResult rows;
        // The result row of each position of the page; -1 for a row deleted since opening.
        std::vector<int> rowOf;
    };

    void openKeyset(const SingleTableSelect &select, const QString &sortText);
    void openWhole(const QString &sortText);
    // Takes the keys from a one-dimensional bigint array in the server's binary form.
    void readKeyArray(const char *data, int length) const;
    // Reads the keys of the result up to position `row` when they have not been read yet.
    void needKeys(int row) const;
    void needAllKeys() const { needKeys(m_total - 1); }
    void readFields(const PGresult *result, int firstColumn);
    // The result and its row that hold a row of the dataset, or a null result for a row gone.
    std::pair<const PGresult *, int> locate(int row);
    const Page &page(int index);
    QVariant cell(const PGresult *result, int row, int field) const;
    QVariant stored(const QVariant &value, ColumnKind kind) const;
    QString quotedTable() const;
    QString quotedColumn(int field) const;
    QString quotedKey() const;
    QList<int> tableFields() const;
    void wrote();

    ServerConnection &m_connection;
    ServerSql m_sql;
    bool m_keyset = false;
    bool m_tableSource = false;
    QString m_table;
    QString m_key;
    QString m_pageQuery;
    // The keys in result order; at first only those of the first positions, the rest once a later one is asked for.
    mutable std::vector<qint64> m_keys;
    mutable bool m_allKeys = false;
    QString m_keysQuery;
    int m_total = 0;
    ServerResult m_whole;
    int m_rowCount = 0;
    std::vector<Page> m_cache;
    quint64 m_useCounter = 0;
    quint64 m_changesSeen = 0;
    quint64 m_generationSeen = 0;
    mutable std::vector<std::pair<qint64, int>> m_keyIndex;
    bool m_editing = false;
    QVariantList m_editValues;
};
