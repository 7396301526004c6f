#pragma once

#include "dbui/tdatasource.h"
#include "store/tdaotable.h"
#include "support/testcollection.h"

#include <QTemporaryDir>

// A small collection, its connection, TableIllustrations on it and a data source, for the dbui tests.
// Illustrations 1..5 with titles Cherry, apple, Banana, date, Elder.
struct DbuiFixture
{
    DbuiFixture()
    {
        const QStringList titles {"Cherry", "apple", "Banana", "date", "Elder"};
        TestCollection collection;
        for (int i = 0; i < titles.size(); ++i) {
            collection.addIllustration({{"Title", titles.at(i)}, {"Author", QStringLiteral("Author %1").arg(i + 1)},
                {"Topics", QStringLiteral("Topic %1").arg(i + 1)}, {"Rating", i},
                {"Illustration", QStringLiteral("Body %1\nsecond line").arg(i + 1)}});
        }
        path = collection.write(dir);
        db.F_Set_Database(path);
        db.Open();
        table.setObjectName(QStringLiteral("TableIllustrations"));
        table.setDatabase(&db);
        table.F_Set_TableName(QStringLiteral("Illustrations"));
        source.setDataSet(&table);
    }

    QString valueInFile(const QString &sql) const { return queryFile(path, sql).value(0).value(0).toString(); }

    QTemporaryDir dir;
    QString path;
    TDaoDatabase db;
    TDaoTable table;
    TDataSource source;
};
