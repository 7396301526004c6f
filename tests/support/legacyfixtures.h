#pragma once

#include "store/engine.h"
#include "store/schema.h"
#include "support/fixturepaths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>
#include <QTest>

// The Access fixtures and the exact contents that their EXPECTED.md lists, read from that file so that
// every value given there is checked.

inline QString legacyFixture(const QString &name)
{
    return QStringLiteral(NUV_FIXTURES_DIR "/legacy/") + name;
}

inline bool legacyFixturesPresent()
{
    return QFile::exists(legacyFixture(QStringLiteral("EXPECTED.md")));
}

struct ExpectedTable
{
    QStringList columns;
    // Chosen or all rows; an all-rows list also fixes their order.
    QList<QJsonObject> rows;
    bool allRows = false;
};

// file name -> table name -> what EXPECTED.md says of it.
inline QMap<QString, QMap<QString, ExpectedTable>> expectedContents()
{
    QFile file(legacyFixture(QStringLiteral("EXPECTED.md")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(file.readAll());
    QMap<QString, QMap<QString, ExpectedTable>> result;
    QString currentFile;
    QString currentTable;
    const QRegularExpression fileHeading(QStringLiteral("^## (\\S+\\.mdb)$"));
    const QRegularExpression tableHeading(QStringLiteral("^### (\\S+) \\("));
    const QRegularExpression backticked(QStringLiteral("`([^`]+)`"));
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        if (const auto m = fileHeading.match(line); m.hasMatch()) {
            currentFile = m.captured(1);
            currentTable.clear();
        } else if (line.startsWith(QLatin1String("## "))) {
            currentFile.clear();
        } else if (const auto t = tableHeading.match(line); t.hasMatch() && !currentFile.isEmpty()) {
            currentTable = t.captured(1);
        } else if (line.startsWith(QLatin1String("Columns in order:")) && !currentTable.isEmpty()) {
            ExpectedTable &table = result[currentFile][currentTable];
            for (const QString &part : line.split(QLatin1Char(';'))) {
                if (const auto c = backticked.match(part); c.hasMatch())
                    table.columns.append(c.captured(1));
            }
        } else if (line == QLatin1String("```json") && !currentTable.isEmpty()) {
            QStringList block;
            while (++i < lines.size() && lines.at(i) != QLatin1String("```"))
                block.append(lines.at(i));
            ExpectedTable &table = result[currentFile][currentTable];
            const QJsonDocument doc = QJsonDocument::fromJson(block.join(QLatin1Char('\n')).toUtf8());
            if (doc.isObject()) {
                table.rows.append(doc.object());
            } else {
                table.allRows = true;
                for (const QJsonValue &row : doc.array()) {
                    QJsonObject object;
                    const QJsonArray values = row.toArray();
                    for (int c = 0; c < values.size() && c < table.columns.size(); ++c)
                        object.insert(table.columns.at(c), values.at(c));
                    table.rows.append(object);
                }
            }
        }
    }
    return result;
}

// Compares one stored row with what EXPECTED.md gives, column by column. A long memo is given by its
// length, its SHA-256 and its first and last characters.
inline void compareRow(EngineDatabase &db, const QString &table, const QString &keyColumn, const QJsonObject &expected,
    const QString &rowName)
{
    const QJsonValue key = expected.value(keyColumn);
    QVERIFY2(!key.isUndefined(), qPrintable(rowName + QStringLiteral(": no key")));
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        EngineStatement select
            = db.prepare(QStringLiteral("SELECT \"%1\" FROM \"%2\" WHERE \"%3\" = ?").arg(it.key(), table, keyColumn));
        select.bind(1, key.toVariant());
        QVERIFY2(select.step(), qPrintable(rowName + QStringLiteral(": row missing")));
        const QString where = QStringLiteral("%1, column %2").arg(rowName, it.key());
        const QJsonValue value = it.value();
        if (value.isNull()) {
            QVERIFY2(select.isNull(0), qPrintable(where + QStringLiteral(" is not NULL: ") + select.text(0)));
        } else if (value.isDouble()) {
            QVERIFY2(!select.isNull(0), qPrintable(where + QStringLiteral(" is NULL")));
            QCOMPARE(select.int64(0), qint64(value.toDouble()));
        } else if (value.isObject()) {
            const QJsonObject memo = value.toObject();
            const QString stored = select.text(0);
            QCOMPARE(stored.size(), qsizetype(memo.value(QStringLiteral("length")).toInt()));
            QCOMPARE(QString::fromLatin1(QCryptographicHash::hash(stored.toUtf8(), QCryptographicHash::Sha256).toHex()),
                memo.value(QStringLiteral("sha256_utf8")).toString());
            QVERIFY(stored.startsWith(memo.value(QStringLiteral("starts_with")).toString()));
            QVERIFY(stored.endsWith(memo.value(QStringLiteral("ends_with")).toString()));
        } else {
            QCOMPARE(select.text(0), value.toString());
        }
    }
}

inline QByteArray fileSha256(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// Compares a table's rows, in stored order, with all the rows that EXPECTED.md lists.
inline void compareAllRows(EngineDatabase &db, const QString &table, const ExpectedTable &expected)
{
    QStringList quoted;
    for (const QString &c : expected.columns)
        quoted.append(QLatin1Char('"') + c + QLatin1Char('"'));
    EngineStatement select
        = db.prepare(QStringLiteral("SELECT %1 FROM \"%2\" ORDER BY rowid").arg(quoted.join(QLatin1Char(',')), table));
    for (const QJsonObject &row : expected.rows) {
        QVERIFY2(select.step(), qPrintable(table + QStringLiteral(": too few rows")));
        for (int c = 0; c < expected.columns.size(); ++c)
            QCOMPARE(select.value(c), row.value(expected.columns.at(c)).toVariant());
    }
    QVERIFY2(!select.step(), qPrintable(table + QStringLiteral(": too many rows")));
}
