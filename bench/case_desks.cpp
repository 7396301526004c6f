#include "benchcase.h"
#include "benchserver.h"

#include "store/daorecordset.h"
#include "store/errors.h"
#include "store/serverengine.h"
#include "store/tdaodatabase.h"
#include "store/tdaotable.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTextStream>

#include <libpq-fe.h>

#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

// Several desks editing random records of a server collection at once, some of them the same ones. Each desk
// is a process of its own (nuv-bench started again in its desk mode) with its own connection, editing through
// the dataset as the program does. Each edit appends its own mark to the memo it read, so a mark that a desk
// was told was posted and that its record lacks in the end is an update lost. A write conflict is counted
// and the edit given up (Cancel), as a desk that meets one leaves it to its user; the desk goes on with its
// next edit. The reference sends the same appends from one process over one connection.

namespace {

constexpr int illustrations = 100000;
constexpr int desks = 8;
constexpr int editsPerDesk = 500;
constexpr int sharedRecords = 40;
constexpr auto deskChild = "--pg-desks-child";
constexpr int childWaitMs = 600000;

QString deskMark(int desk, int edit)
{
    return QStringLiteral("%1.%2").arg(desk).arg(edit);
}

// What a desk reports when it is done: its conflicts, its other failures and the edits it posted.
struct DeskReport
{
    int conflicts = 0;
    int failures = 0;
    QList<int> posted;
};

// Child: <address> <desk> <record numbers joined by commas>. Opens the collection and says "ready", waits for
// a line on standard input, makes one edit of each record in turn and prints
// "done <conflicts> <failures> <posted edits joined by commas>".
int runDeskChild(int &argc, char **argv)
{
    if (argc != 5)
        return 2;
    QCoreApplication app(argc, argv);
    const QString address = QString::fromLocal8Bit(argv[2]);
    const int desk = QByteArray(argv[3]).toInt();
    const QByteArrayList records = QByteArray(argv[4]).split(',');
    try {
        TDaoDatabase db;
        TDaoTable table;
        benchOpenDataset(db, table, address, QStringLiteral("SELECT * FROM [Illustrations]"));
        table.Open();
        std::printf("ready\n");
        std::fflush(stdout);
        char go[8];
        if (!std::fgets(go, sizeof go, stdin))
            return 1;
        DeskReport report;
        for (int e = 0; e < int(records.size()); ++e) {
            table.GotoBookmark(TBookmark(records[e].toLongLong()));
            table.Edit();
            TField &marks = table.FieldByName(QStringLiteral("Text"));
            marks.setAsString(marks.AsString() + QLatin1Char('|') + deskMark(desk, e));
            try {
                table.Post();
                report.posted << e;
            } catch (const EDatabaseError &error) {
                if (error.message() == DaoRecordset::writeConflictMessage()) {
                    ++report.conflicts;
                } else {
                    ++report.failures;
                    std::fprintf(stderr, "desk %d, edit %d: %s\n", desk, e, error.what());
                }
                table.Cancel();
            }
        }
        QStringList posted;
        for (int e : report.posted)
            posted << QString::number(e);
        std::printf("done %d %d %s\n", report.conflicts, report.failures, qPrintable(posted.join(u',')));
        std::fflush(stdout);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "desk %d: %s\n", desk, e.what());
        return 1;
    }
    return 0;
}

// The next line the desk printed; throws when it ends or stays silent first.
QByteArray deskLine(QProcess &child)
{
    while (!child.canReadLine()) {
        if (!child.waitForReadyRead(childWaitMs))
            throw std::runtime_error("a desk stopped before it reported");
    }
    return child.readLine().trimmed();
}

DeskReport readReport(const QByteArray &line)
{
    const QByteArrayList parts = line.split(' ');
    if (parts.size() < 3 || parts[0] != "done")
        throw std::runtime_error(QStringLiteral("a desk reported \"%1\"").arg(QString::fromLatin1(line)).toStdString());
    DeskReport report {parts[1].toInt(), parts[2].toInt(), {}};
    if (parts.size() > 3) {
        for (const QByteArray &e : parts[3].split(','))
            report.posted << e.toInt();
    }
    return report;
}

// The marks each record's memo holds (what stood before the first mark is the record's own text).
std::map<qint64, QSet<QString>> marksOnServer(ServerConnection &connection)
{
    const ServerResult rows = connection.run(
        QStringLiteral("SELECT \"Number\", \"Text\" FROM \"Illustrations\" WHERE \"Text\" LIKE '%|%'"));
    std::map<qint64, QSet<QString>> marks;
    for (int r = 0; r < PQntuples(rows.get()); ++r) {
        QSet<QString> &record = marks[QByteArray(PQgetvalue(rows.get(), r, 0)).toLongLong()];
        const QStringList parts = QString::fromUtf8(PQgetvalue(rows.get(), r, 1)).split(u'|');
        for (qsizetype p = 1; p < parts.size(); ++p)
            record.insert(parts[p]);
    }
    return marks;
}

double runServerDesks(const QStringList &)
{
    QTextStream out(stdout);
    const QString address = benchServerCollection(illustrations);
    ServerConnection reference;
    reference.open(address, nullptr, false);
    const ServerResult keys = reference.run(QStringLiteral("SELECT \"Number\" FROM \"Illustrations\" ORDER BY 1"));
    std::vector<qint64> numbers(size_t(PQntuples(keys.get())));
    for (size_t i = 0; i < numbers.size(); ++i)
        numbers[i] = QByteArray(PQgetvalue(keys.get(), int(i), 0)).toLongLong();
    // Each desk's records: one edit in five goes to a few records that every desk edits.
    std::vector<std::vector<qint64>> plan(desks);
    QRandomGenerator random(30);
    for (auto &records : plan) {
        for (int e = 0; e < editsPerDesk; ++e)
            records.push_back(
                e % 5 == 0 ? numbers[random.bounded(sharedRecords)] : numbers[random.bounded(int(numbers.size()))]);
    }
    // Marks of an earlier run go first; a memo takes every mark a record gets.
    const auto clearMarks = [&] {
        reference.runScript(QStringLiteral("UPDATE \"Illustrations\" SET \"Text\" = '' WHERE \"Text\" LIKE '%|%'"));
    };
    clearMarks();

    // Every desk connects and opens its dataset before the clock starts: a desk's start is not its editing.
    std::vector<std::unique_ptr<QProcess>> children;
    for (int d = 0; d < desks; ++d) {
        QStringList records;
        for (qint64 number : plan[size_t(d)])
            records << QString::number(number);
        auto child = std::make_unique<QProcess>();
        benchPrepareChild(*child);
        child->start(QCoreApplication::applicationFilePath(),
            {QString::fromLatin1(deskChild), address, QString::number(d), records.join(u',')});
        children.push_back(std::move(child));
    }
    for (auto &child : children) {
        if (deskLine(*child) != "ready")
            throw std::runtime_error("a desk did not open the collection");
    }
    QElapsedTimer clock;
    clock.start();
    for (auto &child : children)
        child->write("go\n");
    for (auto &child : children)
        child->waitForBytesWritten(childWaitMs);
    std::vector<DeskReport> reports;
    for (auto &child : children)
        reports.push_back(readReport(deskLine(*child)));
    const double desksMs = double(clock.nsecsElapsed()) / 1e6;
    for (auto &child : children) {
        if (!child->waitForFinished(childWaitMs) || child->exitStatus() != QProcess::NormalExit
            || child->exitCode() != 0)
            throw std::runtime_error("a desk failed");
    }

    const std::map<qint64, QSet<QString>> marks = marksOnServer(reference);
    int posted = 0;
    int lost = 0;
    int conflicts = 0;
    int failures = 0;
    for (int d = 0; d < desks; ++d) {
        const DeskReport &report = reports[size_t(d)];
        conflicts += report.conflicts;
        failures += report.failures;
        for (int e : report.posted) {
            ++posted;
            const auto record = marks.find(plan[size_t(d)][size_t(e)]);
            if (record == marks.end() || !record->second.contains(deskMark(d, e)))
                ++lost;
        }
    }
    // A mark that no desk was told was posted: an edit reported as failed that was written all the same.
    int onServer = 0;
    for (const auto &[number, recordMarks] : marks)
        onServer += int(recordMarks.size());
    const int unreported = onServer - (posted - lost);
    clearMarks();

    clock.restart();
    for (int d = 0; d < desks; ++d) {
        for (int e = 0; e < editsPerDesk; ++e)
            reference.run(
                QStringLiteral(
                    "UPDATE \"Illustrations\" SET \"Text\" = coalesce(\"Text\", '') || $1 WHERE \"Number\" = $2"),
                {QLatin1Char('|') + deskMark(d, e), plan[size_t(d)][size_t(e)]});
    }
    const double aloneMs = double(clock.nsecsElapsed()) / 1e6;
    clearMarks();

    out << "desks: " << desks << " processes, each with its own connection, " << editsPerDesk << " edits each\n";
    out << "edits posted: " << posted << ", write conflicts reported: " << conflicts << ", other failures: " << failures
        << "\n";
    out << "lost updates: " << lost << ", edits written though reported as not posted: " << unreported << "\n";
    out << "the desks at once: " << QString::number(desksMs, 'f', 1) << " ms\n";
    out << "the same appends from one process over one connection: " << QString::number(aloneMs, 'f', 1) << " ms\n";
    out.flush();
    return desksMs / aloneMs;
}

const BenchChildRegistrar deskChildEntry(QString::fromLatin1(deskChild), runDeskChild);
const BenchRegistrar desksCase(QStringLiteral("pg-desks"),
    QStringLiteral("on a server: 8 desk processes making 500 edits each of random records, some the same, against "
                   "the same edits from one process over one connection; lost updates and conflicts"),
    runServerDesks);

} // namespace
