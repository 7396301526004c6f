#include "searchcriteria.h"

#include "store/errors.h"
#include "store/fieldcatalogue.h"
#include "store/fieldtext.h"
#include "store/schema.h"

namespace {

const QLatin1String likeOperator("Like");
const QLatin1String notLikeOperator("Not Like");

QString pendingValueOf(const QString &op, const QString &text)
{
    if (op == likeOperator || op == notLikeOperator)
        return QLatin1Char('*') + text + QLatin1Char('*');
    return text;
}

} // namespace

QString searchOperator(const QString &comparisonText)
{
    if (comparisonText == QLatin1String("Equals"))
        return QStringLiteral("=");
    if (comparisonText == QLatin1String("Greater Than"))
        return QStringLiteral(">");
    if (comparisonText == QLatin1String("Less Than"))
        return QStringLiteral("<");
    return comparisonText;
}

QString searchParameterName(int row)
{
    return QStringLiteral("searchText%1").arg(row + 1);
}

SearchStatement buildSearchStatement(const SearchCriteria &criteria)
{
    SearchStatement result;
    const auto &rows = criteria.rows;
    const bool active[4] = {rows[0].isActive(), rows[1].isActive(), rows[2].isActive(), rows[3].isActive()};

    const QString table = FieldCatalogue::tableName(criteria.tableType);
    if (table.isEmpty()) {
        result.error = QStringLiteral("Choose \"Illustrations\" or \"Sermons\" as the search type.");
        return result;
    }

    QString columns[4];
    for (int n = 0; n < 4; ++n) {
        if (!active[n])
            continue;
        columns[n] = FieldCatalogue::columnOf(rows[n].fieldText);
        if (columns[n].contains(QLatin1Char(']'))) {
            result.error = QStringLiteral("The search field \"%1\" of criterion %2 cannot be searched: "
                                          "a field name may not contain \"]\".")
                               .arg(rows[n].fieldText)
                               .arg(n + 1);
            return result;
        }
    }

    auto condition = [&](int n) {
        const QString op = searchOperator(rows[n].comparisonText);
        result.pendingValues[n] = pendingValueOf(op, rows[n].searchText);
        if (bindsAsInteger(rows[n])) {
            result.binds[n] = PendingValue::Bind::Integer;
        } else if (const std::optional<QDate> date
            = searchDateValue(criteria.tableType, rows[n], result.pendingValues[n])) {
            result.binds[n] = PendingValue::Bind::Date;
            result.dates[n] = *date;
        }
        return QLatin1Char('[') + columns[n] + QLatin1String("] ") + op + QLatin1String(" :") + searchParameterName(n);
    };

    // The blanks are deliberate: they are the statements saved searches and users have always seen.
    QString s = QStringLiteral("SELECT * FROM [%1]").arg(table);
    if (active[0] || active[1] || active[2] || active[3])
        s += QLatin1String(" WHERE ");
    if (active[0]) {
        if (active[1])
            s += QLatin1Char('(');
        s += condition(0);
    }
    if (active[1]) {
        if (active[0])
            s += QLatin1Char(' ') + criteria.connectors[0];
        s += QLatin1Char(' ') + condition(1);
        if (active[0])
            s += QLatin1Char(')');
    }
    if (active[2]) {
        if (active[0] || active[1])
            s += QLatin1Char(' ') + criteria.connectors[1];
        if (active[3])
            s += QLatin1Char('(');
        s += QLatin1Char(' ') + condition(2);
    }
    if (active[3]) {
        if (active[0] || active[1] || active[2])
            s += QLatin1Char(' ') + criteria.connectors[2];
        s += QLatin1Char(' ') + condition(3);
        if (active[2])
            s += QLatin1Char(')');
    }
    result.statement = s;
    return result;
}

bool bindsAsInteger(const SearchCriterion &row)
{
    return row.comparisonPosition >= 2 && FieldCatalogue::isNumeric(row.fieldText);
}

std::optional<QDate> searchDateValue(RecordKind tableType, const SearchCriterion &row, const QString &value)
{
    if (row.comparisonPosition < 2)
        return std::nullopt;
    const ColumnDef *column = Schema::recordTable(tableType).column(FieldCatalogue::columnOf(row.fieldText));
    if (!column || (column->kind != ColumnKind::Date && column->kind != ColumnKind::DateTime))
        return std::nullopt;
    try {
        return fieldValueFromText(value, ColumnKind::Date, column->name).toDate();
    } catch (const EDatabaseError &) {
        return std::nullopt;
    }
}

int searchIntegerValue(const QString &value)
{
    bool ok = false;
    const int number = value.trimmed().toInt(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(value));
    return number;
}
