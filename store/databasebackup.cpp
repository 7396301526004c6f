#include "databasebackup.h"

#include "engine.h"
#include "filesync.h"

#include <QDir>
#include <QFile>

#include <sqlite3.h>

namespace {

void copyInto(EngineDatabase &source, const QString &file)
{
    sqlite3 *dest = nullptr;
    auto fail = [&dest]() -> EEngineError {
        const QString reason = dest ? QString::fromUtf8(sqlite3_errmsg(dest)) : QStringLiteral("out of memory");
        sqlite3_close(dest);
        return EEngineError(reason);
    };
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &dest, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        throw fail();
    // The file becomes the backup only once it is complete and flushed, so it needs no journal of its own.
    sqlite3_exec(dest, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
    sqlite3_backup *backup = sqlite3_backup_init(dest, "main", source.handle(), "main");
    if (!backup)
        throw fail();
    // All pages in one step, so no other writer can come between them.
    const int rc = sqlite3_backup_step(backup, -1);
    const int finished = sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) {
        sqlite3_close(dest);
        throw EEngineError(QString::fromUtf8(sqlite3_errstr(rc)));
    }
    if (finished != SQLITE_OK)
        throw fail();
    if (sqlite3_close(dest) != SQLITE_OK)
        throw fail();
}

} // namespace

void backupDatabase(EngineDatabase &source, const QString &target)
{
    const auto failure = [&target](const QString &reason) {
        return EEngineError(
            QStringLiteral("Unable to backup database to '%1': %2").arg(QDir::toNativeSeparators(target), reason));
    };
    if (!source.isOpen())
        throw failure(QStringLiteral("no database is open"));
    if (source.isServer())
        throw failure(QStringLiteral("the collection is on a database server, which keeps its own backups (pg_dump)"));
    try {
        TemporaryFileBeside file(target);
        copyInto(source, file.path());
        file.commit();
    } catch (const EEngineError &error) {
        throw failure(error.message());
    } catch (const EFileError &error) {
        throw failure(error.reason());
    }
}
