#include "servertest.h"

#include "store/engine.h"
#include "store/errors.h"
#include "store/schema.h"
#include "store/serverengine.h"
#include "store/serverschema.h"

#include <QCoreApplication>
#include <QUrl>

#include <libpq-fe.h>

#include <cstdio>
#include <cstdlib>

namespace {

// The collections of a test program are schemas of one database of the server, which is far quicker to make
// and to drop than a database each.
const QString testDatabase = QStringLiteral("nuv_tests");

QStringList &createdSchemas()
{
    static QStringList names;
    return names;
}

QString addressOf(const QString &database, const QString &schema = QString())
{
    QString address = QStringLiteral("postgresql:///%1?host=%2&user=%3")
                          .arg(database, QString::fromUtf8(QUrl::toPercentEncoding(testServerHost())),
                              qEnvironmentVariable("NUV_TEST_PGUSER", QStringLiteral("postgres")));
    if (!schema.isEmpty())
        address += QStringLiteral("&options=")
            + QString::fromUtf8(QUrl::toPercentEncoding(QStringLiteral("-csearch_path=%1,public").arg(schema)));
    return address;
}

void runOn(const QString &database, const QString &sql)
{
    ServerConnection admin;
    admin.open(addressOf(database), nullptr, false, false);
    admin.runScript(sql);
}

// Another test program may be making the same object at the same moment.
void runAllowingRace(const QString &database, const QString &sql)
{
    try {
        runOn(database, sql);
    } catch (const EEngineError &e) {
        if (!e.message().contains(QLatin1String("already exists")) && !e.message().contains(QLatin1String("duplicate")))
            throw;
    }
}

void dropCreatedSchemas()
{
    for (const QString &name : createdSchemas()) {
        try {
            runOn(testDatabase, QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(name));
        } catch (const EEngineError &) {
            // The server goes with the test run in any case.
        }
    }
}

// The run on the server is skipped as a whole, with the reason, when the test scripts started no server.
void skipWithoutServer()
{
    if (testsOnServer() && testServerHost().isEmpty()) {
        std::fputs("SKIP: no PostgreSQL test server (NUV_TEST_PGHOST is not set; scripts/test.sh starts one, as "
                   "root, when postgresql-15 is installed).\n",
            stderr);
        std::exit(77);
    }
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(skipWithoutServer)

bool testsOnServer()
{
    return qEnvironmentVariable("NUV_TEST_ENGINE") == QLatin1String("server");
}

QString testServerHost()
{
    return qEnvironmentVariable("NUV_TEST_PGHOST");
}

QString serverSchemaAddress(const QString &schema)
{
    if (testServerHost().isEmpty())
        throw EEngineError(QStringLiteral("No test server: NUV_TEST_PGHOST is not set (scripts/test.sh starts one)."));
    static bool prepared = false;
    if (!prepared) {
        ServerConnection admin;
        admin.open(addressOf(QStringLiteral("postgres")), nullptr, true, false);
        if (PQntuples(admin.run(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = $1"), {testDatabase}).get())
            == 0)
            runAllowingRace(QStringLiteral("postgres"), QStringLiteral("CREATE DATABASE %1").arg(testDatabase));
        runAllowingRace(testDatabase, QStringLiteral("CREATE EXTENSION IF NOT EXISTS pg_trgm SCHEMA public"));
        prepared = true;
    }
    runAllowingRace(testDatabase, QStringLiteral("CREATE SCHEMA IF NOT EXISTS %1").arg(schema));
    return addressOf(testDatabase, schema);
}

QString createServerDatabase()
{
    if (testServerHost().isEmpty())
        throw EEngineError(QStringLiteral("No test server: NUV_TEST_PGHOST is not set (scripts/test.sh starts one)."));
    static bool prepared = false;
    if (!prepared) {
        ServerConnection admin;
        admin.open(addressOf(QStringLiteral("postgres")), nullptr, true, false);
        if (PQntuples(admin.run(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = $1"), {testDatabase}).get())
            == 0)
            runAllowingRace(QStringLiteral("postgres"), QStringLiteral("CREATE DATABASE %1").arg(testDatabase));
        runAllowingRace(testDatabase, QStringLiteral("CREATE EXTENSION IF NOT EXISTS pg_trgm SCHEMA public"));
        // The list is made first, so that it outlives the handler that reads it at exit.
        createdSchemas();
        std::atexit(dropCreatedSchemas);
        prepared = true;
    }
    static int counter = 0;
    const QString name = QStringLiteral("nuv_%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);
    runOn(testDatabase, QStringLiteral("CREATE SCHEMA %1").arg(name));
    createdSchemas() << name;
    return addressOf(testDatabase, name);
}

QString serverCopyOf(const QString &path, const QList<QPair<TableDef, QString>> &furtherTables)
{
    const QString address = createServerDatabase();
    ScriptedServerPrompts prompts;
    EngineDatabase server;
    server.setServerPrompts(&prompts);
    server.open(address);
    EngineDatabase file;
    file.open(path, false, true);
    EngineTransaction transaction(server);
    QList<TableDef> tables {Schema::illustrations(), Schema::sermons(), Schema::illustrationTopics()};
    for (const auto &[like, name] : furtherTables) {
        for (const QString &statement : ServerSchema::tableStatements(like, name))
            server.server()->run(statement);
        TableDef named = like;
        named.name = name;
        tables << named;
    }
    server.server()->refreshCatalog();
    for (const TableDef &def : tables) {
        const TableDef *table = &def;
        const QStringList columns = table->columnNames();
        QStringList quoted;
        QStringList marks;
        for (const QString &c : columns) {
            quoted << sqliteQuoteIdentifier(c);
            marks << QStringLiteral("$%1").arg(marks.size() + 1);
        }
        EngineStatement rows = file.prepare(
            QStringLiteral("SELECT %1 FROM %2").arg(quoted.join(QLatin1Char(',')), sqliteQuoteIdentifier(table->name)));
        EngineStatement insert = server.prepare(
            QStringLiteral("INSERT INTO %1 (%2) OVERRIDING SYSTEM VALUE VALUES (%3)")
                .arg(sqliteQuoteIdentifier(table->name), quoted.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
        while (rows.step()) {
            for (int c = 0; c < columns.size(); ++c)
                insert.bind(c + 1, rows.value(c));
            insert.step();
            insert.reset();
        }
        if (!table->keyColumn().isEmpty())
            server.server()->run(
                QStringLiteral("SELECT setval(pg_get_serial_sequence($1, $2), greatest(1, "
                               "(SELECT max(%1) FROM %2)), (SELECT max(%1) FROM %2) IS NOT NULL)")
                    .arg(sqliteQuoteIdentifier(table->keyColumn()), sqliteQuoteIdentifier(table->name)),
                {sqliteQuoteIdentifier(table->name), table->keyColumn()});
    }
    transaction.commit();
    return address;
}

QList<QVariantList> queryServer(const QString &address, const QString &sql)
{
    ServerConnection server;
    server.open(address, nullptr, true);
    ServerStatement statement = server.prepareJet(sql);
    QList<QVariantList> rows;
    while (statement.step()) {
        QVariantList row;
        for (int c = 0; c < statement.columnCount(); ++c)
            row << statement.value(c);
        rows << row;
    }
    return rows;
}

std::optional<QString> ScriptedServerPrompts::password(const ServerLogin &login)
{
    asked << login;
    if (passwords.isEmpty())
        return std::nullopt;
    return passwords.takeFirst();
}

void ScriptedServerPrompts::passwordAccepted(const ServerLogin &)
{
    ++accepted;
}

bool ScriptedServerPrompts::createCollection(const QString &where)
{
    createAsked << where;
    return allowCreate;
}
