#pragma once

#include "store/recordkind.h"

#include <QDate>
#include <QString>

#include <array>
#include <optional>
#include <stdexcept>

// A value bound to ":searchText<row>" by the next search, and how it is bound.
struct PendingValue
{
    enum class Bind
    {
        Text,
        Integer,
        Date
    };
    QString text;
    Bind bind = Bind::Text;
    QDate date; // the value as a date, for Bind::Date
};

// One criterion row of the search page: the texts that stand in its lists and its text box.
struct SearchCriterion
{
    QString fieldText; // Search By list
    QString comparisonText; // search type list
    QString searchText; // text box, used as typed
    int comparisonPosition = 0; // position chosen in the search type list, -1 when the text is typed

    bool isActive() const { return !searchText.isEmpty(); }
};

struct SearchCriteria
{
    RecordKind tableType = RecordKind::Illustrations;
    std::array<SearchCriterion, 4> rows;
    // Connector n joins row n + 2 to the rows before it ("And" or "Or", or what was typed).
    std::array<QString, 3> connectors;
};

struct SearchStatement
{
    QString statement;
    // One value per row, empty for inactive rows; bound to :searchText1 .. :searchText4.
    std::array<QString, 4> pendingValues;
    // How each value is bound (bindsAsInteger, searchDateValue), and its date when it is bound as one.
    std::array<PendingValue::Bind, 4> binds {};
    std::array<QDate, 4> dates;

    PendingValue pendingValue(int row) const { return {pendingValues[row], binds[row], dates[row]}; }
    // Set when the criteria are refused; statement and values are then empty.
    QString error;
};

// The SQL operator of a search type text: "Equals" "=", "Greater Than" ">", "Less Than" "<",
// any other text unchanged.
QString searchOperator(const QString &comparisonText);

// Builds the statement of a search with named parameters and the values to bind to them.
// A field name holding "]" would end the bracketed name early, so it is refused.
SearchStatement buildSearchStatement(const SearchCriteria &criteria);

// Parameter name of a row, counted from 0: "searchText1" .. "searchText4".
QString searchParameterName(int row);

// How ExecuteSearch binds the pending value of a row: as an integer for "Equals", "Greater Than" and
// "Less Than" (position 2 or more) on a numeric field, as text otherwise.
bool bindsAsInteger(const SearchCriterion &row);

// The date of a pending value, when a comparison ("Equals", "Greater Than", "Less Than", position 2 or more)
// on a date column of the table type (a column name typed into the Search By list) has a text that reads as a
// date in the user's short date format; then the row compares dates. Otherwise none: the row compares text.
std::optional<QDate> searchDateValue(RecordKind tableType, const SearchCriterion &row, const QString &value);

// A text that does not convert to the type asked for ("'abc' is not a valid integer value").
class EConvertError : public std::runtime_error
{
public:
    explicit EConvertError(const QString &message)
        : std::runtime_error(message.toStdString())
    { }
    QString message() const { return QString::fromUtf8(what()); }
};

// The integer of a pending value; throws EConvertError for a text that is not a 32-bit integer.
int searchIntegerValue(const QString &value);
