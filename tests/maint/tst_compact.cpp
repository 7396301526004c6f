#include "maintcollections.h"
#include "support/mainwindowhost.h"

#include "maint/compactcommand.h"
#include "store/engine.h"
#include "store/errors.h"
#include "store/serverengine.h"
#include "support/filesizelimit.h"
#include "support/servertest.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <libpq-fe.h>

#include <optional>

namespace {

const QString kWarning = QStringLiteral("Warning: This may take a while to complete!\nDo you wish to continue ?");

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TestCollection largerCollection()
{
    TestCollection c = smallCollection();
    for (int i = 0; i < 60; ++i)
        c.addIllustration({{QStringLiteral("Title"), QStringLiteral("Filler %1").arg(i)},
            {QStringLiteral("Illustration"), QString(400, QLatin1Char('a' + i % 26))}});
    return c;
}

enum Failure
{
    Damaged,
    ReadOnlyFolder,
    FullDisk
};

} // namespace

class TestCompact : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void compactionKeepsEveryRowAndTheConnection()
    {
        NUV_FILE_ONLY("a server compacts its tables in place");
        MainWindowHost host(largerCollection());
        host.db.engineDatabase().execute(QStringLiteral("DELETE FROM [Illustrations] WHERE [Number] > 10"));
        const QString rowsSql = QStringLiteral("SELECT * FROM Illustrations ORDER BY Number");
        const QList<QVariantList> before = host.rows(rowsSql);
        const qint64 sizeBefore = QFileInfo(host.path).size();
        host.search(RecordKind::Illustrations);
        host.search(RecordKind::Sermons);

        CompactCommand compact(host.db, host, host);
        host.scripted.answerYes();
        compact.MMTCompactDatabaseClick();

        QCOMPARE(host.scripted.texts(), QStringList {kWarning});
        QCOMPARE(host.scripted.records().first().icon, MessageIcon::Warning);
        QVERIFY(QFileInfo(host.path).size() < sizeBefore);
        QCOMPARE(host.rows(rowsSql), before);
        QCOMPARE(countRows(host.path, QStringLiteral("Sermons")), 2);
        QCOMPARE(countRows(host.path, QStringLiteral("tblIllTopics")), 3);
        QVERIFY(host.db.Connected());
        QCOMPARE(host.db.Database(), host.path);
        QCOMPARE(host.reconnections, QStringList {host.path});
        QVERIFY(host.resultsClosed > 0);
        QVERIFY(!host.TableIllustrations.Active());
        QVERIFY(!host.TableSermons.Active());
        QCOMPARE(strayFiles(host.dir.path(), {QStringLiteral("vessa.mdb")}), QStringList());
        QVERIFY(QGuiApplication::overrideCursor() == nullptr);
        QVERIFY2(host.scripted.problems().isEmpty(), qPrintable(host.scripted.problems()));
    }

    // On a server the same question leads to VACUUM (ANALYZE) of every table of the collection, while another
    // desk keeps its connection; the rows stay as they were.
    void serverCompactionVacuumsEveryTable()
    {
        if (!testsOnServer())
            QSKIP("on the server only");
        MainWindowHost host(largerCollection());
        host.db.engineDatabase().execute(QStringLiteral("DELETE FROM [Illustrations] WHERE [Number] > 10"));
        const QString rowsSql = QStringLiteral("SELECT * FROM Illustrations ORDER BY Number");
        const QList<QVariantList> before = host.rows(rowsSql);
        EngineDatabase otherDesk;
        otherDesk.open(host.path);
        otherDesk.beginTransaction();
        otherDesk.execute(QStringLiteral("UPDATE Sermons SET Title = 'Joy' WHERE Title = 'Hope'"));

        CompactCommand compact(host.db, host, host);
        host.scripted.answerYes();
        compact.MMTCompactDatabaseClick();
        otherDesk.commit();

        QCOMPARE(host.scripted.texts(), QStringList {kWarning});
        QCOMPARE(host.rows(rowsSql), before);
        QVERIFY(host.db.Connected());
        QCOMPARE(host.reconnections, QStringList {host.path});
        ServerConnection stats;
        stats.open(host.path, nullptr, true);
        const ServerResult vacuumed = stats.run(QStringLiteral(
            "SELECT string_agg(relname, ',' ORDER BY relname) FROM pg_stat_user_tables WHERE schemaname = "
            "current_schema() AND last_vacuum IS NOT NULL AND last_analyze IS NOT NULL"));
        QCOMPARE(QString::fromUtf8(PQgetvalue(vacuumed.get(), 0, 0)),
            QStringLiteral(
                "Illustrations,Sermons,nuvdup_Illustrations,nuvdup_Illustrations_buckets,"
                "nuvdup_Illustrations_queue,nuvdup_Illustrations_shared,nuvdup_Sermons,nuvdup_Sermons_buckets,"
                "nuvdup_Sermons_queue,nuvdup_Sermons_shared,nuvpassage_Illustrations_queue,"
                "nuvpassage_Illustrations_ranges,nuvpassage_Sermons_queue,nuvpassage_Sermons_ranges,"
                "tblDeletedIllustrations,tblDeletedSermons,tblIllTopics"));
        QVERIFY2(host.scripted.problems().isEmpty(), qPrintable(host.scripted.problems()));
    }

    void noChangesNothing()
    {
        MainWindowHost host(smallCollection());
        host.search(RecordKind::Illustrations);
        const QByteArray before = readAll(host.path);
        CompactCommand compact(host.db, host, host);
        host.scripted.answerNo();
        compact.MMTCompactDatabaseClick();
        QCOMPARE(readAll(host.path), before);
        QVERIFY(host.TableIllustrations.Active());
        QCOMPARE(host.resultsClosed, 0);
        QVERIFY(host.reconnections.isEmpty());
        QVERIFY2(host.scripted.problems().isEmpty(), qPrintable(host.scripted.problems()));
    }

    void failedCompactionReconnectsToTheUntouchedFile_data()
    {
        QTest::addColumn<int>("failure");
        QTest::newRow("damaged database") << int(Damaged);
        QTest::newRow("read-only folder") << int(ReadOnlyFolder);
        QTest::newRow("full disk") << int(FullDisk);
    }

    void failedCompactionReconnectsToTheUntouchedFile()
    {
        NUV_FILE_ONLY("the faults are of files");
        QFETCH(int, failure);
        MainWindowHost host(largerCollection());
        host.db.Close();
        // Files of this process may grow to a few pages only, so the copy stops as on a full disk.
        std::optional<FileSizeLimit> fullDisk;
        if (failure == FullDisk) {
            QVERIFY(QFileInfo(host.path).size() > 4 * 4096);
        } else if (failure == ReadOnlyFolder) {
            QFile::setPermissions(host.dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
            QFile probe(host.dir.filePath(QStringLiteral("probe")));
            const bool writable = probe.open(QIODevice::WriteOnly);
            if (writable) {
                probe.remove();
                QFile::setPermissions(
                    host.dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
                QSKIP("this user writes into read-only folders (root)");
            }
        } else {
            // A valid header and schema over damaged record pages: the copy itself fails.
            QByteArray damaged = readAll(host.path);
            for (qsizetype i = damaged.size() / 2; i < damaged.size(); i += 7)
                damaged[i] = char(0xA5);
            QFile file(host.path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(damaged);
        }
        host.db.Open();
        const QByteArray before = readAll(host.path);

        CompactCommand compact(host.db, host, host);
        host.scripted.answerYes();
        if (failure == FullDisk)
            fullDisk.emplace(2 * 4096);
        QVERIFY_THROWS_EXCEPTION(EEngineError, compact.MMTCompactDatabaseClick());
        fullDisk.reset();
        QFile::setPermissions(
            host.dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

        QCOMPARE(readAll(host.path), before);
        QVERIFY(host.db.Connected());
        QCOMPARE(host.reconnections, QStringList {host.path});
        QCOMPARE(strayFiles(host.dir.path(), {QStringLiteral("vessa.mdb")}), QStringList());
        QVERIFY(QGuiApplication::overrideCursor() == nullptr);
        QVERIFY2(host.scripted.problems().isEmpty(), qPrintable(host.scripted.problems()));
    }
};

QTEST_MAIN(TestCompact)
#include "tst_compact.moc"
