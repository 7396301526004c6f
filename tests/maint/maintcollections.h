#pragma once

#include "support/testcollection.h"

#include <QDateTime>
#include <QDir>
#include <QStringList>

// Three illustrations and two sermons with plain and rich bodies, dates and nulls, and three topics.
inline TestCollection smallCollection()
{
    TestCollection c;
    c.addIllustration({{QStringLiteral("Title"), QStringLiteral("Cat")},
        {QStringLiteral("Topics"), QStringLiteral("Pets")},
        {QStringLiteral("Illustration"), QStringLiteral("A cat sat on the mat.")}, {QStringLiteral("MorvaneID"), 11},
        {QStringLiteral("Entered"), QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6))}});
    c.addIllustration({{QStringLiteral("Title"), QStringLiteral("Dog")},
        {QStringLiteral("Illustration"), QStringLiteral("{\\rtf1\\ansi {\\b Bold} dog\\par}")},
        {QStringLiteral("MorvaneID"), 12}, {QStringLiteral("Author"), QVariant()}});
    c.addIllustration({{QStringLiteral("Title"), QStringLiteral("Eel")},
        {QStringLiteral("Illustration"), QStringLiteral("Slippery \u00e9l\u00e8ve")}, {QStringLiteral("MorvaneID"), 13},
        {QStringLiteral("Rating"), 4}});
    c.addSermon(
        {{QStringLiteral("Title"), QStringLiteral("Grace")}, {QStringLiteral("Sermon"), QStringLiteral("By grace.")},
            {QStringLiteral("DatePreached"), QDate(1999, 12, 31)}});
    c.addSermon(
        {{QStringLiteral("Title"), QStringLiteral("Hope")}, {QStringLiteral("Sermon"), QStringLiteral("In hope.")}});
    c.addTopic(QStringLiteral("Pets"));
    c.addTopic(QStringLiteral("Water"));
    c.addTopic(QStringLiteral("Work"));
    return c;
}

inline qint64 countRows(const QString &file, const QString &table)
{
    return queryFile(file, QStringLiteral("SELECT count(*) FROM [%1]").arg(table)).value(0).value(0).toLongLong();
}

// Files in a folder besides the ones named, e.g. temporary files left behind.
inline QStringList strayFiles(const QString &folder, const QStringList &expected)
{
    QStringList stray = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString &name : expected)
        stray.removeAll(name);
    return stray;
}
