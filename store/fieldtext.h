#pragma once

#include "schema.h"

#include <QString>
#include <QVariant>

// How field values read as text and how typed text becomes a field value, in the user's locale.
// Dates show the locale's short date with a four-digit year, times as HH:mm:ss; a date-time at
// midnight shows its date alone. Typed date-times are wall-clock times in Qt::UTC, as stored ones are.

QString fieldDisplayText(const QVariant &value);

// Empty text is null for every kind, so clearing a control clears the column. Text that does not fit
// the kind raises EDatabaseError ("'abc' is not a valid integer value") naming the text.
QVariant fieldValueFromText(const QString &text, ColumnKind kind, const QString &fieldName);

// A value given for a field in the field's own type: text is read as fieldValueFromText does,
// other values pass unchanged.
QVariant fieldValueFor(const QVariant &value, ColumnKind kind, const QString &fieldName);
