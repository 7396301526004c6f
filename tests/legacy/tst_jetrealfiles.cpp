#include "legacy/jetcopy.h"
#include "legacy/jetfile.h"

#include "store/engine.h"
#include "store/schema.h"
#include "support/fixturepaths.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

// Real Access files written by other programs, copied into a native file and compared value by value
// with what mdbtools' own export reads from them.

namespace {

QString realFixture(const QString &name)
{
    return QStringLiteral(NUV_FIXTURES_DIR "/real/") + name;
}

const QString kNull = QStringLiteral("\x01NULL\x01");
const QChar kColumnSeparator(0x1f);
const QChar kRowSeparator(0x1e);

// Every row of `table` as mdb-export gives it: no quoting, NULL as kNull, dates in the stored form,
// binary data in hex.
QList<QStringList> exportedRows(const QString &exporter, const QString &path, const QString &table)
{
    QProcess process;
    process.start(exporter,
        {QStringLiteral("-H"), QStringLiteral("-Q"), QStringLiteral("-d"), QString(kColumnSeparator),
            QStringLiteral("-R"), QString(kRowSeparator), QStringLiteral("-0"), kNull, QStringLiteral("-b"),
            QStringLiteral("hex"), QStringLiteral("-D"), QStringLiteral("%Y-%m-%d %H:%M:%S"), QStringLiteral("-T"),
            QStringLiteral("%Y-%m-%d %H:%M:%S"), path, table});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    QString text = QString::fromUtf8(process.readAllStandardOutput());
    if (text.endsWith(kRowSeparator))
        text.chop(1);
    QList<QStringList> rows;
    if (text.isEmpty())
        return rows;
    for (const QString &row : text.split(kRowSeparator))
        rows.append(row.split(kColumnSeparator));
    return rows;
}

// Whether a stored value is the one that mdb-export printed for a Jet column of that type.
bool sameValue(JetColumnType type, const QVariant &stored, const QString &exported)
{
    if (exported == kNull)
        return stored.isNull();
    switch (type) {
    case JetColumnType::Boolean:
        // mdb-export prints Yes as 1; Jet and the program keep it as -1.
        return stored.toLongLong() == (exported == QLatin1String("1") ? -1 : 0);
    case JetColumnType::Byte:
    case JetColumnType::Integer:
    case JetColumnType::LongInteger:
        return !stored.isNull() && stored.toLongLong() == exported.toLongLong();
    case JetColumnType::Currency:
    case JetColumnType::Single:
    case JetColumnType::Double:
    case JetColumnType::Decimal: {
        // mdb-export rounds a single to its printed digits.
        const double expected = exported.toDouble();
        return !stored.isNull() && std::fabs(stored.toDouble() - expected) <= 1e-6 * qMax(1.0, std::fabs(expected));
    }
    case JetColumnType::Binary:
    case JetColumnType::OleObject:
    case JetColumnType::Unsupported:
        return stored.toByteArray().toHex().toUpper() == exported.toLatin1().toUpper();
    case JetColumnType::DateTime:
    case JetColumnType::Text:
    case JetColumnType::Memo:
    case JetColumnType::ReplicationId:
        break;
    }
    return stored.toString() == exported;
}

} // namespace

class TestJetRealFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyValueIsTheOneMdbExportReads_data();
    void everyValueIsTheOneMdbExportReads();
};

void TestJetRealFiles::everyValueIsTheOneMdbExportReads_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<qint64>("rows");
    // Columns deleted after its rows were stored: each row keeps more columns than the table has.
    QTest::newRow("design changed after the rows were stored") << QStringLiteral("delColTestV2000.mdb") << qint64(2);
    // Nine tables with memos, pictures, currency, single, dates and Yes/No.
    QTest::newRow("sample database of every common type") << QStringLiteral("Northwind.mdb") << qint64(3204);
}

void TestJetRealFiles::everyValueIsTheOneMdbExportReads()
{
    QFETCH(QString, fixture);
    QFETCH(qint64, rows);
    const QString path = realFixture(fixture);
    if (!QFile::exists(path))
        QSKIP("The real-file fixtures are not beside the repository (NUV_FIXTURES_DIR).");

    JetFile file(path);
    std::vector<JetTablePlan> plans;
    for (const JetTable &table : file.tables())
        plans.push_back(planAsItStands(table));
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("copy.mdb"));
    Schema::buildDatabaseFile(copy, [&](sqlite3 *db) { copyJetTables(file, db, plans); });

    EngineDatabase db;
    db.open(copy, false, true);
    qint64 copied = 0;
    for (const JetTable &table : file.tables()) {
        EngineStatement count = db.prepare(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table.name));
        QVERIFY(count.step());
        copied += count.int64(0);
    }
    QCOMPARE(copied, rows);

    const QString exporter = QStandardPaths::findExecutable(QStringLiteral("mdb-export"));
    if (exporter.isEmpty())
        QSKIP("mdb-export (mdbtools) is not installed; only the row counts were checked.");
    for (const JetTable &table : file.tables()) {
        const QList<QStringList> expected = exportedRows(exporter, path, table.name);
        QCOMPARE(qint64(expected.size()), table.rowCount);
        EngineStatement select = db.prepare(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table.name));
        QCOMPARE(select.columnCount(), table.columns.size());
        for (qsizetype r = 0; r < expected.size(); ++r) {
            QVERIFY(select.step());
            QCOMPARE(expected.at(r).size(), table.columns.size());
            for (int c = 0; c < table.columns.size(); ++c) {
                const QVariant stored = select.value(c);
                QVERIFY2(sameValue(table.columns.at(c).type, stored, expected.at(r).at(c)),
                    qPrintable(
                        QStringLiteral("%1, row %2, column %3: stored '%4', mdb-export '%5'")
                            .arg(table.name)
                            .arg(r + 1)
                            .arg(table.columns.at(c).name, stored.toString().left(80), expected.at(r).at(c).left(80))));
            }
        }
        QVERIFY(!select.step());
    }
}

QTEST_GUILESS_MAIN(TestJetRealFiles)
#include "tst_jetrealfiles.moc"
