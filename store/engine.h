#pragma once

#include "errors.h"
#include "jetsql.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

class DaoRecordset;
class ServerConnection;
class ServerPrompts;
class ServerStatement;

// The database engine, spoken to in the Jet dialect that the program writes: a SQLite file, or a collection on a
// PostgreSQL server (serverengine.h) when the database names one. Callers see one interface; which engine
// answers is the connection's business. Everything here throws EEngineError with the engine's text on failure.

// Translates one Jet statement into SQLite SQL. Anything after the first statement is an error.
QString translateJetSql(const QString &jetSql);
// The same; in a select without subqueries and without NOT, a `column Like "pattern"` that stands as a term of
// the WHERE's And/Or also asks `prefilter` for its candidate rows, which then come first:
// "(candidates AND column LIKE ...)", so that the engine can read them by key instead of scanning.
QString translateJetSql(const QString &jetSql, const LikePrefilter &prefilter);

// Jet's Like: * ? # [abc] [!abc] [a-z], case-insensitive.
bool jetLikeMatch(QStringView text, QStringView pattern);

// True when the SQLite library loaded at run time understands the SQL the program uses.
bool engineIsInstalled();
// The engine's own version text, e.g. "3.40.1".
QString engineVersionText();

// Binds a value as the engine stores it: integers, reals, blobs, ISO date texts, anything else as text.
// Returns SQLite's result code.
int bindEngineValue(sqlite3_stmt *stmt, int index, const QVariant &value);

// A prepared statement; a cursor over its rows. Move-only.
class EngineStatement
{
public:
    EngineStatement();
    EngineStatement(sqlite3 *db, const QString &sqliteSql);
    explicit EngineStatement(ServerStatement statement);
    EngineStatement(EngineStatement &&other) noexcept;
    EngineStatement &operator=(EngineStatement &&other) noexcept;
    ~EngineStatement();

    bool isValid() const { return m_stmt != nullptr || m_server; }
    // The SQLite statement; null on a server.
    sqlite3_stmt *handle() const { return m_stmt; }
    // Positional parameters count from 1, as in SQLite. A null QVariant binds NULL, a QDate or QDateTime
    // binds ISO text, a QByteArray a blob.
    void bind(int index, const QVariant &value);
    // Binds a named parameter (":name"); throws when the statement has no such parameter.
    void bind(const QString &name, const QVariant &value);
    int parameterCount() const;
    // Index of ":name", or 0 when the statement has none.
    int parameterIndex(const QString &name) const;
    void clearBindings();
    // True when running the statement cannot change the database.
    bool isReadOnly() const;
    // Moves to the next row; false at the end.
    bool step();
    void reset();

    int columnCount() const;
    QString columnName(int column) const;
    // The declared type of a result column that comes straight from a table ("DATETIME", ...), else empty.
    QString columnDeclType(int column) const;
    bool isNull(int column) const;
    qint64 int64(int column) const;
    double real(int column) const;
    QString text(int column) const;
    QByteArray bytes(int column) const;
    // Integer -> qint64, real -> double, text -> QString, blob -> QByteArray, null -> QVariant().
    QVariant value(int column) const;

private:
    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_stmt = nullptr;
    std::unique_ptr<ServerStatement> m_server;
};

// An open database: a file, or a collection on a server.
class EngineDatabase
{
public:
    EngineDatabase();
    ~EngineDatabase();
    EngineDatabase(const EngineDatabase &) = delete;
    EngineDatabase &operator=(const EngineDatabase &) = delete;

    // Opens an existing SQLite file; a file that is not one (an Access/Jet file, a text file) is refused
    // with an error that says what it is. A server address (isServerAddress) connects to that server instead.
    void open(const QString &path, bool exclusive = false, bool readOnly = false);
    // What a server asks of the person opening it: a password, leave to make an empty database a collection.
    void setServerPrompts(ServerPrompts *prompts) { m_prompts = prompts; }
    ServerPrompts *serverPrompts() const { return m_prompts; }
    bool isServer() const { return m_server != nullptr; }
    // The server connection of a server collection, else null.
    ServerConnection *server() const { return m_server.get(); }
    // Creates a new, empty database file (fails when the file exists).
    void create(const QString &path);
    void close();
    bool isOpen() const { return m_db != nullptr || m_server; }
    QString path() const { return m_path; }
    // Why a file opened for writing is open read-only (the file or its folder is read-only, or it is
    // damaged), or empty.
    QString readOnlyReason() const { return m_readOnlyReason; }
    // What checkDatabasePages() found wrong with the open file, once markDamaged() has been told, or empty.
    QString damage() const { return m_damage; }
    // Keeps the open file from being changed any more, because its pages are damaged.
    void markDamaged(const QString &damage);
    // The SQLite connection; null on a server.
    sqlite3 *handle() const { return m_db; }

    // Runs one Jet statement; returns the number of rows it touched.
    int execute(const QString &jetSql);
    // Runs native SQLite SQL (may hold several statements); used for schema and seed data.
    void executeNative(const QString &sqliteSql);
    EngineStatement prepareJet(const QString &jetSql);
    // Native SQL of the engine that answers.
    EngineStatement prepare(const QString &sqliteSql);
    // The result of one Jet statement as a dataset reads it, sorted by `sortText` (Jet sort terms) when given.
    // `tableSource` tells that the statement reads a whole table by name.
    std::unique_ptr<DaoRecordset> openRecordset(const QString &jetSql, const QString &sortText, bool tableSource);
    qint64 lastInsertRowId() const;
    // Rows the last finished statement inserted, changed or deleted, without what its triggers did.
    qint64 changes() const;
    // Stops the statements running on this connection, from any thread: they fail with "interrupted".
    void interrupt();
    // How long a statement waits for another connection's lock before it fails.
    void setBusyTimeout(int milliseconds);

    // Tables and linked tables, without SQLite's own objects.
    QStringList tableNames() const;
    bool hasTable(const QString &name) const;
    // Views stored in the file: the stored queries of the database.
    QStringList queryNames() const;
    QStringList columnNames(const QString &table) const;
    // Column that holds the key of a table: its INTEGER PRIMARY KEY, else "rowid".
    QString keyColumn(const QString &table) const;

    // Makes `localName` a table of this database that reads `sourceTable` in `file` (a view over the
    // attached file; statements read from it, writing through it is refused by the engine).
    // Refused when `localName` is a table or a link of this database already.
    void linkExternalTable(const QString &localName, const QString &file, const QString &sourceTable);
    bool isLinkedTable(const QString &name) const;
    // Removes a table or a linked table; fails with the engine's error when there is none.
    void deleteTable(const QString &name);

    // PRAGMA integrity_check on this connection, which has the text collation that the file's indexes are
    // ordered by: "ok", or the problems found.
    QStringList integrityCheck();

    // Transactions nest: an inner one is a savepoint of the outer one. Links follow them: a link made
    // inside a transaction that is rolled back is gone, one removed inside it is back. SQLite cannot
    // detach a file inside a transaction, so a file that no link reads any more is detached when the
    // outermost transaction ends.
    void beginTransaction();
    void commit();
    void rollback();
    bool inTransaction() const { return m_transactionDepth > 0; }
    // True once another desk has changed this server collection since the last call (never on a file); the
    // datasets read their rows again afterwards.
    bool changedElsewhere();
    // True when the connection to the server collection was lost while the desk was idle (never on a file).
    bool connectionLost();
    // A set of keys bound as one value to the placeholder $`parameter`, which the engine reads as the rows of one
    // column (a SELECT), so that one statement takes many rows; and the value that stands for `keys`.
    QString keySetSql(int parameter) const;
    QString keySetValue(const QList<qint64> &keys) const;
    // Inside a transaction: waits until no other desk does `work` on this collection, and keeps it from starting
    // until the transaction ends, so that two desks never do the same work at once. A file has one writer at a
    // time already, so there it does nothing.
    void holdCollectionWork(const QString &work);

private:
    struct Link
    {
        QString name;
        QString schema;
        QString file;
        QString sourceTable;
    };

    // A link made or removed inside a transaction, at the depth it happened.
    struct LinkChange
    {
        bool added;
        Link link;
        int depth;
    };

    void openHandle(const QString &path, int flags);
    const Link *findLink(const QString &name) const;
    QStringList realTableNames() const;
    void noteLinkChange(bool added, const Link &link);
    // Puts the links back as they were before the changes made at `depth` and deeper.
    void undoLinkChanges(int depth);
    void transactionEnded();
    void detachUnusedFiles();

    sqlite3 *m_db = nullptr;
    std::unique_ptr<ServerConnection> m_server;
    ServerPrompts *m_prompts = nullptr;
    QString m_path;
    QString m_readOnlyReason;
    QString m_damage;
    std::vector<Link> m_links;
    std::vector<LinkChange> m_linkChanges;
    struct Attachment
    {
        QString schema;
        QString file;
    };
    // Files attached for links, detached once no link reads them and no transaction is open.
    std::vector<Attachment> m_attached;
    int m_attachCounter = 0;
    int m_transactionDepth = 0;
};

// The message for a write that failed for want of room on the disk, naming the file and what was done to it
// ("change"); empty when the last failure on `db` was anything else.
QString fullDiskText(sqlite3 *db, const QString &verb);

// Counts the rollbacks on every connection: values read before one may have gone back since.
quint64 engineRollbackCount();

// Runs a block in one transaction, rolled back unless commit() is reached.
class EngineTransaction
{
public:
    explicit EngineTransaction(EngineDatabase &db);
    ~EngineTransaction();
    void commit();

private:
    EngineDatabase &m_db;
    bool m_done = false;
};

// The engine's quick check of every page of a database file, through a read-only connection of its own,
// so it may run on a worker thread: what it found damaged, or empty when the pages are sound (or when the
// file cannot be read at all, which opening it reports). It reads the whole file: 0.13 s for a collection
// of 100,000 records whose pages are cached, over a second when they are not.
QString checkDatabasePages(const QString &path);

// Compacts a closed database file in place: VACUUM INTO a unique file in the same folder, flushed to disk,
// then renamed over the original. Other connections may read meanwhile; their writes wait, and fail once
// they have waited too long or once the file has been replaced. On failure the original is untouched and no
// temporary file is left. `beforeReplace` runs just before the rename, where a test writes from elsewhere.
void compactDatabaseFile(const QString &path, const std::function<void()> &beforeReplace = {});
