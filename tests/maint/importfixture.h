#pragma once

#include "search/searchresults.h"
#include "store/tdaodatabase.h"
#include "store/tdaotable.h"
#include "support/testcollection.h"

#include <QTest>

// The result sets of a search on the collection, as the main window keeps them: two datasets over the
// record tables that an import closes before it changes them.
class CollectionResults : public SearchResults
{
public:
    explicit CollectionResults(TDaoDatabase &collection)
    {
        m_illustrations.setDatabase(&collection);
        m_illustrations.F_Set_TableName(QStringLiteral("Illustrations"));
        m_sermons.setDatabase(&collection);
        m_sermons.F_Set_TableName(QStringLiteral("Sermons"));
    }

    TDaoTable *resultDataset(RecordKind kind) const override
    {
        return kind == RecordKind::Illustrations ? &m_illustrations : &m_sermons;
    }
    QList<TBookmark> selectedRows(RecordKind) const override { return {}; }
    RecordKind shownResultKind() const override { return RecordKind::Illustrations; }
    void closeResults() override
    {
        m_illustrations.Close();
        m_sermons.Close();
    }

private:
    mutable TDaoTable m_illustrations;
    mutable TDaoTable m_sermons;
};

inline qint64 countIn(const QString &path, const QString &sql)
{
    return queryFile(path, sql).value(0).value(0).toLongLong();
}

// The names of tblIllTopics in name order, read past the engine under test.
inline QStringList topicNames(const QString &path)
{
    QStringList names;
    for (const QVariantList &row : queryFile(path, QStringLiteral("SELECT Name FROM tblIllTopics ORDER BY Name")))
        names.append(row.value(0).toString());
    return names;
}

// Files attached to the collection connection: none once every link is gone.
inline int attachedFiles(TDaoDatabase &db)
{
    // A server copies a supplement's tables in: it attaches no file.
    if (db.engineDatabase().isServer())
        return 0;
    EngineStatement statement = db.engineDatabase().prepare(
        QStringLiteral("SELECT count(*) FROM pragma_database_list WHERE name NOT IN ('main', 'temp')"));
    return statement.step() ? int(statement.int64(0)) : -1;
}
