#pragma once

#include "store/schema.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

class QTemporaryDir;

// Small real database files for tests, made from the shared schema:
//
//     TestCollection c;
//     c.addIllustration({{"Title", "A cat"}, {"Illustration", "..."}});
//     const QString path = c.write(dir);
//
// Values: a null QVariant is NULL, QDateTime and QDate are written in their stored ISO form, numbers as
// numbers, anything else as text. Column names are the schema's; a wrong name fails at write().
class TestDatabase
{
public:
    explicit TestDatabase(unsigned tableSets);

    // A further table with the columns of `like`, under `name` (the definition's own name when empty).
    TestDatabase &addTable(const TableDef &like, const QString &name = QString());
    TestDatabase &addRow(const QString &table, const QVariantMap &values);
    bool hasTable(const QString &name) const;

    // Writes the file, which must not exist yet, and returns its path. Throws EDatabaseError on failure.
    QString writeFile(const QString &path) const;
    QString write(const QTemporaryDir &dir, const QString &fileName) const;

protected:
    // The further tables, each with its name.
    const QList<QPair<TableDef, QString>> &furtherTables() const { return m_tables; }

private:
    unsigned m_tableSets;
    QList<QPair<TableDef, QString>> m_tables;
    QList<QPair<QString, QVariantMap>> m_rows;
};

// A collection: Illustrations, Sermons and tblIllTopics.
class TestCollection : public TestDatabase
{
public:
    TestCollection();
    TestCollection &addIllustration(const QVariantMap &values);
    // `Type` is required; it is 1 unless given.
    TestCollection &addSermon(const QVariantMap &values);
    TestCollection &addTopic(const QString &name);
    // The file's path; when the suite runs on the server, the address of a server database holding the same rows.
    QString write(const QTemporaryDir &dir, const QString &fileName = QStringLiteral("vessa.mdb")) const;
};

// A supplement: tblCommand and the source tables its rows name.
class TestSupplement : public TestDatabase
{
public:
    TestSupplement();
    TestSupplement &addCommand(
        const QString &command, const QString &srcName, const QString &destName, const QString &comments = QString());
    // A row of source table `srcName`, which is made like the record table of `tableType` when new.
    TestSupplement &addSourceRow(const QString &srcName, RecordKind kind, const QVariantMap &values);
    QString write(const QTemporaryDir &dir, const QString &fileName = QStringLiteral("supplement.mdb")) const;
};

// Rows of one SQLite query on a database file, read straight through SQLite: a check that does not
// depend on the engine under test. Integers come back as qint64, text as QString, NULL as QVariant(). On a
// server address the query is read as Jet SQL through a connection of its own.
QList<QVariantList> queryFile(const QString &path, const QString &sql);
