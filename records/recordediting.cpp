#include "recordediting.h"

#include "store/schema.h"
#include "store/tdaotable.h"

namespace RecordEditing {

namespace {

bool isIllustration(RecordKind kind)
{
    return kind == RecordKind::Illustrations;
}

} // namespace

QString tableName(RecordKind kind)
{
    return Schema::recordTableName(kind);
}

QString keyField(RecordKind kind)
{
    return Schema::recordKeyColumn(kind);
}

QString idField(RecordKind kind)
{
    return Schema::matchingKey(kind);
}

QString emptyResultStatement(RecordKind kind)
{
    return isIllustration(kind) ? QStringLiteral("SELECT * FROM [Illustrations] WHERE Number = -1")
                                : QStringLiteral("SELECT * FROM [Sermons] WHERE SermonID = -1");
}

QString emptyBodyMessage(RecordKind kind)
{
    return isIllustration(kind)
        ? QStringLiteral("To update an illustration record, you must include illustration details.")
        : QStringLiteral("To update a sermon record, you must include sermon details.");
}

QString recordEditedQuestion(RecordKind kind)
{
    return isIllustration(kind) ? QStringLiteral("Illustration data record has been edited - perform database update ?")
                                : QStringLiteral("Sermon data record has been edited - perform database update ?");
}

QString deleteQuestion()
{
    return QStringLiteral("Delete selected record ?");
}

QString idStatement(RecordKind kind, qint64 startId, qint64 key)
{
    const QString n = QString::number(key);
    return QStringLiteral("UPDATE [") + tableName(kind) + QStringLiteral("] set [") + idField(kind)
        + QStringLiteral("] = ") + QString::number(startId) + QStringLiteral(" + ") + n + QStringLiteral(" where [")
        + keyField(kind) + QStringLiteral("] = ") + n;
}

int executeKeepingStatement(TDaoTable &dataset, const QString &statement)
{
    const QStringList lines = dataset.SQL().lines();
    const TParams params = dataset.Params();
    struct Restore
    {
        TDaoTable &dataset;
        const QStringList &lines;
        const TParams &params;
        ~Restore()
        {
            dataset.SQL().Clear();
            for (const QString &line : lines)
                dataset.SQL().Add(line);
            dataset.Params() = params;
        }
    } restore {dataset, lines, params};
    dataset.SQL().Clear();
    dataset.SQL().Add(statement);
    return dataset.ExecuteSQL();
}

} // namespace RecordEditing
