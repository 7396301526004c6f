#include "engine.h"
#include "daorecordset.h"
#include "duplicateindex.h"
#include "filesync.h"
#include "jetsql.h"
#include "passageindex.h"
#include "schema.h"
#include "selectshape.h"
#include "serverengine.h"
#include "storelog.h"
#include "textcollation.h"
#include "textindex.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// UPDATE ... FROM arrived in 3.33.0; VACUUM INTO (3.27) and the rest are older.
constexpr int minimumSqliteVersion = 3033000;

enum class Operation
{
    Open,
    Read,
    Change,
};

// The engine's text, said for the user when the cause is one the user can act on: another program holds
// the file locked, the file is read-only, the disk is full, or the file is damaged. The file and the operation
// are named.
QString failureText(sqlite3 *db, Operation operation, const char *engineMessage = nullptr)
{
    if (!db)
        return QStringLiteral("out of memory");
    const QString message
        = Schema::engineMessage(QString::fromUtf8(engineMessage ? engineMessage : sqlite3_errmsg(db)));
    const char *file = sqlite3_db_filename(db, "main");
    if (!file || !*file)
        return message;
    const QString shown = QDir::toNativeSeparators(QString::fromUtf8(file));
    const QString verb = operation == Operation::Open ? QStringLiteral("open")
        : operation == Operation::Read                ? QStringLiteral("read")
                                                      : QStringLiteral("change");
    const QString fullDisk = fullDiskText(db, verb);
    if (!fullDisk.isEmpty())
        return fullDisk;
    switch (sqlite3_extended_errcode(db) & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("Cannot %1 '%2': another program has locked it (%3). Close that program, or wait "
                              "until it has finished, and try again.")
            .arg(verb, shown, message);
    case SQLITE_READONLY:
        if (sqlite3_extended_errcode(db) == SQLITE_READONLY_DBMOVED)
            return QStringLiteral("Cannot change '%1': the file has been replaced since it was opened (%2), for "
                                  "example by a compaction. Open the collection again.")
                .arg(shown, message);
        return QStringLiteral("Cannot change '%1': it is open read-only (%2). Searching still works; to change "
                              "records, make the file and its folder writable and open the collection again.")
            .arg(shown, message);
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return QStringLiteral("Cannot %1 '%2': the file is damaged (%3). Restore the collection from a backup.")
            .arg(verb, shown, message);
    default:
        return operation == Operation::Open ? QStringLiteral("Cannot open '%1': %2").arg(shown, message) : message;
    }
}

} // namespace

QString fullDiskText(sqlite3 *db, const QString &verb)
{
    const int code = sqlite3_extended_errcode(db) & 0xFF;
    const int systemError = sqlite3_system_errno(db);
    // The engine calls a write that the system refuses for want of room an I/O error, unless it is ENOSPC.
    if (code != SQLITE_FULL
        && !(code == SQLITE_IOERR && (systemError == ENOSPC || systemError == EFBIG || systemError == EDQUOT)))
        return {};
    const char *file = sqlite3_db_filename(db, "main");
    const QString reason
        = systemError ? QString::fromLocal8Bit(std::strerror(systemError)) : QString::fromUtf8(sqlite3_errmsg(db));
    return QStringLiteral("Cannot %1 '%2': the disk is full (%3). Make room on the disk and try again.")
        .arg(verb, QDir::toNativeSeparators(QString::fromUtf8(file ? file : "")), reason);
}

namespace {

[[noreturn]] void throwEngine(sqlite3 *db, Operation operation = Operation::Read)
{
    throw EEngineError(failureText(db, operation));
}

void check(sqlite3 *db, int rc)
{
    if (rc != SQLITE_OK && rc != SQLITE_ROW && rc != SQLITE_DONE)
        throwEngine(db);
}

bool writable(const QString &path)
{
    return ::access(QFile::encodeName(path).constData(), W_OK) == 0;
}

QByteArray utf8(const QString &s)
{
    return s.toUtf8();
}

// Says why `path` is no database this engine opens, or returns an empty text when it may be one.
QString refusalForFile(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return QStringLiteral("Could not find file '%1'.").arg(QDir::toNativeSeparators(path));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("Cannot open '%1': %2").arg(QDir::toNativeSeparators(path), file.errorString());
    const QByteArray head = file.read(100);
    const QString shown = QDir::toNativeSeparators(path);
    if (head.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        return {};
    if (head.mid(4, 15) == "Standard Jet DB" || head.mid(4, 15) == "Standard ACE DB")
        return QStringLiteral("'%1' is an Access (Jet) database file, not a NUV collection. "
                              "NUV keeps its collections in SQLite database files.")
            .arg(shown);
    if (head.isEmpty())
        return QStringLiteral("'%1' is an empty file, not a database.").arg(shown);
    bool text = true;
    for (const char c : head) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 && c != '\n' && c != '\r' && c != '\t') {
            text = false;
            break;
        }
    }
    if (text)
        return QStringLiteral("'%1' is a text file, not a database.").arg(shown);
    return QStringLiteral("'%1' is not a database.").arg(shown);
}

void jetLikeFunction(sqlite3_context *context, int, sqlite3_value **args)
{
    if (sqlite3_value_type(args[0]) == SQLITE_NULL || sqlite3_value_type(args[1]) == SQLITE_NULL)
        return;
    auto *pattern = static_cast<JetLikePattern *>(sqlite3_get_auxdata(context, 0));
    if (!pattern) {
        const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(args[0]));
        try {
            pattern = new JetLikePattern(QString::fromUtf8(text, sqlite3_value_bytes(args[0])));
        } catch (const EEngineError &e) {
            sqlite3_result_error(context, e.what(), -1);
            return;
        }
        sqlite3_set_auxdata(context, 0, pattern, [](void *p) { delete static_cast<JetLikePattern *>(p); });
        // SQLite may have freed it already when it could not keep it.
        pattern = static_cast<JetLikePattern *>(sqlite3_get_auxdata(context, 0));
        if (!pattern) {
            const JetLikePattern once(QString::fromUtf8(text, sqlite3_value_bytes(args[0])));
            sqlite3_result_int(context, once.matchesUtf8(sqlite3_value_text(args[1]), sqlite3_value_bytes(args[1])));
            return;
        }
    }
    const unsigned char *subject = sqlite3_value_text(args[1]);
    sqlite3_result_int(context, pattern->matchesUtf8(subject, sqlite3_value_bytes(args[1])));
}

// Compaction writes its copy under this name in the collection's folder, holding an flock() on it for as
// long as it works; a file of this name that nobody holds was left by a compaction that was killed.
const QString compactionFilePattern = QStringLiteral("mdbXXXXXX.tmp");

bool isCompactionFileName(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral(R"(^mdb[A-Za-z0-9]{6}\.tmp(-journal)?$)"));
    return pattern.match(name).hasMatch();
}

// Removes what killed compactions left in `folder`: their copies and the copies' journals.
void removeStaleCompactionFiles(const QString &folder)
{
    const QDir dir(folder);
    for (const QString &name : dir.entryList({QStringLiteral("mdb*.tmp*")}, QDir::Files | QDir::Hidden)) {
        if (!isCompactionFileName(name))
            continue;
        const QString copy = dir.filePath(name.endsWith(QLatin1String("-journal")) ? name.chopped(8) : name);
        const int fd = ::open(QFile::encodeName(copy).constData(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            const bool inUse = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
            ::close(fd);
            if (inUse)
                continue;
        }
        QFile::remove(dir.filePath(name));
    }
}

// Gives the compacted copy the original's permission bits, owner and group, as far as this user may.
void copyOwnership(const QString &original, const QString &copy)
{
    struct stat info
    { };
    if (::stat(QFile::encodeName(original).constData(), &info) != 0)
        return;
    const QByteArray target = QFile::encodeName(copy);
    // Another owner needs privileges; a group of one's own does not.
    if (::chown(target.constData(), info.st_uid, info.st_gid) != 0)
        static_cast<void>(::chown(target.constData(), uid_t(-1), info.st_gid));
    if (::chmod(target.constData(), info.st_mode & 07777) != 0)
        throw EEngineError(QStringLiteral("Cannot set the permissions of '%1': %2")
                               .arg(QDir::toNativeSeparators(copy), QString::fromLocal8Bit(std::strerror(errno))));
}

} // namespace

namespace {

std::atomic<quint64> rollbacks {0};

} // namespace

quint64 engineRollbackCount()
{
    return rollbacks.load(std::memory_order_relaxed);
}

bool engineIsInstalled()
{
    return sqlite3_libversion_number() >= minimumSqliteVersion;
}

QString engineVersionText()
{
    return QString::fromLatin1(sqlite3_libversion());
}

// --- EngineStatement ---

EngineStatement::EngineStatement(sqlite3 *db, const QString &sqliteSql)
    : m_db(db)
{
    if (!db)
        throw EEngineError(QStringLiteral("The database is not open."));
    const QByteArray sql = utf8(sqliteSql);
    const char *tail = nullptr;
    check(db, sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &m_stmt, &tail));
    if (!m_stmt)
        throw EEngineError(QStringLiteral("The statement is empty."));
    if (tail && QByteArray(tail).trimmed().size() > 0) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        throw EEngineError(QStringLiteral("Characters found after end of SQL statement."));
    }
}

EngineStatement::EngineStatement() = default;

EngineStatement::EngineStatement(ServerStatement statement)
    : m_server(std::make_unique<ServerStatement>(std::move(statement)))
{ }

EngineStatement::EngineStatement(EngineStatement &&other) noexcept
    : m_db(other.m_db)
    , m_stmt(other.m_stmt)
    , m_server(std::move(other.m_server))
{
    other.m_stmt = nullptr;
}

EngineStatement &EngineStatement::operator=(EngineStatement &&other) noexcept
{
    if (this != &other) {
        sqlite3_finalize(m_stmt);
        m_db = other.m_db;
        m_stmt = other.m_stmt;
        m_server = std::move(other.m_server);
        other.m_stmt = nullptr;
    }
    return *this;
}

EngineStatement::~EngineStatement()
{
    sqlite3_finalize(m_stmt);
}

int bindEngineValue(sqlite3_stmt *stmt, int index, const QVariant &value)
{
    int rc = SQLITE_OK;
    if (!value.isValid() || value.isNull()) {
        rc = sqlite3_bind_null(stmt, index);
    } else {
        switch (value.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::Long:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
            rc = sqlite3_bind_int64(stmt, index, value.toLongLong());
            break;
        case QMetaType::ULongLong:
        case QMetaType::ULong:
            rc = sqlite3_bind_int64(stmt, index, qint64(value.toULongLong()));
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(stmt, index, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            rc = sqlite3_bind_blob64(stmt, index, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QDate: {
            const QByteArray text = Schema::dateText(value.toDate()).toUtf8();
            rc = sqlite3_bind_text64(
                stmt, index, text.constData(), sqlite3_uint64(text.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
            break;
        }
        case QMetaType::QDateTime: {
            const QByteArray text = Schema::dateTimeText(value.toDateTime()).toUtf8();
            rc = sqlite3_bind_text64(
                stmt, index, text.constData(), sqlite3_uint64(text.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
            break;
        }
        default: {
            const QByteArray text = value.toString().toUtf8();
            rc = sqlite3_bind_text64(
                stmt, index, text.constData(), sqlite3_uint64(text.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
            break;
        }
        }
    }
    return rc;
}

void EngineStatement::bind(int index, const QVariant &value)
{
    if (m_server)
        return m_server->bind(index, value);
    check(m_db, bindEngineValue(m_stmt, index, value));
}

void EngineStatement::bind(const QString &name, const QVariant &value)
{
    const int index = parameterIndex(name);
    if (index == 0)
        throw EEngineError(QStringLiteral("The statement has no parameter %1.").arg(name));
    bind(index, value);
}

int EngineStatement::parameterCount() const
{
    if (m_server)
        return m_server->parameterCount();
    return sqlite3_bind_parameter_count(m_stmt);
}

int EngineStatement::parameterIndex(const QString &name) const
{
    if (m_server)
        return m_server->parameterIndex(name);
    const QString full
        = name.startsWith(QLatin1Char(':')) || name.startsWith(QLatin1Char('@')) ? name : QLatin1Char(':') + name;
    return sqlite3_bind_parameter_index(m_stmt, full.toUtf8().constData());
}

void EngineStatement::clearBindings()
{
    if (m_server)
        return m_server->clearBindings();
    sqlite3_clear_bindings(m_stmt);
}

bool EngineStatement::isReadOnly() const
{
    if (m_server)
        return m_server->isReadOnly();
    return sqlite3_stmt_readonly(m_stmt) != 0;
}

bool EngineStatement::step()
{
    if (m_server)
        return m_server->step();
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    const QString message = failureText(m_db, isReadOnly() ? Operation::Read : Operation::Change);
    sqlite3_reset(m_stmt);
    throw EEngineError(message);
}

void EngineStatement::reset()
{
    if (m_server)
        return m_server->reset();
    sqlite3_reset(m_stmt);
}

int EngineStatement::columnCount() const
{
    if (m_server)
        return m_server->columnCount();
    return sqlite3_column_count(m_stmt);
}

QString EngineStatement::columnName(int column) const
{
    if (m_server)
        return m_server->columnName(column);
    return QString::fromUtf8(sqlite3_column_name(m_stmt, column));
}

QString EngineStatement::columnDeclType(int column) const
{
    if (m_server)
        return m_server->columnDeclType(column);
    return QString::fromUtf8(sqlite3_column_decltype(m_stmt, column));
}

bool EngineStatement::isNull(int column) const
{
    if (m_server)
        return m_server->isNull(column);
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

qint64 EngineStatement::int64(int column) const
{
    if (m_server)
        return m_server->int64(column);
    return sqlite3_column_int64(m_stmt, column);
}

double EngineStatement::real(int column) const
{
    if (m_server)
        return m_server->real(column);
    return sqlite3_column_double(m_stmt, column);
}

QString EngineStatement::text(int column) const
{
    if (m_server)
        return m_server->text(column);
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    return QString::fromUtf8(data, sqlite3_column_bytes(m_stmt, column));
}

QByteArray EngineStatement::bytes(int column) const
{
    if (m_server)
        return m_server->bytes(column);
    const auto *data = static_cast<const char *>(sqlite3_column_blob(m_stmt, column));
    return QByteArray(data, sqlite3_column_bytes(m_stmt, column));
}

QVariant EngineStatement::value(int column) const
{
    if (m_server)
        return m_server->value(column);
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(m_stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, column));
    case SQLITE_TEXT:
        return QVariant(text(column));
    case SQLITE_BLOB:
        return QVariant(bytes(column));
    default:
        return QVariant();
    }
}

// --- EngineDatabase ---

EngineDatabase::EngineDatabase() = default;

EngineDatabase::~EngineDatabase()
{
    close();
}

void EngineDatabase::openHandle(const QString &path, int flags)
{
    sqlite3 *db = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags | SQLITE_OPEN_EXRESCODE, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
        sqlite3_close_v2(db);
        throw EEngineError(QStringLiteral("Cannot open '%1': %2").arg(QDir::toNativeSeparators(path), message));
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 5000);
    rc = sqlite3_create_function_v2(db, jetLikeFunctionName, 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
        nullptr, jetLikeFunction, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = registerTextCollation(db);
    // A REPLACE that removes a row fires its delete triggers too, which keep the text index in step.
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "PRAGMA recursive_triggers = ON", nullptr, nullptr, nullptr);
    // Reading the schema proves the file is a database the library can use.
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = failureText(db, Operation::Open);
        sqlite3_close_v2(db);
        throw EEngineError(message);
    }
    m_db = db;
    m_path = path;
}

void EngineDatabase::open(const QString &path, bool exclusive, bool readOnly)
{
    close();
    if (isServerAddress(path)) {
        auto server = std::make_unique<ServerConnection>();
        server->open(path, m_prompts, readOnly);
        m_server = std::move(server);
        m_path = path;
        qCDebug(lcStore).noquote() << "opened" << m_server->where();
        return;
    }
    const QString refusal = refusalForFile(path);
    if (!refusal.isEmpty())
        throw EEngineError(refusal);
    // The engine writes its journal beside the file, so a read-only folder makes the file read-only too.
    QString readOnlyReason;
    if (!readOnly && !writable(path))
        readOnlyReason = QStringLiteral("the file is read-only");
    else if (!readOnly && !writable(QFileInfo(path).absolutePath()))
        readOnlyReason = QStringLiteral("its folder is read-only");
    readOnly = readOnly || !readOnlyReason.isEmpty();
    if (!readOnly)
        removeStaleCompactionFiles(QFileInfo(path).absolutePath());
    openHandle(path, readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE);
    try {
        if (exclusive)
            executeNative(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"));
        if (!readOnly)
            executeNative(QStringLiteral("PRAGMA journal_mode=DELETE"));
    } catch (...) {
        close();
        throw;
    }
    m_readOnlyReason = readOnlyReason;
    qCDebug(lcStore).noquote() << "opened" << path
                               << (readOnly ? QStringLiteral("read-only ") + readOnlyReason
                                            : QStringLiteral("for writing"));
}

void EngineDatabase::markDamaged(const QString &damage)
{
    if (m_server)
        return;
    // Writing into damaged pages can spread the damage: what can still be read stays readable.
    if (m_readOnlyReason.isEmpty() && !sqlite3_db_readonly(m_db, "main"))
        executeNative(QStringLiteral("PRAGMA query_only=1"));
    if (m_readOnlyReason.isEmpty())
        m_readOnlyReason = QStringLiteral("the file is damaged");
    m_damage = damage;
}

QString checkDatabasePages(const QString &path)
{
    EngineDatabase db;
    try {
        db.open(path, false, true);
    } catch (const EEngineError &) {
        // The open of the collection itself says what keeps it from being read.
        return {};
    }
    EngineStatement check = db.prepare(QStringLiteral("PRAGMA quick_check(3)"));
    QStringList problems;
    // The check itself may stop at a page it cannot read, after what it found so far.
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(check.handle())) == SQLITE_ROW) {
        for (const QString &line : check.text(0).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            if (!line.startsWith(QLatin1String("*** in database")))
                problems << line.trimmed();
        }
    }
    if (rc != SQLITE_DONE) {
        if ((rc & 0xFF) != SQLITE_CORRUPT && (rc & 0xFF) != SQLITE_NOTADB)
            return {};
        problems << QString::fromUtf8(sqlite3_errmsg(db.handle()));
    }
    return problems == QStringList {QStringLiteral("ok")} ? QString() : problems.join(QStringLiteral("; "));
}

void EngineDatabase::create(const QString &path)
{
    close();
    if (QFileInfo::exists(path))
        throw EEngineError(QStringLiteral("Database '%1' already exists.").arg(QDir::toNativeSeparators(path)));
    openHandle(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    try {
        // Writes the header at once, so the new file is a database even before it has tables.
        executeNative(QStringLiteral("PRAGMA journal_mode=DELETE; VACUUM"));
    } catch (...) {
        close();
        QFile::remove(path);
        throw;
    }
}

void EngineDatabase::close()
{
    if (m_server) {
        m_server.reset();
        m_path.clear();
        m_transactionDepth = 0;
        return;
    }
    if (!m_db)
        return;
    // close_v2 waits for statements that datasets still hold before it lets the file go.
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    m_path.clear();
    m_readOnlyReason.clear();
    m_damage.clear();
    m_links.clear();
    m_linkChanges.clear();
    m_attached.clear();
    m_transactionDepth = 0;
}

std::unique_ptr<DaoRecordset> EngineDatabase::openRecordset(
    const QString &jetSql, const QString &sortText, bool tableSource)
{
    if (m_server)
        return m_server->openRecordset(jetSql, sortText, tableSource);
    QString sqliteSql = translateJetSql(jetSql);
    // A search over a record table reads the rows its text index offers rather than every row.
    if (const std::optional<SingleTableSelect> select = parseSingleTableSelect(sqliteSql)) {
        if (const std::optional<LikePrefilter> prefilter = TextIndex::prefilterFor(*this, select->table))
            sqliteSql = translateJetSql(jetSql, *prefilter);
    }
    qCDebug(lcStore).noquote() << "    as:" << sqliteSql;
    return std::make_unique<SqliteRecordset>(m_db, sqliteSql, sortText, tableSource);
}

int EngineDatabase::execute(const QString &jetSql)
{
    if (m_server)
        return m_server->execute(jetSql);
    EngineStatement statement = prepareJet(jetSql);
    const bool writes = !statement.isReadOnly();
    const sqlite3_int64 before = sqlite3_total_changes64(m_db);
    while (statement.step()) { }
    // changes() keeps the count of the last INSERT/UPDATE/DELETE, so a statement that touched no row
    // (a SELECT, a CREATE) must not report it.
    if (!writes || sqlite3_total_changes64(m_db) == before)
        return 0;
    return int(sqlite3_changes64(m_db));
}

void EngineDatabase::executeNative(const QString &sqliteSql)
{
    if (m_server)
        return m_server->runScript(sqliteSql);
    if (!m_db)
        throw EEngineError(QStringLiteral("The database is not open."));
    char *error = nullptr;
    if (sqlite3_exec(m_db, utf8(sqliteSql).constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const QString message = failureText(m_db, Operation::Change, error);
        sqlite3_free(error);
        throw EEngineError(message);
    }
}

EngineStatement EngineDatabase::prepareJet(const QString &jetSql)
{
    if (m_server) {
        qCDebug(lcStore).noquote() << "statement on the server:" << jetSql;
        return EngineStatement(m_server->prepareJet(jetSql));
    }
    const QString sqliteSql = translateJetSql(jetSql);
    qCDebug(lcStore).noquote() << "statement:" << jetSql << "\n    as:" << sqliteSql;
    return EngineStatement(m_db, sqliteSql);
}

EngineStatement EngineDatabase::prepare(const QString &sqliteSql)
{
    if (m_server)
        return EngineStatement(m_server->prepare(sqliteSql));
    return EngineStatement(m_db, sqliteSql);
}

qint64 EngineDatabase::changes() const
{
    if (m_server)
        return m_server->lastChanges();
    return sqlite3_changes64(m_db);
}

qint64 EngineDatabase::lastInsertRowId() const
{
    if (m_server)
        return m_server->lastInsertRowId();
    return m_db ? sqlite3_last_insert_rowid(m_db) : 0;
}

void EngineDatabase::interrupt()
{
    if (m_server)
        return m_server->interrupt();
    if (m_db)
        sqlite3_interrupt(m_db);
}

void EngineDatabase::setBusyTimeout(int milliseconds)
{
    if (m_server)
        return;
    if (m_db)
        sqlite3_busy_timeout(m_db, milliseconds);
}

QStringList EngineDatabase::queryNames() const
{
    if (m_server)
        return m_server->queryNames();
    QStringList names;
    EngineStatement statement(m_db,
        QStringLiteral("SELECT name FROM main.sqlite_schema WHERE type = 'view' "
                       "ORDER BY name COLLATE NOCASE"));
    while (statement.step())
        names << statement.text(0);
    return names;
}

QStringList EngineDatabase::realTableNames() const
{
    QStringList names;
    EngineStatement statement(m_db,
        QStringLiteral("SELECT name FROM main.sqlite_schema WHERE type = 'table' "
                       "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"));
    while (statement.step()) {
        // The text, passage and duplicate indexes are part of their record tables, not tables of the collection.
        if (!TextIndex::isIndexObject(statement.text(0)) && !PassageIndex::isIndexObject(statement.text(0))
            && !DuplicateIndex::isIndexObject(statement.text(0)))
            names << statement.text(0);
    }
    return names;
}

QStringList EngineDatabase::tableNames() const
{
    if (m_server)
        return m_server->tableNames();
    QStringList names = realTableNames();
    for (const Link &link : m_links)
        names << link.name;
    std::sort(names.begin(), names.end(),
        [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}

bool EngineDatabase::hasTable(const QString &name) const
{
    return tableNames().contains(name, Qt::CaseInsensitive);
}

QStringList EngineDatabase::columnNames(const QString &table) const
{
    if (m_server)
        return m_server->columnNames(table);
    EngineStatement statement(m_db, QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(sqliteQuoteIdentifier(table)));
    QStringList names;
    for (int i = 0; i < statement.columnCount(); ++i)
        names << statement.columnName(i);
    return names;
}

QString EngineDatabase::keyColumn(const QString &table) const
{
    if (m_server)
        return m_server->keyColumn(table);
    QString schema = QStringLiteral("main");
    QString name = table;
    if (const Link *link = findLink(table)) {
        schema = link->schema;
        name = link->sourceTable;
    }
    EngineStatement statement(m_db, QStringLiteral("SELECT name, type, pk FROM pragma_table_info(?1, ?2)"));
    statement.bind(1, name);
    statement.bind(2, schema);
    QString key;
    int keyParts = 0;
    while (statement.step()) {
        if (statement.int64(2) > 0) {
            ++keyParts;
            if (statement.text(1).compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0)
                key = statement.text(0);
        }
    }
    return keyParts == 1 && !key.isEmpty() ? key : QStringLiteral("rowid");
}

const EngineDatabase::Link *EngineDatabase::findLink(const QString &name) const
{
    for (const Link &link : m_links) {
        if (link.name.compare(name, Qt::CaseInsensitive) == 0)
            return &link;
    }
    return nullptr;
}

bool EngineDatabase::isLinkedTable(const QString &name) const
{
    return findLink(name) != nullptr;
}

void EngineDatabase::linkExternalTable(const QString &localName, const QString &file, const QString &sourceTable)
{
    if (!isOpen())
        throw EEngineError(QStringLiteral("The database is not open."));
    if ((m_server ? m_server->tableNames() : realTableNames()).contains(localName, Qt::CaseInsensitive)
        && !findLink(localName))
        throw EEngineError(
            QStringLiteral("Cannot link '%1': this database has a table of that name, and a link never replaces it.")
                .arg(localName));
    if (findLink(localName))
        throw EEngineError(QStringLiteral("Object '%1' already exists.").arg(localName));
    const QString refusal = refusalForFile(file);
    if (!refusal.isEmpty())
        throw EEngineError(refusal);

    const QString canonical = QFileInfo(file).canonicalFilePath();
    if (m_server) {
        m_server->linkFileTable(localName, canonical, sourceTable);
        m_links.push_back(Link {localName, QStringLiteral("pg_temp"), canonical, sourceTable});
        noteLinkChange(true, m_links.back());
        return;
    }
    // A file stays attached while a transaction is open, even when its last link went inside it.
    const auto attached
        = std::find_if(m_attached.begin(), m_attached.end(), [&](const Attachment &a) { return a.file == canonical; });
    QString schema = attached != m_attached.end() ? attached->schema : QString();
    if (schema.isEmpty()) {
        schema = QStringLiteral("nuv_link_%1").arg(++m_attachCounter);
        EngineStatement attach(m_db, QStringLiteral("ATTACH DATABASE ?1 AS %1").arg(sqliteQuoteIdentifier(schema)));
        attach.bind(1, canonical);
        attach.step();
        m_attached.push_back(Attachment {schema, canonical});
    }
    try {
        EngineStatement exists(m_db,
            QStringLiteral("SELECT name FROM %1.sqlite_schema WHERE type IN ('table', 'view') "
                           "AND name = ?1 COLLATE NOCASE")
                .arg(sqliteQuoteIdentifier(schema)));
        exists.bind(1, sourceTable);
        if (!exists.step())
            throw EEngineError(
                QStringLiteral("Could not find table '%1' in '%2'.").arg(sourceTable, QDir::toNativeSeparators(file)));
        executeNative(QStringLiteral("CREATE TEMP VIEW %1 AS SELECT * FROM %2.%3")
                          .arg(sqliteQuoteIdentifier(localName), sqliteQuoteIdentifier(schema),
                              sqliteQuoteIdentifier(sourceTable)));
    } catch (...) {
        try {
            detachUnusedFiles();
        } catch (const EEngineError &) {
            // The error that stopped the link is the one to report.
        }
        throw;
    }
    m_links.push_back(Link {localName, schema, canonical, sourceTable});
    noteLinkChange(true, m_links.back());
}

void EngineDatabase::deleteTable(const QString &name)
{
    if (!isOpen())
        throw EEngineError(QStringLiteral("The database is not open."));
    if (const Link *found = findLink(name)) {
        const Link link = *found;
        if (m_server)
            m_server->dropTable(QStringLiteral("pg_temp.") + sqliteQuoteIdentifier(link.name));
        else
            executeNative(QStringLiteral("DROP VIEW temp.%1").arg(sqliteQuoteIdentifier(link.name)));
        m_links.erase(m_links.begin() + (found - m_links.data()));
        noteLinkChange(false, link);
        detachUnusedFiles();
        return;
    }
    if (m_server)
        m_server->dropTable(sqliteQuoteIdentifier(name));
    else
        executeNative(QStringLiteral("DROP TABLE main.%1").arg(sqliteQuoteIdentifier(name)));
}

void EngineDatabase::noteLinkChange(bool added, const Link &link)
{
    if (m_transactionDepth > 0)
        m_linkChanges.push_back(LinkChange {added, link, m_transactionDepth});
}

void EngineDatabase::undoLinkChanges(int depth)
{
    while (!m_linkChanges.empty() && m_linkChanges.back().depth >= depth) {
        const LinkChange change = m_linkChanges.back();
        m_linkChanges.pop_back();
        // The rollback has already dropped the view made, or brought back the view removed.
        if (change.added) {
            m_links.erase(std::remove_if(m_links.begin(), m_links.end(),
                              [&](const Link &link) { return link.name == change.link.name; }),
                m_links.end());
        } else {
            m_links.push_back(change.link);
        }
    }
}

void EngineDatabase::transactionEnded()
{
    if (m_transactionDepth > 0) {
        // A released savepoint's changes belong to the transaction around it now.
        for (LinkChange &change : m_linkChanges)
            change.depth = std::min(change.depth, m_transactionDepth);
        return;
    }
    m_linkChanges.clear();
    if (!m_server)
        detachUnusedFiles();
}

void EngineDatabase::detachUnusedFiles()
{
    // A server's links are temporary tables, which attach nothing.
    if (m_server)
        return;
    if (m_transactionDepth > 0 || !sqlite3_get_autocommit(m_db))
        return;
    for (auto it = m_attached.begin(); it != m_attached.end();) {
        const QString schema = it->schema;
        if (std::any_of(m_links.begin(), m_links.end(), [&](const Link &link) { return link.schema == schema; })) {
            ++it;
            continue;
        }
        executeNative(QStringLiteral("DETACH DATABASE %1").arg(sqliteQuoteIdentifier(schema)));
        it = m_attached.erase(it);
    }
}

QStringList EngineDatabase::integrityCheck()
{
    if (m_server)
        return {QStringLiteral("ok")};
    EngineStatement statement(m_db, QStringLiteral("PRAGMA integrity_check"));
    QStringList lines;
    while (statement.step())
        lines << statement.text(0);
    return lines;
}

void EngineDatabase::beginTransaction()
{
    if (m_server) {
        m_server->beginTransaction();
        ++m_transactionDepth;
        return;
    }
    if (m_transactionDepth == 0 && !sqlite3_get_autocommit(m_db))
        throw EEngineError(QStringLiteral("A transaction is already open on this database."));
    executeNative(
        m_transactionDepth == 0 ? QStringLiteral("BEGIN") : QStringLiteral("SAVEPOINT nuv_%1").arg(m_transactionDepth));
    ++m_transactionDepth;
}

bool EngineDatabase::changedElsewhere()
{
    return m_server && m_server->takeChangesElsewhere();
}

bool EngineDatabase::connectionLost()
{
    return m_server && m_server->seemsLost();
}

QString EngineDatabase::keySetSql(int parameter) const
{
    return m_server ? QStringLiteral("SELECT unnest(CAST($%1 AS bigint[]))").arg(parameter)
                    : QStringLiteral("SELECT value FROM json_each($%1)").arg(parameter);
}

QString EngineDatabase::keySetValue(const QList<qint64> &keys) const
{
    QStringList numbers;
    for (const qint64 key : keys)
        numbers.append(QString::number(key));
    const QString list = numbers.join(QLatin1Char(','));
    return m_server ? QLatin1Char('{') + list + QLatin1Char('}') : QLatin1Char('[') + list + QLatin1Char(']');
}

void EngineDatabase::holdCollectionWork(const QString &work)
{
    if (!m_server)
        return;
    m_server->holdCollectionWork(work);
}

void EngineDatabase::commit()
{
    if (m_server) {
        m_server->commit();
        --m_transactionDepth;
        transactionEnded();
        return;
    }
    if (m_transactionDepth == 0)
        throw EEngineError(QStringLiteral("cannot commit - no transaction is active"));
    if (m_transactionDepth == 1)
        executeNative(QStringLiteral("COMMIT"));
    else
        executeNative(QStringLiteral("RELEASE nuv_%1").arg(m_transactionDepth - 1));
    --m_transactionDepth;
    transactionEnded();
}

void EngineDatabase::rollback()
{
    if (m_server) {
        rollbacks.fetch_add(1, std::memory_order_relaxed);
        const int depth = m_transactionDepth--;
        m_server->rollback();
        undoLinkChanges(depth);
        transactionEnded();
        return;
    }
    if (m_transactionDepth == 0)
        throw EEngineError(QStringLiteral("cannot rollback - no transaction is active"));
    const int depth = m_transactionDepth--;
    rollbacks.fetch_add(1, std::memory_order_relaxed);
    // SQLite may have rolled back already after an error such as a full disk.
    if (sqlite3_get_autocommit(m_db)) {
        m_transactionDepth = 0;
        undoLinkChanges(1);
        transactionEnded();
        return;
    }
    if (m_transactionDepth == 0)
        executeNative(QStringLiteral("ROLLBACK"));
    else
        executeNative(QStringLiteral("ROLLBACK TO nuv_%1; RELEASE nuv_%1").arg(m_transactionDepth));
    undoLinkChanges(depth);
    transactionEnded();
}

// --- EngineTransaction ---

EngineTransaction::EngineTransaction(EngineDatabase &db)
    : m_db(db)
{
    m_db.beginTransaction();
}

EngineTransaction::~EngineTransaction()
{
    if (m_done)
        return;
    try {
        m_db.rollback();
    } catch (const EEngineError &) {
        // A destructor may not throw; the transaction is gone either way.
    }
}

void EngineTransaction::commit()
{
    m_db.commit();
    m_done = true;
}

// --- compaction ---

void compactDatabaseFile(const QString &path, const std::function<void()> &beforeReplace)
{
    const QString refusal = refusalForFile(path);
    if (!refusal.isEmpty())
        throw EEngineError(refusal);
    QString folder = QFileInfo(path).path();
    if (folder.isEmpty())
        folder = QDir::currentPath();
    const QString shown = QDir::toNativeSeparators(path);
    if (!writable(path))
        throw EEngineError(
            QStringLiteral("Cannot compact '%1': the file is read-only. Make it writable and try again.").arg(shown));
    if (!writable(folder))
        throw EEngineError(QStringLiteral("Cannot compact '%1': its folder is read-only, and the compacted copy is "
                                          "made there. Make the folder writable and try again.")
                               .arg(shown));

    removeStaleCompactionFiles(folder);

    // The reserved file stays (empty) until VACUUM INTO fills it, so no other program can take the name; it
    // stays open and locked until the end, which tells a later clean-up that it is in use.
    QTemporaryFile reserved(folder + QLatin1Char('/') + compactionFilePattern);
    reserved.setAutoRemove(false);
    if (!reserved.open())
        throw EEngineError(QStringLiteral("Cannot create a temporary file in '%1': %2")
                               .arg(QDir::toNativeSeparators(folder), reserved.errorString()));
    const QString temporary = reserved.fileName();
    ::flock(reserved.handle(), LOCK_EX | LOCK_NB);

    try {
        // Other programs may read but not write from before the copy until the copy has taken the file's
        // place: a commit in between would go into the file that the copy replaces. A writer that comes
        // later finds the file replaced and is refused.
        EngineDatabase guard;
        guard.open(path);
        guard.executeNative(QStringLiteral("BEGIN IMMEDIATE"));
        {
            // SQLite copies only outside a transaction, so on a connection of its own.
            EngineDatabase source;
            source.open(path);
            EngineStatement vacuum = source.prepare(QStringLiteral("VACUUM INTO ?1"));
            vacuum.bind(1, temporary);
            vacuum.step();
        }
        copyOwnership(path, temporary);
        // Through the reserved handle, which may write even when the copy now has a read-only mode.
        if (::fsync(reserved.handle()) != 0)
            throw EEngineError(
                QStringLiteral("Cannot flush '%1' to disk: %2")
                    .arg(QDir::toNativeSeparators(temporary), QString::fromLocal8Bit(std::strerror(errno))));
        if (beforeReplace)
            beforeReplace();
        if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()) != 0)
            throw EEngineError(
                QStringLiteral("Cannot replace '%1': %2").arg(shown, QString::fromLocal8Bit(std::strerror(errno))));
        guard.close();
    } catch (...) {
        QFile::remove(temporary);
        throw;
    }
    fsyncFolder(folder);
}
