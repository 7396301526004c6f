#include "searchtreecommands.h"

#include <QRegularExpression>

namespace SearchTreeText {
QString noSelectionToDelete()
{
    return QStringLiteral("Unable to delete - No tree item selected");
}

QString noRecordToBookmark()
{
    return QStringLiteral("Unable to add bookmark - No current record selected on grid");
}

QString notARecordBookmark()
{
    return QStringLiteral("Unable to run bookmark - its statement does not select one record of its table");
}

QString unknownSearchTable()
{
    return QStringLiteral("Unable to run search - its table type is neither illustrations nor sermons");
}

QString newFolderCaption()
{
    return QStringLiteral("New Folder");
}

QString newSearchCaption()
{
    return QStringLiteral("Search");
}

QString newBookmarkCaption()
{
    return QStringLiteral("BookMark");
}
} // namespace SearchTreeText

QString deleteQuestion(int kind, const QString &caption)
{
    QString kindWord;
    switch (kind) {
    case SearchTreeKind::TableRoot:
    case SearchTreeKind::Folder:
    case SearchTreeKind::FavouritesRoot:
        kindWord = QStringLiteral("folder");
        break;
    case SearchTreeKind::Bookmark:
        kindWord = QStringLiteral("bookmark");
        break;
    default:
        break;
    }
    return QStringLiteral("Delete ") + kindWord + QStringLiteral(" '") + caption + QStringLiteral("' ?");
}

QString bookmarkStatement(RecordKind kind, int key)
{
    if (kind == RecordKind::Illustrations)
        return QStringLiteral("SELECT * FROM [Illustrations] WHERE Number = %1").arg(key);
    return QStringLiteral("SELECT * FROM [Sermons] WHERE SermAuto = %1").arg(key);
}

std::optional<QString> bookmarkRunStatement(const SearchTreeData &data)
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(^\s*SELECT\s+\*\s+FROM\s+\[(\w+)\]\s+WHERE\s+(\w+)\s*=\s*([+-]?\d+)\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    const std::optional<RecordKind> kind = recordKindAt(data.TableIndex);
    if (!kind)
        return std::nullopt;
    const QRegularExpressionMatch match = pattern.match(data.SQL);
    if (!match.hasMatch())
        return std::nullopt;
    const bool illustrations = *kind == RecordKind::Illustrations;
    const QString table = illustrations ? QStringLiteral("Illustrations") : QStringLiteral("Sermons");
    const QString column = illustrations ? QStringLiteral("Number") : QStringLiteral("SermAuto");
    if (match.captured(1).compare(table, Qt::CaseInsensitive) != 0
        || match.captured(2).compare(column, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    bool ok = false;
    const int key = match.captured(3).toInt(&ok);
    if (!ok)
        return std::nullopt;
    return bookmarkStatement(*kind, key);
}

int retargetBookmarks(SearchTreeForest &forest, RecordKind kind, const QList<qint64> &from, qint64 to)
{
    QStringList moved;
    for (const qint64 key : from)
        moved.append(bookmarkStatement(kind, int(key)));
    int changed = 0;
    for (SearchTreeNode &node : forest) {
        changed += retargetBookmarks(node.children, kind, from, to);
        if (node.kind != SearchTreeKind::Bookmark || node.data.TableIndex != int(kind))
            continue;
        const std::optional<QString> statement = bookmarkRunStatement(node.data);
        if (statement && moved.contains(*statement)) {
            node.data.SQL = bookmarkStatement(kind, int(to));
            ++changed;
        }
    }
    return changed;
}

bool acceptsDropOver(int kindUnderPointer)
{
    return !SearchTreeKind::carriesData(kindUnderPointer);
}
