#pragma once

#include "store/schema.h"
#include "store/serverlogin.h"

#include <QList>
#include <QPair>

#include <QString>
#include <QStringList>

// The suites of the store, datasets, searches and records run on both engines: as they are on SQLite files, and
// again with NUV_TEST_ENGINE=server on the throwaway PostgreSQL server that scripts/test.sh starts (its socket
// folder in NUV_TEST_PGHOST). On the server, TestCollection::write() puts the collection it wrote into a new
// database of the server and gives that database's address, so a test reads and writes it as it would the file.

// True when this run of a suite is the run on the server.
bool testsOnServer();
// The socket folder of the test server, or empty when none was started.
QString testServerHost();
// The address of `schema` in the shared database of the test server's collections (made when missing).
QString serverSchemaAddress(const QString &schema);
// The address of a new, empty database of the test server, dropped when the test program ends. Throws
// EEngineError when there is no test server.
QString createServerDatabase();
// A new server database made a collection holding the rows of the collection file at `path`, and its further
// tables, each made like its definition under its name; its address.
QString serverCopyOf(const QString &path, const QList<QPair<TableDef, QString>> &furtherTables = {});
// Rows of a Jet statement on a server database, through a connection of its own, as queryFile gives them.
QList<QVariantList> queryServer(const QString &address, const QString &sql);

// Answers a server's questions as a test wants: the given passwords in turn, then none; yes to making an empty
// database a collection. Records what it was asked.
class ScriptedServerPrompts : public ServerPrompts
{
public:
    QStringList passwords;
    bool allowCreate = true;
    QList<ServerLogin> asked;
    QStringList createAsked;
    int accepted = 0;

    std::optional<QString> password(const ServerLogin &login) override;
    void passwordAccepted(const ServerLogin &login) override;
    bool createCollection(const QString &where) override;
};

// Skips a test that needs the test server when none was started.
#define NUV_NEEDS_TEST_SERVER()                                                                                        \
    do {                                                                                                               \
        if (testServerHost().isEmpty())                                                                                \
            QSKIP("no PostgreSQL test server: NUV_TEST_PGHOST is not set (scripts/test.sh starts one)");               \
    } while (false)

// Skips a test that is about files alone when the suite runs on the server.
#define NUV_FILE_ONLY(why)                                                                                             \
    do {                                                                                                               \
        if (testsOnServer())                                                                                           \
            QSKIP("on a file only: " why);                                                                             \
    } while (false)
