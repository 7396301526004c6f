#include "sampledata.h"

#include "store/errors.h"
#include "store/schema.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

namespace {

QString resourceText(const char *name)
{
    QFile file(QStringLiteral(":/seed/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        throw EDatabaseError(QStringLiteral("Missing seed data %1").arg(file.fileName()));
    return QString::fromUtf8(file.readAll());
}

RecordKind kindOfDestination(const QString &destName)
{
    if (destName == QLatin1String("Illustrations") || destName == QLatin1String("Morvane's Illustrations"))
        return RecordKind::Illustrations;
    if (destName == QLatin1String("Sermons"))
        return RecordKind::Sermons;
    throw EDatabaseError(QStringLiteral("Sample supplement: unknown destination \"%1\"").arg(destName));
}

// (srcName, destName) of every row of tblCommand.
QList<QPair<QString, QString>> commandTables(sqlite3 *db)
{
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT srcName, destName FROM tblCommand", -1, &stmt, nullptr) != SQLITE_OK)
        throw EEngineError(QString::fromUtf8(sqlite3_errmsg(db)));
    QList<QPair<QString, QString>> tables;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        tables.append({QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0))),
            QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 1)))});
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE)
        throw EEngineError(QString::fromUtf8(sqlite3_errmsg(db)));
    return tables;
}

bool isStale(const QString &path, const QDateTime &sourceTime)
{
    const QFileInfo info(path);
    return !info.exists() || info.lastModified() < sourceTime;
}

} // namespace

namespace SampleData {

QString collectionSql()
{
    return resourceText("collection.sql");
}

QString supplementCommandsSql()
{
    return resourceText("supplement-commands.sql");
}

QString supplementRecordsSql()
{
    return resourceText("supplement-records.sql");
}

void buildSampleCollection(const QString &path, bool replace)
{
    const QString sql = collectionSql();
    Schema::buildDatabaseFile(
        path,
        [&sql](sqlite3 *db) {
            Schema::createTables(db, Schema::CollectionTables);
            Schema::executeSql(db, sql);
        },
        replace);
}

void buildSampleSupplement(const QString &path, bool replace)
{
    const QString commands = supplementCommandsSql();
    const QString records = supplementRecordsSql();
    Schema::buildDatabaseFile(
        path,
        [&](sqlite3 *db) {
            Schema::createTables(db, Schema::SupplementTables);
            Schema::executeSql(db, commands);
            QStringList made;
            for (const auto &[srcName, destName] : commandTables(db)) {
                if (made.contains(srcName, Qt::CaseInsensitive))
                    continue;
                Schema::createTable(db, Schema::recordTable(kindOfDestination(destName)), srcName);
                made.append(srcName);
            }
            Schema::executeSql(db, records);
        },
        replace);
}

QStringList updateSampleFiles(const QString &binDir, const QDateTime &sourceTime)
{
    QStringList written;
    const QString collection = binDir + QStringLiteral("/Data/vessa.mdb");
    if (!QFileInfo::exists(collection)) {
        buildSampleCollection(collection);
        written.append(collection);
    }
    const QString templates[]
        = {binDir + QStringLiteral("/dummy-export-I.mdb"), binDir + QStringLiteral("/dummy-export-S.mdb")};
    for (RecordKind kind : kRecordKinds) {
        const QString &path = templates[int(kind)];
        if (isStale(path, sourceTime)) {
            const TableDef &table = Schema::exportTable(kind);
            Schema::buildDatabaseFile(
                path, [&table](sqlite3 *db) { Schema::createTable(db, table); }, true);
            written.append(path);
        }
    }
    const QString supplement = binDir + QStringLiteral("/Data/sample-supplement.mdb");
    if (isStale(supplement, sourceTime)) {
        buildSampleSupplement(supplement, true);
        written.append(supplement);
    }
    return written;
}

} // namespace SampleData
