#include "collectioncopy.h"

#include "deletedrecords.h"
#include "engine.h"
#include "schema.h"
#include "serverengine.h"

#include <libpq-fe.h>

namespace CollectionCopy {

const QList<const TableDef *> &recordAndTopicTables()
{
    static const QList<const TableDef *> tables {
        &Schema::illustrations(), &Schema::sermons(), &Schema::illustrationTopics()};
    return tables;
}

const QList<const TableDef *> &collectionTables()
{
    static const QList<const TableDef *> tables = [] {
        QList<const TableDef *> all = recordAndTopicTables();
        for (const RecordKind kind : kRecordKinds)
            all << &DeletedRecords::tableDef(kind);
        return all;
    }();
    return tables;
}

qint64 rowCount(EngineDatabase &file, const QString &table)
{
    EngineStatement count = file.prepare(QStringLiteral("SELECT count(*) FROM %1").arg(sqliteQuoteIdentifier(table)));
    count.step();
    return count.int64(0);
}

qint64 rowCount(ServerConnection &server, const QString &table)
{
    const ServerResult rows = server.run(QStringLiteral("SELECT count(*) FROM %1").arg(sqliteQuoteIdentifier(table)));
    return QByteArray(PQgetvalue(rows.get(), 0, 0)).toLongLong();
}

QStringList sharedColumns(const TableDef &table, const QStringList &present)
{
    QStringList columns;
    for (const QString &column : table.columnNames()) {
        if (present.contains(column, Qt::CaseInsensitive))
            columns << column;
    }
    return columns;
}

QStringList quoted(const QStringList &names)
{
    QStringList quotedNames;
    for (const QString &name : names)
        quotedNames << sqliteQuoteIdentifier(name);
    return quotedNames;
}

RowCounter::RowCounter(const CopyProgress &progress, qint64 total)
    : m_progress(progress)
    , m_total(total)
{ }

void RowCounter::row()
{
    if (++m_done % 512 == 0)
        tell();
}

void RowCounter::tell(qint64 done)
{
    if (done >= 0)
        m_done = done;
    if (m_progress && !m_progress(m_done, m_total))
        throw Cancelled();
}

} // namespace CollectionCopy
