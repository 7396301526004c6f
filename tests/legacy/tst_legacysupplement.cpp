#include "legacy/legacysupplement.h"
#include "support/legacyfixtures.h"

#include "store/engine.h"
#include "store/errors.h"
#include "support/testcollection.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <utility>

#include <sys/wait.h>
#include <unistd.h>

class TestLegacySupplement : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void nativeSupplementIsOpenedItself();
    void jetSupplementIsReadIntoATemporaryFile();
    void ownerRemovesTheCopyWhenItGoes();
    void badSupplementLeavesNoCopy_data();
    void badSupplementLeavesNoCopy();
    void copiesOfEndedImportsAreRemovedAndNoOtherFile();

private:
    QStringList temporaryFiles() const
    {
        return QDir(m_temp->path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }

    std::unique_ptr<QTemporaryDir> m_temp;
};

void TestLegacySupplement::initTestCase()
{
    if (!legacyFixturesPresent())
        QSKIP("The Access fixtures are not beside the repository (NUV_FIXTURES_DIR).");
    // A temporary folder of this test alone, so that a copy left behind shows.
    m_temp = std::make_unique<QTemporaryDir>();
    qputenv("TMPDIR", QFile::encodeName(m_temp->path()));
    QCOMPARE(QDir::tempPath(), m_temp->path());
}

void TestLegacySupplement::nativeSupplementIsOpenedItself()
{
    QTemporaryDir dir;
    TestSupplement supplement;
    supplement.addCommand(QStringLiteral("AddRecords"), QStringLiteral("NewIll"), QStringLiteral("Illustrations"));
    const QString path = supplement.write(dir, QStringLiteral("supplement.mdb"));
    const TemporarySupplement owner = prepareSupplement(path);
    QVERIFY(owner.isEmpty());
    QCOMPARE(supplementFileToOpen(path, owner), path);
    QVERIFY(temporaryFiles().isEmpty());
}

void TestLegacySupplement::jetSupplementIsReadIntoATemporaryFile()
{
    const QString path = legacyFixture(QStringLiteral("legacy-supplement.mdb"));
    const QByteArray before = fileSha256(path);
    const TemporarySupplement owner = prepareSupplement(path);
    QVERIFY(!owner.isEmpty());
    QCOMPARE(supplementFileToOpen(path, owner), owner.path());
    QCOMPARE(QFileInfo(owner.path()).absolutePath(), m_temp->path());
    QCOMPARE(temporaryFiles(), QStringList {QFileInfo(owner.path()).fileName()});
    QCOMPARE(fileSha256(path), before);

    EngineDatabase db;
    db.open(owner.path(), false, true);
    QStringList tables = db.tableNames();
    tables.sort();
    QCOMPARE(tables,
        (QStringList {QStringLiteral("ChangedIll"), QStringLiteral("NewIll"), QStringLiteral("NewSerm"),
            QStringLiteral("OldIll"), QStringLiteral("tblCommand")}));
    const auto expected = expectedContents().value(QStringLiteral("legacy-supplement.mdb"));
    QCOMPARE(expected.size(), 5);
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        QCOMPARE(db.columnNames(it.key()), it->columns);
        if (it->allRows) {
            compareAllRows(db, it.key(), *it);
            continue;
        }
        const QString key
            = it.key() == QLatin1String("NewSerm") ? QStringLiteral("SermonID") : QStringLiteral("MorvaneID");
        for (const QJsonObject &row : it->rows)
            compareRow(db, it.key(), key, row, QStringLiteral("%1 %2").arg(it.key()).arg(row.value(key).toInt()));
        EngineStatement count = db.prepare(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(it.key()));
        QVERIFY(count.step());
        QCOMPARE(count.int64(0), it->rows.size());
    }
    // The source tables take the destination's column kinds: a sermon's dates stay dates.
    EngineStatement types = db.prepare(QStringLiteral("SELECT type FROM pragma_table_info('NewSerm') WHERE name IN "
                                                      "('DatePreached', 'Sermon', 'Type') ORDER BY cid"));
    QStringList declared;
    while (types.step())
        declared.append(types.text(0));
    QCOMPARE(declared, (QStringList {QStringLiteral("INTEGER"), QStringLiteral("DATE"), QStringLiteral("LONGTEXT")}));
}

void TestLegacySupplement::ownerRemovesTheCopyWhenItGoes()
{
    const QString path = legacyFixture(QStringLiteral("legacy-supplement.mdb"));
    QString copy;
    {
        TemporarySupplement owner = prepareSupplement(path);
        copy = owner.path();
        TemporarySupplement moved = std::move(owner);
        QVERIFY(owner.isEmpty());
        QCOMPARE(moved.path(), copy);
        QVERIFY(QFile::exists(copy));
    }
    QVERIFY(!QFile::exists(copy));

    TemporarySupplement owner = prepareSupplement(path);
    copy = owner.path();
    owner = TemporarySupplement();
    QVERIFY(!QFile::exists(copy));
    QVERIFY(temporaryFiles().isEmpty());
}

void TestLegacySupplement::badSupplementLeavesNoCopy_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<int>("keep");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a collection, not a supplement")
        << QStringLiteral("legacy-collection.mdb") << 0 << QStringLiteral("holds no tblCommand table");
    QTest::newRow("truncated") << QStringLiteral("legacy-supplement.mdb") << 50000 << QStringLiteral("incomplete");
    QTest::newRow("truncated at a page boundary")
        << QStringLiteral("legacy-supplement.mdb") << 4096 * 20 << QStringLiteral("cannot be read");
}

void TestLegacySupplement::badSupplementLeavesNoCopy()
{
    QFETCH(QString, fixture);
    QFETCH(int, keep);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QFile source(legacyFixture(fixture));
    QVERIFY(source.open(QIODevice::ReadOnly));
    QByteArray bytes = source.readAll();
    if (keep > 0)
        bytes.truncate(keep);
    QFile file(dir.filePath(QStringLiteral("supplement.mdb")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();

    QString message;
    try {
        prepareSupplement(file.fileName());
    } catch (const EDatabaseError &error) {
        message = error.message();
    }
    QVERIFY2(message.contains(reason), qPrintable(message));
    QVERIFY(message.contains(QDir::toNativeSeparators(file.fileName())));
    QVERIFY(temporaryFiles().isEmpty());
}

void TestLegacySupplement::copiesOfEndedImportsAreRemovedAndNoOtherFile()
{
    const pid_t ended = ::fork();
    if (ended == 0)
        ::_exit(0);
    ::waitpid(ended, nullptr, 0);
    const QString stale = QStringLiteral("nuv-supplement-%1-0a1b2c3d.mdb").arg(ended);
    const QString running = QStringLiteral("nuv-supplement-1-0a1b2c3d.mdb");
    const QString notOurs = QStringLiteral("nuv-supplement-%1-0a1b2c3e.mdb").arg(ended);
    for (const auto &[name, content] : {std::pair {stale, QByteArray("SQLite format 3\0", 16)},
             std::pair {running, QByteArray("SQLite format 3\0", 16)},
             std::pair {notOurs, QByteArray("the user's own file")}}) {
        QFile file(QDir(m_temp->path()).filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    {
        const TemporarySupplement owner = prepareSupplement(legacyFixture(QStringLiteral("legacy-supplement.mdb")));
        QVERIFY(!temporaryFiles().contains(stale));
    }
    QCOMPARE(temporaryFiles(), (QStringList {running, notOurs}));
    for (const QString &name : {running, notOurs})
        QFile::remove(QDir(m_temp->path()).filePath(name));
}

QTEST_GUILESS_MAIN(TestLegacySupplement)
#include "tst_legacysupplement.moc"
