#include "jetcopy.h"

#include "store/engine.h"
#include "store/errors.h"

#include <QStringList>

#include <sqlite3.h>

namespace {

QString quoted(const QString &identifier)
{
    QString result = identifier;
    result.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + result + QLatin1Char('"');
}

// A value read from Jet in the form the target column stores.
QVariant storedValue(const QVariant &value, ColumnKind kind)
{
    if (value.isNull())
        return value;
    switch (kind) {
    case ColumnKind::Date: {
        // A date column keeps its date form, but a time of day that Jet held is not thrown away.
        const QString text = value.toString();
        return text.endsWith(QLatin1String(" 00:00:00")) ? QVariant(text.left(10)) : value;
    }
    case ColumnKind::Integer:
    case ColumnKind::SmallInteger:
    case ColumnKind::AutoNumber:
        if (value.typeId() == QMetaType::Double) {
            const double d = value.toDouble();
            if (d == double(qint64(d)))
                return qint64(d);
        }
        return value;
    case ColumnKind::Text:
    case ColumnKind::Memo:
        if (value.typeId() == QMetaType::QByteArray)
            return QString::fromLatin1(value.toByteArray().toHex());
        return value;
    case ColumnKind::DateTime:
    case ColumnKind::Real:
    case ColumnKind::Blob:
        return value;
    }
    return value;
}

void appendUnknownColumns(JetTablePlan &plan, const JetTable &source)
{
    for (int i = 0; i < source.columns.size(); ++i) {
        if (plan.target.indexOf(source.columns.at(i).name) >= 0)
            continue;
        ColumnDef column = nativeColumnFor(source.columns.at(i));
        // The program's table has its key already.
        if (column.kind == ColumnKind::AutoNumber)
            column.kind = ColumnKind::Integer;
        plan.target.columns.append(column);
        plan.sourceColumns.push_back(i);
    }
}

} // namespace

ColumnDef nativeColumnFor(const JetColumn &column)
{
    switch (column.type) {
    case JetColumnType::Boolean:
    case JetColumnType::Byte:
        return {column.name, ColumnKind::Integer};
    case JetColumnType::Integer:
        return {column.name, ColumnKind::SmallInteger};
    case JetColumnType::LongInteger:
        return {column.name, column.autoNumber ? ColumnKind::AutoNumber : ColumnKind::Integer};
    case JetColumnType::Currency:
    case JetColumnType::Single:
    case JetColumnType::Double:
    case JetColumnType::Decimal:
        return {column.name, ColumnKind::Real};
    case JetColumnType::DateTime:
        return {column.name, ColumnKind::DateTime};
    case JetColumnType::Text:
        return {column.name, ColumnKind::Text, column.size};
    case JetColumnType::ReplicationId:
        return {column.name, ColumnKind::Text, 38};
    case JetColumnType::Memo:
        return {column.name, ColumnKind::Memo};
    case JetColumnType::Binary:
    case JetColumnType::OleObject:
    case JetColumnType::Unsupported:
        break;
    }
    return {column.name, ColumnKind::Blob};
}

JetTablePlan planAsSchemaTable(const JetTable &source, const TableDef &schema)
{
    JetTablePlan plan {&source, schema, {}};
    plan.target.indexed = schema.indexed;
    for (const ColumnDef &column : schema.columns) {
        int found = -1;
        for (int i = 0; i < source.columns.size() && found < 0; ++i) {
            if (source.columns.at(i).name.compare(column.name, Qt::CaseInsensitive) == 0)
                found = i;
        }
        plan.sourceColumns.push_back(found);
    }
    appendUnknownColumns(plan, source);
    return plan;
}

JetTablePlan planAsItStands(const JetTable &source, const TableDef *like)
{
    JetTablePlan plan {&source, TableDef {source.name, {}, {}}, {}};
    bool keyTaken = false;
    for (int i = 0; i < source.columns.size(); ++i) {
        const JetColumn &jet = source.columns.at(i);
        ColumnDef column = nativeColumnFor(jet);
        if (const ColumnDef *known = like ? like->column(jet.name) : nullptr) {
            column = *known;
            column.name = jet.name;
            if (column.kind == ColumnKind::AutoNumber && !jet.autoNumber)
                column.kind = ColumnKind::Integer;
        }
        // SQLite has one key column per table; a second Jet counter keeps its values as a plain number.
        if (column.kind == ColumnKind::AutoNumber) {
            if (keyTaken)
                column.kind = ColumnKind::Integer;
            keyTaken = true;
        }
        plan.target.columns.append(column);
        plan.sourceColumns.push_back(i);
    }
    if (like) {
        for (const QString &indexed : like->indexed) {
            if (plan.target.indexOf(indexed) >= 0)
                plan.target.indexed.append(plan.target.column(indexed)->name);
        }
    }
    return plan;
}

void copyJetTables(JetFile &file, sqlite3 *db, const std::vector<JetTablePlan> &plans, const JetCopyProgress &progress)
{
    qint64 total = 0;
    for (const JetTablePlan &plan : plans)
        total += plan.source ? plan.source->rowCount : 0;
    qint64 done = 0;
    const auto report = [&] {
        if (progress && !progress(done, total))
            throw JetCopyCancelled {};
    };

    // The file is new and private until it is renamed into place, so it needs no journal of its own.
    Schema::executeSql(db, QStringLiteral("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN"));
    report();
    for (const JetTablePlan &plan : plans) {
        Schema::createTable(db, plan.target);
        if (!plan.source)
            continue;
        QStringList names;
        QStringList marks;
        std::vector<std::pair<int, ColumnKind>> columns;
        for (int i = 0; i < plan.target.columns.size(); ++i) {
            const int sourceColumn = plan.sourceColumns.at(std::size_t(i));
            if (sourceColumn < 0)
                continue;
            names.append(quoted(plan.target.columns.at(i).name));
            marks.append(QStringLiteral("?"));
            columns.emplace_back(sourceColumn, plan.target.columns.at(i).kind);
        }
        const QString table = quoted(plan.target.name);
        EngineStatement insert(db,
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));

        JetRowReader rows(file, *plan.source);
        while (rows.next()) {
            for (std::size_t c = 0; c < columns.size(); ++c)
                insert.bind(int(c) + 1, storedValue(rows.values()[std::size_t(columns[c].first)], columns[c].second));
            insert.step();
            insert.reset();
            if (++done % 256 == 0)
                report();
        }

        EngineStatement count(db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(table));
        const qint64 written = count.step() ? count.int64(0) : -1;
        if (rows.rowsRead() != plan.source->rowCount || written != plan.source->rowCount) {
            throw EDatabaseError(file.errorText(QStringLiteral("table '%1' holds %2 rows, but %3 could be read and "
                                                               "%4 written")
                                                    .arg(plan.source->name)
                                                    .arg(plan.source->rowCount)
                                                    .arg(rows.rowsRead())
                                                    .arg(written)));
        }
        report();
    }
    Schema::executeSql(db, QStringLiteral("COMMIT"));
}
