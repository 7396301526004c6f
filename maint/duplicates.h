#pragma once

#include "store/recordkind.h"

#include <QList>
#include <QString>

#include <functional>

class EngineDatabase;

// What the duplicates dialog shows of a record of a group.
struct DuplicateRecord
{
    qint64 key = 0;
    QString id;
    QString title;
    // Author of an illustration, preacher of a sermon.
    QString author;
    // The body as plain text.
    QString text;
};

// The records of `keys`, in that order; keys no longer there are passed over.
QList<DuplicateRecord> duplicateRecords(EngineDatabase &db, RecordKind kind, const QList<qint64> &keys);

// Two texts side by side as HTML, each word that the other text lacks marked; words compare without regard to
// letter case and punctuation.
struct MarkedTexts
{
    QString left;
    QString right;
    // Words marked on either side.
    int differences = 0;
};
MarkedTexts markDifferences(const QString &left, const QString &right);

// Merges the other records of a group into the kept one, in one transaction: the kept record takes their
// topics (Topics, or Key Ideas of a sermon) and Scripture references (Text, or Secondary text) that it lacks,
// and their Date used, Rating or Personal note where it has none; the others go to the deleted records,
// marked as merged into the kept record's ID. Returns the keys that went.
QList<qint64> mergeDuplicates(EngineDatabase &db, RecordKind kind, qint64 kept, const QList<qint64> &others);

// Moves what points at the merged records (the search tree's bookmarks) to the kept one.
using RecordsMerged = std::function<void(RecordKind kind, const QList<qint64> &merged, qint64 kept)>;
