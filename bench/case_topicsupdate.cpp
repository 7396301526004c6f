#include "benchcase.h"
#include "gen/collectiongen.h"

#include "maint/topics.h"
#include "store/engine.h"
#include "store/textcollation.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <sqlite3.h>

#include <stdexcept>
#include <vector>

namespace {

constexpr int illustrations = 100000;
constexpr int repeats = 3;

void sqliteExec(sqlite3 *db, const char *sql)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
}

class Connection
{
public:
    explicit Connection(const QString &path)
    {
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(m_db));
        // The topics table's index is ordered by the collection's own text collation.
        if (registerTextCollation(m_db) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(m_db));
    }
    ~Connection() { sqlite3_close(m_db); }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;
    sqlite3 *handle() const { return m_db; }

private:
    sqlite3 *m_db = nullptr;
};

// SQLite alone: the distinct names, prepared beforehand, inserted in one transaction. With `readTopics` it
// also reads every Topics text first, the reading that no update can do without.
void insertNames(sqlite3 *db, const std::vector<QByteArray> &names, bool readTopics)
{
    sqliteExec(db, "BEGIN");
    if (readTopics) {
        sqlite3_stmt *read = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT Topics FROM Illustrations", -1, &read, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
        qint64 bytes = 0;
        while (sqlite3_step(read) == SQLITE_ROW) {
            sqlite3_column_text(read, 0);
            bytes += sqlite3_column_bytes(read, 0);
        }
        sqlite3_finalize(read);
        if (bytes == 0)
            throw std::runtime_error("no Topics were read");
    }
    sqlite3_stmt *insert = nullptr;
    if (sqlite3_prepare_v2(db, "INSERT INTO tblIllTopics (Name) VALUES (?1)", -1, &insert, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    for (const QByteArray &name : names) {
        sqlite3_bind_text(insert, 1, name.constData(), int(name.size()), SQLITE_STATIC);
        if (sqlite3_step(insert) != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(db));
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqliteExec(db, "COMMIT");
}

double runTopicsUpdate(const QStringList &)
{
    QTextStream out(stdout);
    const QString source = cachedCollection(illustrations, 0);
    QTemporaryDir dir(benchCacheDir() + QStringLiteral("/topics-XXXXXX"));
    const QString oursPath = dir.filePath(QStringLiteral("ours.mdb"));
    const QString referencePath = dir.filePath(QStringLiteral("reference.mdb"));
    if (!QFile::copy(source, oursPath) || !QFile::copy(source, referencePath))
        throw std::runtime_error("cannot copy the collection");

    EngineDatabase ours;
    ours.open(oursPath);
    const Connection reference(referencePath);
    // A full rebuild: Empty Topics Table, then Update Topics Table.
    ours.executeNative(QStringLiteral("DELETE FROM tblIllTopics"));
    const int added = updateTopicsTable(ours);
    std::vector<QByteArray> names;
    EngineStatement read = ours.prepare(QStringLiteral("SELECT Name FROM tblIllTopics ORDER BY rowid"));
    while (read.step())
        names.push_back(read.text(0).toUtf8());
    read.reset();
    if (int(names.size()) != added)
        throw std::runtime_error("the update did not add each name once");

    double oursMs = 1e300;
    double insertMs = 1e300;
    double readAndInsertMs = 1e300;
    for (int round = 0; round < repeats; ++round) {
        sqliteExec(reference.handle(), "DELETE FROM tblIllTopics");
        insertMs = std::min(insertMs, benchBestMs(1, [&] { insertNames(reference.handle(), names, false); }));
        sqliteExec(reference.handle(), "DELETE FROM tblIllTopics");
        readAndInsertMs
            = std::min(readAndInsertMs, benchBestMs(1, [&] { insertNames(reference.handle(), names, true); }));
        ours.executeNative(QStringLiteral("DELETE FROM tblIllTopics"));
        oursMs = std::min(oursMs, benchBestMs(1, [&] { updateTopicsTable(ours); }));
    }

    out << "illustrations: " << illustrations << ", distinct names registered: " << added << "\n";
    out << "Update Topics Table: " << QString::number(oursMs, 'f', 1) << " ms\n";
    out << "SQLite inserting the names from a prepared list (not in the ratio): " << QString::number(insertMs, 'f', 2)
        << " ms\n";
    out << "SQLite reading every Topics text, then inserting the names: " << QString::number(readAndInsertMs, 'f', 1)
        << " ms\n";
    out.flush();
    return oursMs / readAndInsertMs;
}

const BenchRegistrar registrar(QStringLiteral("topics-update"),
    QStringLiteral("Update Topics Table over 100,000 illustrations into an empty topics table, against SQLite "
                   "reading the Topics texts and inserting the same names from a prepared list"),
    runTopicsUpdate);

} // namespace
