#pragma once

#include "store/recordkind.h"

#include <QString>
#include <QStringList>

#include <optional>

// What the browse list shows for a field: nothing, the distinct values of a column, or a book table.
struct BrowseSource
{
    enum Kind
    {
        Nothing,
        DistinctValues,
        BookAbbreviations,
        BookNames,
    };
    Kind kind = Nothing;
    QString table; // as written in the statement: "[Illustrations]", "tblIllTopics", "Sermons"
    QString field;

    bool operator==(const BrowseSource &) const = default;
};

namespace BrowseList {

// The 66 books in stored order (alphabetical by abbreviation, except that "Phlm" precedes "Phil").
const QStringList &bookAbbreviations();
const QStringList &bookNames();

// "NUV - Browse List - Topics" for illustrations, "NUV Browse List - Title" for sermons (any table type
// but 0).
QString caption(RecordKind kind, int position);

// What to list for the field at a position of the Search By list of a record kind.
BrowseSource sourceOf(RecordKind kind, int position);

// The two statement lines that list the distinct non-null values of a field.
QStringList distinctValuesStatement(const QString &table, const QString &field);

// The first item whose first characters, as many as the text has, compare equal to or greater than the text
// by the collection's collation (letter case ignored, accented letters with their base letters), the order the
// distinct values come in; nullopt when none does.
std::optional<int> locateItem(const QStringList &items, const QString &text);

// What closing the dialog writes into the criterion: nothing when the edit is empty, else the selected
// item, else the edit's text.
std::optional<QString> closeResult(const QString &editText, const std::optional<QString> &selectedItem);

} // namespace BrowseList
