#pragma once

#include "recordkind.h"

#include <QString>
#include <QStringList>

// The search field catalogue: the display names the user picks a search field from, per table type,
// and the column each one searches. One read-only table shared by the query builder and the browse list.
namespace FieldCatalogue {

// The ordered display names of a record kind. Positions matter: the browse list and the default
// criterion field go by them.
QStringList displayNames(RecordKind kind);
// "Illustrations" or "Sermons".
QString tableName(RecordKind kind);
// The column a display name searches, whatever the table type. The match is exact, letter case
// included; any other text (a name typed into the list) is returned unchanged.
QString columnOf(const QString &displayName);
bool isNumeric(const QString &displayName);
// The columns of a record kind's text fields, in list order.
QStringList textColumns(RecordKind kind);
bool isBody(const QString &displayName);
// Position of the criterion field chosen after the lists are filled: "Topics", "Main Text".
int defaultCriterionPosition(RecordKind kind);

} // namespace FieldCatalogue
