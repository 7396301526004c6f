#include "deletedrecordcommands.h"

#include "topics.h"

#include "store/engine.h"

#include <QStringList>

QList<DeletedRecords::Restored> restoreDeletedRecords(EngineDatabase &db, RecordKind kind, const QList<qint64> &ids)
{
    EngineTransaction transaction(db);
    const QList<DeletedRecords::Restored> restored = DeletedRecords::restore(db, kind, ids);
    if (kind == RecordKind::Illustrations && db.hasTable(QStringLiteral("tblIllTopics"))) {
        TopicTable topics(db);
        for (const DeletedRecords::Restored &record : restored)
            topics.addTopics(record.topics);
    }
    transaction.commit();
    return restored;
}

QString takenKeysText(RecordKind kind, const QList<DeletedRecords::Restored> &restored)
{
    QStringList lines;
    const QString noun = kind == RecordKind::Illustrations ? QStringLiteral("illustration") : QStringLiteral("sermon");
    for (const DeletedRecords::Restored &record : restored) {
        if (record.keyTaken()) {
            lines.append(QStringLiteral("The key %1 of the %2 \"%3\" has been taken meanwhile: it is restored under "
                                        "the key %4, with its ID.")
                             .arg(record.oldKey)
                             .arg(noun, record.title)
                             .arg(record.newKey));
        }
    }
    return lines.join(QLatin1Char('\n'));
}
