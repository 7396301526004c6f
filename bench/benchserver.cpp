#include "benchserver.h"
#include "gen/collectiongen.h"

#include "store/engine.h"
#include "store/jetsql.h"
#include "store/schema.h"
#include "store/serverengine.h"
#include "store/serverschema.h"
#include "support/servertest.h"

#include <QTextStream>

#include <libpq-fe.h>

QString benchServerCollection(int illustrations)
{
    const QString address = serverSchemaAddress(QStringLiteral("nuv_bench_%1").arg(illustrations));
    ScriptedServerPrompts yes;
    EngineDatabase server;
    server.setServerPrompts(&yes);
    server.open(address);
    ServerConnection &connection = *server.server();
    if (QByteArray(PQgetvalue(connection.run(QStringLiteral("SELECT count(*) FROM \"Illustrations\"")).get(), 0, 0))
            .toInt()
        == illustrations)
        return address;
    QTextStream(stdout) << "copying the collection to the server (once while it runs)...\n" << Qt::flush;
    const QString file = cachedCollection(illustrations, 0);
    EngineDatabase source;
    source.open(file, false, true);
    EngineTransaction transaction(server);
    // The trigram indexes are made after the rows, in one pass each, as a server's bulk load is done.
    connection.runScript(QStringLiteral("TRUNCATE \"Illustrations\""));
    const ServerResult indexes = connection.run(QStringLiteral(
        "SELECT indexname FROM pg_indexes WHERE schemaname = current_schema() AND indexname LIKE 'nuvindex%'"));
    for (int r = 0; r < PQntuples(indexes.get()); ++r)
        connection.runScript(QStringLiteral("DROP INDEX %1")
                                 .arg(sqliteQuoteIdentifier(QString::fromUtf8(PQgetvalue(indexes.get(), r, 0)))));
    const QStringList columns = Schema::illustrations().columnNames();
    QStringList quoted;
    QStringList marks;
    for (const QString &c : columns) {
        quoted << sqliteQuoteIdentifier(c);
        marks << QStringLiteral("$%1").arg(marks.size() + 1);
    }
    EngineStatement rows = source.prepare(
        QStringLiteral("SELECT %1 FROM Illustrations ORDER BY Number").arg(quoted.join(QLatin1Char(','))));
    EngineStatement insert = server.prepare(QStringLiteral("INSERT INTO \"Illustrations\" (%1) OVERRIDING SYSTEM VALUE "
                                                           "VALUES (%2)")
                                                .arg(quoted.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
    while (rows.step()) {
        for (int c = 0; c < columns.size(); ++c)
            insert.bind(c + 1, rows.value(c));
        insert.step();
        insert.reset();
    }
    connection.runScript(QStringLiteral("SET maintenance_work_mem = '256MB'"));
    for (const QString &statement : ServerSchema::tableStatements(Schema::illustrations())) {
        if (statement.contains(QLatin1String("gin_trgm_ops")))
            connection.run(statement);
    }
    connection.runScript(QStringLiteral("SELECT setval(pg_get_serial_sequence('\"Illustrations\"', 'Number'), "
                                        "(SELECT max(\"Number\") FROM \"Illustrations\"))"));
    transaction.commit();
    connection.runScript(QStringLiteral("VACUUM ANALYZE \"Illustrations\""));
    return address;
}
