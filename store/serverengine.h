#pragma once

#include "jetsql.h"
#include "passageindex.h"
#include "recordkind.h"
#include "serverlogin.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

typedef struct pg_conn PGconn;
typedef struct pg_result PGresult;
typedef struct pg_cancel PGcancel;

class DaoRecordset;
class ServerConnection;

// True when a Database setting names a collection on a PostgreSQL server rather than a file: a libpq URI
// (postgresql://..., postgres://...) or a service of pg_service.conf (service=name).
bool isServerAddress(const QString &database);

// The server's compaction of a collection: VACUUM (ANALYZE) of each of its tables, on a connection of its own,
// which other desks go on reading and writing through.
void vacuumServerCollection(const QString &address, ServerPrompts *prompts);

// How a lost connection left the work: the statement found it gone, the server undid the open transaction with
// it, or connecting again failed too.
enum class ConnectionLoss
{
    Dropped,
    WorkUndone,
    NotBack,
};

// The message of a connection to `where` ("database 'x' on server 'y'") that the server or the network ended, from
// libpq's text of it: what happened, that an edit is kept, and how to go on.
QString lostConnectionText(const QString &where, const QString &libpqMessage, ConnectionLoss loss);

// A server address as it may be logged or shown: its host, port, database, user and service, never a password.
QString serverAddressWithoutSecrets(const QString &address);

// A result of the server, freed with it.
struct ServerResultDeleter
{
    void operator()(PGresult *result) const;
};
using ServerResult = std::unique_ptr<PGresult, ServerResultDeleter>;

// A statement on a server connection; a cursor over the rows of its one run.
class ServerStatement
{
public:
    ServerStatement(ServerConnection &connection, const ServerSql &sql);

    // Placeholders count from 1; a literal of the statement's text is bound already.
    void bind(int index, const QVariant &value);
    int parameterCount() const { return int(m_sql.parameters.size()); }
    // The placeholder of ":name", or 0.
    int parameterIndex(const QString &name) const;
    void clearBindings();
    bool isReadOnly() const;
    bool step();
    void reset();

    int columnCount() const;
    QString columnName(int column) const;
    QString columnDeclType(int column) const;
    bool isNull(int column) const;
    qint64 int64(int column) const;
    double real(int column) const;
    QString text(int column) const;
    QByteArray bytes(int column) const;
    QVariant value(int column) const;

private:
    const PGresult *described() const;

    ServerConnection &m_connection;
    ServerSql m_sql;
    ServerResult m_result;
    mutable ServerResult m_description;
    int m_row = -1;
};

// One connection to a collection on a PostgreSQL server, speaking the Jet dialect through the server target of
// the translator. Everything here throws EEngineError with a message in the program's words.
class ServerConnection
{
public:
    ServerConnection() = default;
    ~ServerConnection();
    ServerConnection(const ServerConnection &) = delete;
    ServerConnection &operator=(const ServerConnection &) = delete;

    // Connects; a connection that the server or the network drops later connects again at its next statement
    // outside a transaction. Asks `prompts` (may be null) for a password the server wants and for leave to make an
    // empty database a collection. The message of a failure names the host and the database, never the password. With
    // `collection` false the database is taken as it is, for work on the server itself.
    void open(const QString &address, ServerPrompts *prompts, bool readOnly, bool collection = true);
    void close();
    bool isOpen() const { return m_conn != nullptr; }
    QString address() const { return m_address; }
    // "database 'x' on server 'y'", for messages.
    QString where() const;
    QString host() const { return m_host; }
    QString database() const { return m_database; }

    const ServerCatalog &catalog() const { return m_catalog; }
    void refreshCatalog();
    // Adds the deleted records' tables that a collection made before them lacks, in one transaction.
    void addDeletedRecordTables();
    // Adds the passage index's tables that a collection made before them lacks, in one transaction, with every
    // record queued for indexing.
    void addPassageTables();
    bool isReadOnly() const { return m_readOnly; }

    // The reader of references that indexes passages. Once it is given, every transaction that writes rows indexes
    // the records it queued before it commits, and a write outside a transaction runs in one of its own.
    void setPassageReader(PassageIndex::Reader reader) { m_passageReader = std::move(reader); }
    const PassageIndex::Reader &passageReader() const { return m_passageReader; }
    // Adds the duplicate index that a collection made before it lacks, in one transaction, and queues every
    // record for it.
    void addDuplicateIndexTables();
    // True when the kind's record table has its duplicate index.
    bool hasDuplicateIndex(RecordKind kind) const;
    // Inside a transaction: waits until no other desk does `work` on this collection, and keeps it from
    // starting until the transaction ends.
    void holdCollectionWork(const QString &work);

    // Runs native SQL with values bound to $1..; throws on failure.
    ServerResult run(const QString &sql, const QVariantList &values = {});
    // With `binary`, the values come in the server's binary form (a bigint as 8 bytes, most significant first).
    ServerResult run(const ServerSql &sql, bool binary = false);
    // Runs native SQL that may hold several statements, nothing bound.
    void runScript(const QString &sql);

    int execute(const QString &jetSql);
    ServerStatement prepareJet(const QString &jetSql);
    ServerStatement prepare(const QString &sql);
    qint64 lastInsertRowId();
    void interrupt();

    QStringList tableNames() const;
    QStringList queryNames() const;
    QStringList columnNames(const QString &table) const;
    QString keyColumn(const QString &table) const;

    // A temporary table `localName` of this connection holding the rows of `sourceTable` in the SQLite file
    // `file`, with its columns' kinds: the server's form of a linked table, which the import reads.
    void linkFileTable(const QString &localName, const QString &file, const QString &sourceTable);
    // Loads rows into a table, named as the server reads it, through COPY FROM STDIN: `nextRow` fills the values
    // of the next row, in the order of `quotedColumns`, and returns false after the last. All or none are kept.
    void copyRows(const QString &quotedTable, const QStringList &quotedColumns,
        const std::function<bool(QVariantList &)> &nextRow);
    // Drops a table, named as the server reads it, and forgets it.
    void dropTable(const QString &quotedName);

    void beginTransaction();
    // Begins a transaction that writes nothing and reads one snapshot of the database, taken at its first
    // statement: what other connections commit meanwhile stays unseen until it ends (commit or rollback).
    void beginReadSnapshot();
    void commit();
    void rollback();
    int transactionDepth() const { return m_depth; }

    // True once another connection has committed a change to this collection since the last call: the
    // collection's tables tell every desk that listens. Never waits: while another thread speaks on the
    // connection, what arrived is seen at the next call. Datasets read their rows again after it.
    bool takeChangesElsewhere();
    // True when the server ended the connection or it dropped, as the last read of what arrived (the call above,
    // or a statement) found; the next statement outside a transaction connects again. Never waits.
    bool seemsLost();

    // Counts the statements that may have changed rows, so that datasets know when to read again.
    quint64 changeCount() const { return m_changes; }
    // The rows the last statement that changed rows touched.
    qint64 lastChanges() const { return m_lastChanges; }

    std::unique_ptr<DaoRecordset> openRecordset(const QString &jetSql, const QString &sortText, bool tableSource);

    PGconn *handle() const { return m_conn; }
    // Held around every exchange with the server: work beside the window (a topics update) and the window's own
    // datasets may speak on the one connection at once, as they may on a file's.
    std::recursive_mutex &mutex() const { return m_mutex; }
    // The message of a failed result, in the program's words.
    QString failureText(const PGresult *result) const;

private:
    void connect(const QString &address, ServerPrompts *prompts);
    void createCollectionIfEmpty(ServerPrompts *prompts);
    // The settings of every session of this connection, also one that connects again.
    void startSession();
    void listen();
    // Connects again, with what the first connect used, when the server has gone away since (it restarted, the
    // network dropped) and no transaction was open; else throws the loss.
    void reconnectIfLost();
    // Takes the notices that arrived, keeping those from other connections about this collection.
    void readNotices();
    // Adds, in one transaction, what `missing` says is missing; another desk may have added it meanwhile.
    void addMissingParts(const std::function<QStringList()> &missing);
    // True when `sql`, a write of rows outside a transaction, runs in a transaction of its own, so that the records
    // it queues are indexed before it commits.
    bool needsOwnTransaction(QStringView sql) const;
    void inOwnTransaction(const std::function<void()> &work);

    mutable std::recursive_mutex m_mutex;
    PGconn *m_conn = nullptr;
    PGcancel *m_cancel = nullptr;
    QString m_address;
    QString m_host;
    QString m_database;
    ServerCatalog m_catalog;
    int m_depth = 0;
    std::atomic<quint64> m_changes {0};
    bool m_readOnly = false;
    // Rows were written in the open transaction.
    bool m_wrote = false;
    PassageIndex::Reader m_passageReader;
    QByteArray m_schema;
    std::atomic<bool> m_changedElsewhere {false};
    std::atomic<qint64> m_lastChanges {0};
};
