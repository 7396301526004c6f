#include "serverengine.h"

#include "deletedrecords.h"
#include "duplicateindex.h"
#include "engine.h"
#include "errors.h"
#include "schema.h"
#include "serverpassageindex.h"
#include "serverrecordset.h"
#include "serverschema.h"
#include "storelog.h"

#include <QDate>
#include <QDateTime>

#include <libpq-fe.h>

#include <algorithm>
#include <vector>

namespace {

// Type identifiers of the server's built-in types (pg_type.oid).
constexpr Oid boolType = 16;
constexpr Oid byteaType = 17;
constexpr Oid int8Type = 20;
constexpr Oid int2Type = 21;
constexpr Oid int4Type = 23;
constexpr Oid oidType = 26;
constexpr Oid float4Type = 700;
constexpr Oid float8Type = 701;
constexpr Oid numericType = 1700;

QByteArray utf8(const QString &s)
{
    return s.toUtf8();
}

QString firstLine(const QString &text)
{
    return text.trimmed().section(QLatin1Char('\n'), 0, 0).trimmed();
}

// The value's text as the server reads a parameter; a byte array goes as binary.
struct BoundValues
{
    std::vector<QByteArray> texts;
    std::vector<const char *> values;
    std::vector<int> lengths;
    std::vector<int> formats;

    explicit BoundValues(const QList<ServerParameter> &parameters)
    {
        const size_t n = size_t(parameters.size());
        texts.resize(n);
        values.resize(n, nullptr);
        lengths.resize(n, 0);
        formats.resize(n, 0);
        for (size_t i = 0; i < n; ++i) {
            const QVariant &value = parameters.at(qsizetype(i)).value;
            if (!value.isValid() || value.isNull())
                continue;
            switch (value.typeId()) {
            case QMetaType::Bool:
                texts[i] = value.toBool() ? "1" : "0";
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                texts[i] = QByteArray::number(value.toDouble(), 'g', 17);
                break;
            case QMetaType::QDate:
                texts[i] = utf8(Schema::dateText(value.toDate()));
                break;
            case QMetaType::QDateTime:
                texts[i] = utf8(Schema::dateTimeText(value.toDateTime()));
                break;
            case QMetaType::QByteArray:
                texts[i] = value.toByteArray();
                formats[i] = 1;
                break;
            default:
                texts[i] = utf8(value.toString());
                break;
            }
            values[i] = texts[i].constData();
            lengths[i] = int(texts[i].size());
        }
    }
};

// One row in COPY's text form: fields apart by tabs, \\N for null, backslash escapes for what would end a field;
// a byte array as bytea's hex text.
void appendCopyLine(QByteArray &line, const QVariantList &values)
{
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0)
            line += '\t';
        const QVariant &value = values.at(i);
        if (!value.isValid() || value.isNull()) {
            line += "\\N";
            continue;
        }
        QByteArray text;
        switch (value.typeId()) {
        case QMetaType::Bool:
            text = value.toBool() ? "1" : "0";
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            text = QByteArray::number(value.toDouble(), 'g', 17);
            break;
        case QMetaType::QDate:
            text = utf8(Schema::dateText(value.toDate()));
            break;
        case QMetaType::QDateTime:
            text = utf8(Schema::dateTimeText(value.toDateTime()));
            break;
        case QMetaType::QByteArray:
            text = "\\x" + value.toByteArray().toHex();
            break;
        default:
            text = utf8(value.toString());
            break;
        }
        for (const char c : text) {
            switch (c) {
            case '\\':
                line += "\\\\";
                break;
            case '\t':
                line += "\\t";
                break;
            case '\n':
                line += "\\n";
                break;
            case '\r':
                line += "\\r";
                break;
            default:
                line += c;
            }
        }
    }
    line += '\n';
}

bool isQuery(QStringView sql)
{
    const QStringView trimmed = sql.trimmed();
    for (const char *word : {"SELECT", "WITH", "VALUES", "SHOW", "TABLE"}) {
        const QLatin1StringView w(word);
        if (trimmed.size() >= w.size() && trimmed.left(w.size()).compare(w, Qt::CaseInsensitive) == 0
            && (trimmed.size() == w.size() || !trimmed.at(w.size()).isLetterOrNumber()))
            return true;
    }
    return false;
}

// A statement that may write rows (the triggers of the passage index queue what it writes).
bool isRowWrite(QStringView sql)
{
    const QStringView trimmed = sql.trimmed();
    for (const char *word : {"INSERT", "UPDATE", "DELETE", "MERGE", "TRUNCATE", "COPY", "WITH"}) {
        const QLatin1StringView w(word);
        if (trimmed.size() > w.size() && trimmed.left(w.size()).compare(w, Qt::CaseInsensitive) == 0
            && !trimmed.at(w.size()).isLetterOrNumber())
            return true;
    }
    return false;
}

// Why a connection failed, said for the person; libpq's own text stays behind the reason.
QString connectionReason(const QString &libpqMessage, bool askedForPassword)
{
    const QString m = libpqMessage;
    if (m.contains(QLatin1String("password authentication failed"))
        || m.contains(QLatin1String("authentication failed")))
        return QStringLiteral("the server refused the password");
    if (askedForPassword || m.contains(QLatin1String("no password supplied")))
        return QStringLiteral("the server asks for a password, and none was given");
    if (m.contains(QLatin1String("does not exist")) && m.contains(QLatin1String("database")))
        return QStringLiteral("the server has no database of that name");
    if (m.contains(QLatin1String("SSL"), Qt::CaseInsensitive) || m.contains(QLatin1String("certificate"))
        || m.contains(QLatin1String("TLS")))
        return QStringLiteral("the server refused a secure (TLS) connection (%1)").arg(firstLine(m));
    if (m.contains(QLatin1String("Connection refused")) || m.contains(QLatin1String("No such file or directory"))
        || m.contains(QLatin1String("timeout expired")) || m.contains(QLatin1String("could not translate host name"))
        || m.contains(QLatin1String("No route to host")) || m.contains(QLatin1String("Network is unreachable")))
        return QStringLiteral("the server does not answer; check that it is running and that the address is right");
    if (m.contains(QLatin1String("shutting down")) || m.contains(QLatin1String("starting up"))
        || m.contains(QLatin1String("in recovery mode")))
        return QStringLiteral("the server is stopping or starting up; try again in a moment");
    return firstLine(m);
}

// libpq's line without the severity the server put before it ("FATAL:  ...").
QString withoutSeverity(const QString &line)
{
    for (const char *severity : {"FATAL:", "ERROR:", "PANIC:"}) {
        if (line.startsWith(QLatin1String(severity)))
            return line.mid(qsizetype(qstrlen(severity))).trimmed();
    }
    return line;
}

// What ended a connection that was working, said for the person.
QString lossReason(const QString &libpqMessage)
{
    const QString &m = libpqMessage;
    if (m.contains(QLatin1String("administrator command")) || m.contains(QLatin1String("shutting down")))
        return QStringLiteral("the server was stopped or restarted");
    if (m.contains(QLatin1String("idle-session timeout")) || m.contains(QLatin1String("idle-in-transaction")))
        return QStringLiteral("the server ends a connection left unused for a while");
    for (const char *network : {"Connection reset", "Broken pipe", "timed out", "Network is unreachable",
             "No route to host", "EOF detected", "could not receive data", "could not send data"}) {
        if (m.contains(QLatin1String(network)))
            return QStringLiteral("the network between this computer and the server dropped it");
    }
    if (m.contains(QLatin1String("server closed the connection unexpectedly"))
        || m.contains(QLatin1String("no connection to the server")))
        return QStringLiteral("the server closed it, perhaps to restart");
    const QString line = withoutSeverity(firstLine(m));
    return line.isEmpty() ? QStringLiteral("the server or the network ended it")
                          : QStringLiteral("the server or the network ended it (the server said: %1)").arg(line);
}

} // namespace

QString lostConnectionText(const QString &where, const QString &libpqMessage, ConnectionLoss loss)
{
    const QString kept = QStringLiteral("An edit not yet saved is kept in the form.");
    switch (loss) {
    case ConnectionLoss::NotBack:
        return QStringLiteral("The connection to the %1 was lost, and connecting again failed: %2. %3 Give the "
                              "command again once the server is back.")
            .arg(where, connectionReason(libpqMessage, false), kept);
    case ConnectionLoss::WorkUndone:
        return QStringLiteral("The connection to the %1 was lost: %2. The server undoes what the command had "
                              "begun and not yet finished, so nothing of it is half done. %3 Give the command again: "
                              "NUV connects anew.")
            .arg(where, lossReason(libpqMessage), kept);
    case ConnectionLoss::Dropped:
        break;
    }
    return QStringLiteral("The connection to the %1 was lost: %2. %3 Give the command again: NUV connects anew, "
                          "and saves the edit or says that another desk changed the record meanwhile.")
        .arg(where, lossReason(libpqMessage), kept);
}

bool isServerAddress(const QString &database)
{
    const QString d = database.trimmed();
    return d.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive)
        || d.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive)
        || d.startsWith(QLatin1String("service="), Qt::CaseInsensitive);
}

QString serverAddressWithoutSecrets(const QString &address)
{
    char *error = nullptr;
    PQconninfoOption *options = PQconninfoParse(utf8(address.trimmed()).constData(), &error);
    PQfreemem(error);
    if (!options)
        return QStringLiteral("(a server address that cannot be read)");
    QStringList parts;
    for (const char *shown : {"service", "host", "port", "dbname", "user"}) {
        for (PQconninfoOption *o = options; o->keyword; ++o) {
            if (qstrcmp(o->keyword, shown) == 0 && o->val && *o->val)
                parts << QString::fromUtf8(o->keyword) + QLatin1Char('=') + QString::fromUtf8(o->val);
        }
    }
    PQconninfoFree(options);
    return parts.join(QLatin1Char(' '));
}

void ServerResultDeleter::operator()(PGresult *result) const
{
    PQclear(result);
}

// --- ServerConnection ---

ServerConnection::~ServerConnection()
{
    close();
}

QString ServerConnection::where() const
{
    return QStringLiteral("database '%1' on server '%2'").arg(m_database, m_host);
}

void ServerConnection::open(const QString &address, ServerPrompts *prompts, bool readOnly, bool collection)
{
    close();
    connect(address, prompts);
    m_readOnly = readOnly;
    try {
        startSession();
        if (collection) {
            createCollectionIfEmpty(readOnly ? nullptr : prompts);
            const ServerResult schema = run(QStringLiteral("SELECT current_schema(), pg_is_in_recovery()"));
            // A standby replica takes no LISTEN: it hears of no changes, and F5 shows them.
            if (QByteArray(PQgetvalue(schema.get(), 0, 1)) == "f") {
                m_schema = QByteArray(PQgetvalue(schema.get(), 0, 0));
                listen();
            }
        }
        refreshCatalog();
        if (collection && !readOnly) {
            addDeletedRecordTables();
            addPassageTables();
            addDuplicateIndexTables();
        }
    } catch (...) {
        close();
        throw;
    }
}

void ServerConnection::addMissingParts(const std::function<QStringList()> &missing)
{
    const QStringList statements = missing();
    if (statements.isEmpty())
        return;
    beginTransaction();
    try {
        for (const QString &statement : statements)
            run(statement);
        commit();
    } catch (const EEngineError &) {
        rollback();
        // Another desk may have added them meanwhile.
        refreshCatalog();
        if (!missing().isEmpty())
            throw;
        return;
    }
    refreshCatalog();
}

void ServerConnection::addDeletedRecordTables()
{
    addMissingParts([this] {
        const QStringList names = tableNames();
        QStringList statements;
        for (const RecordKind kind : kRecordKinds) {
            if (names.contains(Schema::recordTableName(kind), Qt::CaseInsensitive)
                && !names.contains(DeletedRecords::tableName(kind), Qt::CaseInsensitive))
                statements += ServerSchema::watchedTableStatements(DeletedRecords::tableDef(kind));
        }
        return statements;
    });
}

void ServerConnection::addPassageTables()
{
    addMissingParts([this] { return ServerPassageIndex::missingStatements(*this); });
}

bool ServerConnection::hasDuplicateIndex(RecordKind kind) const
{
    for (const char *part : {"", "_buckets", "_shared", "_queue"}) {
        if (!m_catalog.table(DuplicateIndex::objectName(kind, part)))
            return false;
    }
    return true;
}

void ServerConnection::addDuplicateIndexTables()
{
    const auto missing = [this] {
        QList<RecordKind> kinds;
        for (const RecordKind kind : kRecordKinds) {
            const QString table = Schema::recordTableName(kind);
            const QStringList columns = columnNames(table);
            if (!hasDuplicateIndex(kind) && !keyColumn(table).isEmpty()
                && columns.contains(QStringLiteral("Title"), Qt::CaseInsensitive)
                && columns.contains(DuplicateIndex::bodyColumn(kind), Qt::CaseInsensitive))
                kinds.append(kind);
        }
        return kinds;
    };
    if (missing().isEmpty())
        return;
    beginTransaction();
    try {
        // A second desk opening the collection meanwhile waits here, then finds the index made.
        holdCollectionWork(QStringLiteral("duplicate index"));
        refreshCatalog();
        for (const RecordKind kind : missing()) {
            for (const QString &statement : ServerSchema::duplicateIndexStatements(kind))
                run(statement);
        }
        commit();
    } catch (...) {
        rollback();
        refreshCatalog();
        throw;
    }
    refreshCatalog();
}

void ServerConnection::holdCollectionWork(const QString &work)
{
    if (m_depth == 0)
        throw EEngineError(QStringLiteral("cannot hold collection work - no transaction is active"));
    // Collections may be schemas of one database: the lock is the collection's own.
    run(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext(current_schema() || ':' || $1))"), {work});
}

void ServerConnection::connect(const QString &address, ServerPrompts *prompts)
{
    char *parseError = nullptr;
    PQconninfoOption *options = PQconninfoParse(utf8(address.trimmed()).constData(), &parseError);
    if (!options) {
        const QString reason = parseError ? firstLine(QString::fromUtf8(parseError)) : QStringLiteral("out of memory");
        PQfreemem(parseError);
        throw EEngineError(QStringLiteral("'%1' is not a server address NUV can read: %2").arg(address, reason));
    }
    bool holdsPassword = false;
    for (PQconninfoOption *o = options; o->keyword; ++o) {
        if (qstrcmp(o->keyword, "password") == 0 && o->val && *o->val)
            holdsPassword = true;
    }
    PQconninfoFree(options);
    // The address is kept in the settings file, so it may not carry a secret.
    if (holdsPassword)
        throw EEngineError(QStringLiteral("The server address holds a password. Remove it from the address: NUV asks "
                                          "for the password when the server wants one, or libpq reads it from "
                                          "~/.pgpass or the service file."));

    const QByteArray dbname = utf8(address.trimmed());
    QByteArray password;
    ServerLogin login;
    bool asked = false;
    for (;;) {
        const char *keywords[] = {"dbname", "application_name", "connect_timeout", "client_encoding",
            password.isNull() ? nullptr : "password", nullptr};
        const char *values[] = {dbname.constData(), "NUV", "10", "UTF8", password.constData(), nullptr};
        PGconn *conn = PQconnectdbParams(keywords, values, 1);
        if (!conn)
            throw EEngineError(QStringLiteral("out of memory"));
        login.host = QString::fromUtf8(PQhost(conn));
        if (const char *port = PQport(conn); port && *port && qstrcmp(port, "5432") != 0)
            login.host += QLatin1Char(':') + QString::fromUtf8(port);
        login.database = QString::fromUtf8(PQdb(conn));
        login.user = QString::fromUtf8(PQuser(conn));
        if (PQstatus(conn) == CONNECTION_OK) {
            // The server's notices (an index trigger that could not queue a record) go to the store's log,
            // not to the desk's terminal.
            PQsetNoticeProcessor(
                conn,
                [](void *, const char *notice) { qCWarning(lcStore).noquote() << QString::fromUtf8(notice).trimmed(); },
                nullptr);
            m_conn = conn;
            m_host = login.host;
            m_database = login.database;
            m_address = address;
            m_cancel = PQgetCancel(conn);
            if (asked && prompts)
                prompts->passwordAccepted(login);
            return;
        }
        const QString message = QString::fromUtf8(PQerrorMessage(conn));
        const bool needsPassword = PQconnectionNeedsPassword(conn);
        const bool refused = !password.isNull() && message.contains(QLatin1String("authentication failed"));
        PQfinish(conn);
        if (prompts && (needsPassword || refused)) {
            login.refused = refused;
            const std::optional<QString> answer = prompts->password(login);
            if (answer) {
                password = utf8(*answer);
                asked = true;
                continue;
            }
        }
        QString reason = connectionReason(message, needsPassword && !refused);
        if (!password.isEmpty())
            reason.replace(QString::fromUtf8(password), QStringLiteral("****"));
        throw EEngineError(QStringLiteral("Cannot open the collection in database '%1' on server '%2': %3.")
                               .arg(login.database, login.host, reason));
    }
}

void ServerConnection::createCollectionIfEmpty(ServerPrompts *prompts)
{
    const ServerResult tables = run(QStringLiteral("SELECT count(*) FROM pg_class c JOIN pg_namespace n ON n.oid = "
                                                   "c.relnamespace WHERE n.nspname = current_schema() AND c.relkind "
                                                   "IN ('r', 'v', 'p', 'm', 'f')"));
    if (QByteArray(PQgetvalue(tables.get(), 0, 0)) != "0")
        return;
    if (!prompts || !prompts->createCollection(where()))
        throw EEngineError(QStringLiteral("The %1 holds no collection yet.").arg(where()));
    beginTransaction();
    try {
        for (const QString &statement : ServerSchema::collectionStatements())
            run(statement);
        commit();
    } catch (...) {
        rollback();
        throw;
    }
}

void ServerConnection::close()
{
    if (m_cancel)
        PQfreeCancel(m_cancel);
    m_cancel = nullptr;
    if (m_conn)
        PQfinish(m_conn);
    m_conn = nullptr;
    m_catalog = {};
    m_depth = 0;
    m_wrote = false;
    m_schema.clear();
    m_changedElsewhere = false;
}

void ServerConnection::startSession()
{
    runScript(QStringLiteral("SET client_min_messages = warning; SET standard_conforming_strings = on"));
    if (m_readOnly)
        runScript(QStringLiteral("SET default_transaction_read_only = on"));
}

void ServerConnection::listen()
{
    runScript(QStringLiteral("LISTEN %1").arg(QLatin1String(ServerSchema::changeChannel)));
}

void ServerConnection::reconnectIfLost()
{
    if (PQstatus(m_conn) == CONNECTION_OK)
        return;
    // A transaction open when the connection went is gone with it; what it did is not done again unasked.
    if (m_depth > 0)
        throw EEngineError(failureText(nullptr));
    PQreset(m_conn);
    if (PQstatus(m_conn) != CONNECTION_OK)
        throw EEngineError(
            lostConnectionText(where(), QString::fromUtf8(PQerrorMessage(m_conn)), ConnectionLoss::NotBack));
    if (m_cancel)
        PQfreeCancel(m_cancel);
    m_cancel = PQgetCancel(m_conn);
    startSession();
    if (!m_schema.isEmpty())
        listen();
    refreshCatalog();
    // What other desks did meanwhile was told to no one.
    if (!m_schema.isEmpty())
        m_changedElsewhere = true;
}

bool ServerConnection::takeChangesElsewhere()
{
    {
        const std::unique_lock lock(m_mutex, std::try_to_lock);
        if (lock.owns_lock() && m_conn) {
            PQconsumeInput(m_conn);
            readNotices();
        }
    }
    if (!m_changedElsewhere.exchange(false))
        return false;
    ++m_changes;
    return true;
}

bool ServerConnection::seemsLost()
{
    const std::unique_lock lock(m_mutex, std::try_to_lock);
    return lock.owns_lock() && m_conn && PQstatus(m_conn) != CONNECTION_OK;
}

void ServerConnection::readNotices()
{
    const int self = PQbackendPID(m_conn);
    while (PGnotify *notice = PQnotifies(m_conn)) {
        if (notice->be_pid != self && m_schema == notice->extra)
            m_changedElsewhere = true;
        PQfreemem(notice);
    }
}

void ServerConnection::refreshCatalog()
{
    const ServerResult rows = run(QStringLiteral(
        "SELECT c.relname, a.attname, format_type(a.atttypid, a.atttypmod), col_description(c.oid, a.attnum), "
        "a.attidentity <> '' OR EXISTS (SELECT 1 FROM pg_index i WHERE i.indrelid = c.oid AND i.indisprimary "
        "AND i.indnatts = 1 AND i.indkey[0] = a.attnum), c.oid, a.attnum "
        "FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace JOIN pg_attribute a ON a.attrelid = c.oid "
        "WHERE (n.nspname = current_schema() OR n.oid = pg_my_temp_schema()) AND c.relkind IN ('r', 'v', 'p') "
        "AND a.attnum > 0 AND NOT a.attisdropped ORDER BY n.oid = pg_my_temp_schema() DESC, c.relname, a.attnum"));
    ServerCatalog catalog;
    for (int r = 0; r < PQntuples(rows.get()); ++r) {
        const QString table = QString::fromUtf8(PQgetvalue(rows.get(), r, 0));
        if (catalog.tables.isEmpty() || catalog.tables.last().name != table)
            catalog.tables.append(ServerTable {table, QByteArray(PQgetvalue(rows.get(), r, 5)).toUInt(), {}, {}});
        ServerTable &t = catalog.tables.last();
        ServerColumn column;
        column.name = QString::fromUtf8(PQgetvalue(rows.get(), r, 1));
        column.number = QByteArray(PQgetvalue(rows.get(), r, 6)).toInt();
        const QString type = QString::fromUtf8(PQgetvalue(rows.get(), r, 2));
        const QString comment = QString::fromUtf8(PQgetvalue(rows.get(), r, 3));
        const QLatin1StringView prefix(ServerSchema::kindCommentPrefix);
        if (comment.startsWith(prefix))
            column.kind = Schema::kindOfDeclaredType(comment.mid(prefix.size()));
        else if (type == QLatin1String("text") || type.startsWith(QLatin1String("character")))
            column.kind = ColumnKind::Memo;
        else if (type == QLatin1String("bytea"))
            column.kind = ColumnKind::Blob;
        else if (type.contains(QLatin1String("int")))
            column.kind = ColumnKind::Integer;
        else
            column.kind = ColumnKind::Real;
        // A key is a whole number of the server's integer types, which datasets read in binary.
        if (*PQgetvalue(rows.get(), r, 4) == 't' && t.key.isEmpty()
            && (type == QLatin1String("bigint") || type == QLatin1String("integer"))) {
            t.key = column.name;
            column.kind = ColumnKind::AutoNumber;
        }
        t.columns.append(column);
    }
    m_catalog = std::move(catalog);
}

QString ServerConnection::failureText(const PGresult *result) const
{
    const char *state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const char *constraint = result ? PQresultErrorField(result, PG_DIAG_CONSTRAINT_NAME) : nullptr;
    if (state && qstrcmp(state, "23514") == 0 && constraint)
        return Schema::engineMessage(QStringLiteral("CHECK constraint failed: ") + QString::fromUtf8(constraint));
    // A cancelled statement fails as the file's engine reports an interrupt.
    if (state && qstrcmp(state, "57014") == 0)
        return QStringLiteral("interrupted");
    if (PQstatus(m_conn) != CONNECTION_OK) {
        const QString message = QString::fromUtf8(PQerrorMessage(m_conn));
        qCDebug(lcStore).noquote() << "connection lost:" << message.trimmed();
        return lostConnectionText(where(), message, m_depth > 0 ? ConnectionLoss::WorkUndone : ConnectionLoss::Dropped);
    }
    const char *primary = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    // A statement that stops short, said as the file's engine says it.
    if (primary && qstrcmp(primary, "syntax error at end of input") == 0)
        return QStringLiteral("incomplete input");
    return primary ? QString::fromUtf8(primary) : firstLine(QString::fromUtf8(PQerrorMessage(m_conn)));
}

bool ServerConnection::needsOwnTransaction(QStringView sql) const
{
    return m_depth == 0 && m_passageReader && !m_readOnly && isRowWrite(sql);
}

void ServerConnection::inOwnTransaction(const std::function<void()> &work)
{
    beginTransaction();
    try {
        work();
        commit();
    } catch (...) {
        // The failure of the write is the one to tell; a rollback that fails too (a lost connection) adds nothing.
        try {
            rollback();
        } catch (const EEngineError &) { }
        throw;
    }
}

ServerResult ServerConnection::run(const ServerSql &sql, bool binary)
{
    if (!m_conn)
        throw EEngineError(QStringLiteral("The database is not open."));
    if (needsOwnTransaction(sql.sql)) {
        ServerResult result;
        inOwnTransaction([&] { result = run(sql, binary); });
        return result;
    }
    if (m_depth > 0 && isRowWrite(sql.sql))
        m_wrote = true;
    const BoundValues bound(sql.parameters);
    const QByteArray text = utf8(sql.sql);
    const std::lock_guard lock(m_mutex);
    reconnectIfLost();
    ServerResult result(PQexecParams(m_conn, text.constData(), int(bound.values.size()), nullptr, bound.values.data(),
        bound.lengths.data(), bound.formats.data(), binary ? 1 : 0));
    readNotices();
    const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK)
        throw EEngineError(failureText(result.get()));
    if (status == PGRES_COMMAND_OK) {
        ++m_changes;
        if (const char *touched = PQcmdTuples(result.get()); touched && *touched)
            m_lastChanges = QByteArray(touched).toLongLong();
    }
    return result;
}

ServerResult ServerConnection::run(const QString &sql, const QVariantList &values)
{
    ServerSql statement {sql, {}};
    for (const QVariant &value : values)
        statement.parameters.append(ServerParameter {QString(), value});
    return run(statement);
}

void ServerConnection::runScript(const QString &sql)
{
    if (!m_conn)
        throw EEngineError(QStringLiteral("The database is not open."));
    if (needsOwnTransaction(sql))
        return inOwnTransaction([&] { runScript(sql); });
    if (m_depth > 0 && isRowWrite(sql))
        m_wrote = true;
    const std::lock_guard lock(m_mutex);
    reconnectIfLost();
    ServerResult result(PQexec(m_conn, utf8(sql).constData()));
    readNotices();
    const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK)
        throw EEngineError(failureText(result.get()));
    ++m_changes;
}

int ServerConnection::execute(const QString &jetSql)
{
    const ServerSql sql = translateJetSqlForServer(jetSql, m_catalog);
    for (const ServerParameter &p : sql.parameters) {
        if (!p.name.isEmpty())
            throw EEngineError(QStringLiteral("No value given for one or more required parameters."));
    }
    const ServerResult result = run(sql);
    if (PQresultStatus(result.get()) != PGRES_COMMAND_OK)
        return 0;
    return QByteArray(PQcmdTuples(result.get())).toInt();
}

ServerStatement ServerConnection::prepareJet(const QString &jetSql)
{
    return ServerStatement(*this, translateJetSqlForServer(jetSql, m_catalog));
}

ServerStatement ServerConnection::prepare(const QString &sql)
{
    // One slot for each $n up to the highest, outside quotes.
    ServerSql statement {sql, {}};
    int highest = 0;
    QChar quote;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char('$') && i + 1 < sql.size() && sql.at(i + 1).isDigit()) {
            qsizetype end = i + 1;
            while (end < sql.size() && sql.at(end).isDigit())
                ++end;
            highest = std::max(highest, sql.mid(i + 1, end - i - 1).toInt());
            i = end - 1;
        }
    }
    for (int n = 0; n < highest; ++n)
        statement.parameters.append(ServerParameter {});
    return ServerStatement(*this, statement);
}

qint64 ServerConnection::lastInsertRowId()
{
    try {
        const ServerResult result = run(QStringLiteral("SELECT lastval()"));
        return QByteArray(PQgetvalue(result.get(), 0, 0)).toLongLong();
    } catch (const EEngineError &) {
        return 0;
    }
}

void ServerConnection::interrupt()
{
    if (!m_cancel)
        return;
    char error[256];
    PQcancel(m_cancel, error, int(sizeof error));
}

QStringList ServerConnection::tableNames() const
{
    QStringList names;
    for (const ServerTable &t : m_catalog.tables) {
        // The passage and duplicate indexes' tables belong to their record tables.
        if (!PassageIndex::isIndexObject(t.name) && !DuplicateIndex::isIndexObject(t.name))
            names << t.name;
    }
    names.removeDuplicates();
    std::sort(names.begin(), names.end(),
        [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}

QStringList ServerConnection::queryNames() const
{
    QStringList names;
    const std::lock_guard lock(m_mutex);
    ServerResult rows(PQexec(m_conn,
        "SELECT c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname = "
        "current_schema() AND c.relkind = 'v' ORDER BY lower(c.relname)"));
    if (rows && PQresultStatus(rows.get()) == PGRES_TUPLES_OK) {
        for (int r = 0; r < PQntuples(rows.get()); ++r)
            names << QString::fromUtf8(PQgetvalue(rows.get(), r, 0));
    }
    return names;
}

QStringList ServerConnection::columnNames(const QString &table) const
{
    QStringList names;
    if (const ServerTable *t = m_catalog.table(table)) {
        for (const ServerColumn &c : t->columns)
            names << c.name;
    }
    return names;
}

QString ServerConnection::keyColumn(const QString &table) const
{
    const ServerTable *t = m_catalog.table(table);
    return t ? t->key : QString();
}

void ServerConnection::linkFileTable(const QString &localName, const QString &file, const QString &sourceTable)
{
    EngineDatabase source;
    source.open(file, false, true);
    QString table;
    for (const QString &name : source.tableNames()) {
        if (name.compare(sourceTable, Qt::CaseInsensitive) == 0)
            table = name;
    }
    if (table.isEmpty())
        throw EEngineError(QStringLiteral("Could not find table '%1' in '%2'.").arg(sourceTable, file));
    EngineStatement rows = source.prepare(QStringLiteral("SELECT * FROM %1").arg(sqliteQuoteIdentifier(table)));
    TableDef def {localName, {}, {}};
    for (int c = 0; c < rows.columnCount(); ++c) {
        ColumnDef column {rows.columnName(c), Schema::kindOfDeclaredType(rows.columnDeclType(c))};
        // A key of the file is a plain number here: the copy is read, never added to.
        if (column.kind == ColumnKind::AutoNumber)
            column.kind = ColumnKind::Integer;
        if (column.kind == ColumnKind::Text)
            column.kind = ColumnKind::Memo;
        def.columns.append(column);
    }
    QStringList columns;
    for (const ColumnDef &c : def.columns) {
        columns << sqliteQuoteIdentifier(c.name) + QLatin1Char(' ')
                + (c.kind == ColumnKind::Integer || c.kind == ColumnKind::SmallInteger ? QStringLiteral("numeric")
                        : c.kind == ColumnKind::Real ? QStringLiteral("double precision")
                        : c.kind == ColumnKind::Blob ? QStringLiteral("bytea")
                                                     : QStringLiteral("text"));
    }
    const QString target = QStringLiteral("pg_temp.") + sqliteQuoteIdentifier(localName);
    run(QStringLiteral("CREATE TEMP TABLE %1 (%2)")
            .arg(sqliteQuoteIdentifier(localName), columns.join(QStringLiteral(", "))));
    for (const ColumnDef &c : def.columns)
        run(QStringLiteral("COMMENT ON COLUMN %1.%2 IS '%3%4'")
                .arg(target, sqliteQuoteIdentifier(c.name), QLatin1String(ServerSchema::kindCommentPrefix),
                    Schema::declaredType(c)));
    QStringList quotedColumns;
    for (const ColumnDef &c : def.columns)
        quotedColumns << sqliteQuoteIdentifier(c.name);
    copyRows(target, quotedColumns, [&](QVariantList &values) {
        if (!rows.step())
            return false;
        values.clear();
        for (int c = 0; c < def.columns.size(); ++c)
            values << rows.value(c);
        return true;
    });
    refreshCatalog();
}

void vacuumServerCollection(const QString &address, ServerPrompts *prompts)
{
    ServerConnection connection;
    connection.open(address, prompts, false);
    const ServerResult tables = connection.run(QStringLiteral(
        "SELECT format('%I.%I', n.nspname, c.relname) FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
        "WHERE n.nspname = current_schema() AND c.relkind = 'r' ORDER BY c.relname"));
    for (int row = 0; row < PQntuples(tables.get()); ++row)
        connection.runScript(QStringLiteral("VACUUM (ANALYZE) ") + QString::fromUtf8(PQgetvalue(tables.get(), row, 0)));
}

void ServerConnection::copyRows(
    const QString &quotedTable, const QStringList &quotedColumns, const std::function<bool(QVariantList &)> &nextRow)
{
    if (!m_conn)
        throw EEngineError(QStringLiteral("The database is not open."));
    const QString sql
        = QStringLiteral("COPY %1 (%2) FROM STDIN").arg(quotedTable, quotedColumns.join(QLatin1Char(',')));
    if (needsOwnTransaction(sql))
        return inOwnTransaction([&] { copyRows(quotedTable, quotedColumns, nextRow); });
    if (m_depth > 0)
        m_wrote = true;
    const std::lock_guard lock(m_mutex);
    reconnectIfLost();
    const ServerResult started(PQexec(m_conn, utf8(sql).constData()));
    if (!started || PQresultStatus(started.get()) != PGRES_COPY_IN)
        throw EEngineError(failureText(started.get()));
    QByteArray buffer;
    QVariantList values;
    bool sent = true;
    const auto flush = [&] {
        sent = sent && PQputCopyData(m_conn, buffer.constData(), int(buffer.size())) == 1;
        buffer.clear();
    };
    try {
        while (sent && nextRow(values)) {
            appendCopyLine(buffer, values);
            if (buffer.size() >= 1 << 20)
                flush();
        }
    } catch (...) {
        // The rows could not be read: the copy is abandoned, and the server keeps none of it.
        PQputCopyEnd(m_conn, "the rows could not be read");
        while (PGresult *rest = PQgetResult(m_conn))
            PQclear(rest);
        throw;
    }
    if (!buffer.isEmpty())
        flush();
    sent = PQputCopyEnd(m_conn, nullptr) == 1 && sent;
    QString failure;
    while (PGresult *result = PQgetResult(m_conn)) {
        if (PQresultStatus(result) != PGRES_COMMAND_OK && failure.isEmpty())
            failure = failureText(result);
        PQclear(result);
    }
    readNotices();
    ++m_changes;
    if (!failure.isEmpty())
        throw EEngineError(failure);
    if (!sent)
        throw EEngineError(failureText(nullptr));
}

void ServerConnection::dropTable(const QString &quotedName)
{
    runScript(QStringLiteral("DROP TABLE %1").arg(quotedName));
    refreshCatalog();
}

void ServerConnection::beginTransaction()
{
    runScript(m_depth == 0 ? QStringLiteral("BEGIN") : QStringLiteral("SAVEPOINT nuv_%1").arg(m_depth));
    if (m_depth == 0)
        m_wrote = false;
    ++m_depth;
}

void ServerConnection::beginReadSnapshot()
{
    if (m_depth > 0)
        throw EEngineError(QStringLiteral("cannot start a snapshot within a transaction"));
    runScript(QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"));
    ++m_depth;
}

void ServerConnection::commit()
{
    if (m_depth == 0)
        throw EEngineError(QStringLiteral("cannot commit - no transaction is active"));
    if (m_depth == 1 && m_wrote && m_passageReader) {
        // What the indexing writes is not what the caller asks changes() about.
        const qint64 changes = m_lastChanges;
        ServerPassageIndex::indexOwnQueue(*this);
        m_lastChanges = changes;
        m_wrote = false;
    }
    runScript(m_depth == 1 ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE nuv_%1").arg(m_depth - 1));
    --m_depth;
}

void ServerConnection::rollback()
{
    if (m_depth == 0)
        throw EEngineError(QStringLiteral("cannot rollback - no transaction is active"));
    --m_depth;
    // The server ended the transaction with the connection.
    if (PQstatus(m_conn) != CONNECTION_OK)
        return;
    if (m_depth == 0)
        m_wrote = false;
    runScript(
        m_depth == 0 ? QStringLiteral("ROLLBACK") : QStringLiteral("ROLLBACK TO nuv_%1; RELEASE nuv_%1").arg(m_depth));
    // Temporary tables made inside the transaction are gone with it.
    refreshCatalog();
}

std::unique_ptr<DaoRecordset> ServerConnection::openRecordset(
    const QString &jetSql, const QString &sortText, bool tableSource)
{
    const ServerSql sql = translateJetSqlForServer(jetSql, m_catalog);
    qCDebug(lcStore).noquote() << "    as:" << sql.sql;
    return std::make_unique<ServerRecordset>(*this, sql, sortText, tableSource);
}

// --- ServerStatement ---

ServerStatement::ServerStatement(ServerConnection &connection, const ServerSql &sql)
    : m_connection(connection)
    , m_sql(sql)
{
    if (!connection.isOpen())
        throw EEngineError(QStringLiteral("The database is not open."));
}

void ServerStatement::bind(int index, const QVariant &value)
{
    if (index < 1 || index > m_sql.parameters.size())
        throw EEngineError(QStringLiteral("column index out of range"));
    m_sql.parameters[index - 1].value = value;
}

int ServerStatement::parameterIndex(const QString &name) const
{
    const QString full
        = name.startsWith(QLatin1Char(':')) || name.startsWith(QLatin1Char('@')) ? name : QLatin1Char(':') + name;
    for (qsizetype i = 0; i < m_sql.parameters.size(); ++i) {
        if (m_sql.parameters.at(i).name.compare(full, Qt::CaseInsensitive) == 0)
            return int(i + 1);
    }
    return 0;
}

void ServerStatement::clearBindings()
{
    for (ServerParameter &p : m_sql.parameters) {
        if (!p.name.isEmpty())
            p.value = QVariant();
    }
}

bool ServerStatement::isReadOnly() const
{
    return isQuery(m_sql.sql);
}

bool ServerStatement::step()
{
    if (!m_result) {
        m_result = m_connection.run(m_sql);
        m_row = 0;
    } else {
        ++m_row;
    }
    return PQresultStatus(m_result.get()) == PGRES_TUPLES_OK && m_row < PQntuples(m_result.get());
}

void ServerStatement::reset()
{
    m_result.reset();
    m_row = -1;
}

const PGresult *ServerStatement::described() const
{
    if (m_result)
        return m_result.get();
    if (!m_description) {
        const QByteArray text = utf8(m_sql.sql);
        const std::lock_guard lock(m_connection.mutex());
        ServerResult prepared(PQprepare(m_connection.handle(), "", text.constData(), 0, nullptr));
        if (!prepared || PQresultStatus(prepared.get()) != PGRES_COMMAND_OK)
            throw EEngineError(m_connection.failureText(prepared.get()));
        m_description.reset(PQdescribePrepared(m_connection.handle(), ""));
        if (!m_description || PQresultStatus(m_description.get()) != PGRES_COMMAND_OK)
            throw EEngineError(m_connection.failureText(m_description.get()));
    }
    return m_description.get();
}

int ServerStatement::columnCount() const
{
    return PQnfields(described());
}

QString ServerStatement::columnName(int column) const
{
    return QString::fromUtf8(PQfname(described(), column));
}

QString ServerStatement::columnDeclType(int column) const
{
    const PGresult *result = described();
    const ServerColumn *c = m_connection.catalog().column(PQftable(result, column), PQftablecol(result, column));
    return c ? Schema::declaredType(ColumnDef {c->name, c->kind}) : QString();
}

bool ServerStatement::isNull(int column) const
{
    return PQgetisnull(m_result.get(), m_row, column);
}

qint64 ServerStatement::int64(int column) const
{
    if (PQftype(m_result.get(), column) == boolType)
        return *PQgetvalue(m_result.get(), m_row, column) == 't' ? 1 : 0;
    return QByteArray(PQgetvalue(m_result.get(), m_row, column)).toLongLong();
}

double ServerStatement::real(int column) const
{
    return QByteArray(PQgetvalue(m_result.get(), m_row, column)).toDouble();
}

QString ServerStatement::text(int column) const
{
    // A truth value reads as the number the file gives.
    if (PQftype(m_result.get(), column) == boolType)
        return *PQgetvalue(m_result.get(), m_row, column) == 't' ? QStringLiteral("1") : QStringLiteral("0");
    return QString::fromUtf8(PQgetvalue(m_result.get(), m_row, column), PQgetlength(m_result.get(), m_row, column));
}

QByteArray ServerStatement::bytes(int column) const
{
    if (PQftype(m_result.get(), column) != byteaType)
        return QByteArray(PQgetvalue(m_result.get(), m_row, column), PQgetlength(m_result.get(), m_row, column));
    size_t length = 0;
    unsigned char *raw
        = PQunescapeBytea(reinterpret_cast<const unsigned char *>(PQgetvalue(m_result.get(), m_row, column)), &length);
    const QByteArray bytes(reinterpret_cast<const char *>(raw), qsizetype(length));
    PQfreemem(raw);
    return bytes;
}

QVariant ServerStatement::value(int column) const
{
    if (isNull(column))
        return QVariant();
    switch (PQftype(m_result.get(), column)) {
    case boolType:
        return QVariant(qint64(*PQgetvalue(m_result.get(), m_row, column) == 't' ? 1 : 0));
    case int2Type:
    case int4Type:
    case int8Type:
    case oidType:
        return QVariant(int64(column));
    case numericType: {
        // The collection's number columns are numeric with whole values.
        const QByteArray digits(PQgetvalue(m_result.get(), m_row, column));
        if (!digits.contains('.') && !digits.contains('e') && !digits.contains('N'))
            return QVariant(digits.toLongLong());
        return QVariant(digits.toDouble());
    }
    case float4Type:
    case float8Type:
        return QVariant(real(column));
    case byteaType:
        return QVariant(bytes(column));
    default:
        return QVariant(text(column));
    }
}
