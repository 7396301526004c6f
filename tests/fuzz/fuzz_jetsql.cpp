// The dialect translator on any statement text: it translates or refuses with an engine error, and
// SQLite accepts or refuses what it made without harm. The server target translates the same text over a
// catalog of the same tables, also without harm.
#include "store/engine.h"

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static EngineDatabase *const db = [] {
        auto *made = new EngineDatabase;
        made->create(QStringLiteral(":memory:"));
        made->executeNative(
            QStringLiteral("CREATE TABLE a (x, y, c); CREATE TABLE b (x, y, c); INSERT INTO a VALUES (1, 'grace', 2);"
                           "INSERT INTO b VALUES (1, 'mercy', 2)"));
        return made;
    }();
    static const ServerCatalog catalog {
        {ServerTable {QStringLiteral("a"), 1, QStringLiteral("x"),
             {{QStringLiteral("x"), ColumnKind::AutoNumber, 1}, {QStringLiteral("y"), ColumnKind::Text, 2},
                 {QStringLiteral("c"), ColumnKind::Integer, 3}}},
            ServerTable {QStringLiteral("b"), 2, QString(),
                {{QStringLiteral("x"), ColumnKind::Integer, 1}, {QStringLiteral("y"), ColumnKind::Memo, 2},
                    {QStringLiteral("c"), ColumnKind::DateTime, 3}}}}};
    const QString jet = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        (void)translateJetSqlForServer(jet, catalog);
    } catch (const EEngineError &) { }
    try {
        const QString sqlite = translateJetSql(jet);
        // Only the shape matters here: nothing is run, so the fixture stays as it is.
        EngineStatement statement = db->prepare(sqlite);
        (void)statement.parameterCount();
    } catch (const EEngineError &) { }
    return 0;
}
