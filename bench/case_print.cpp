#include "benchcase.h"
#include "gen/collectiongen.h"

#include "platform/nuvapplication.h"
#include "print/treport1.h"
#include "records/recordrenderer.h"
#include "store/tdaodatabase.h"
#include "store/tdaotable.h"

#include <QPrinter>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextStream>

#include <cstdio>
#include <stdexcept>

namespace {

constexpr int records = 1000;
constexpr int repeats = 3;
constexpr const char *printChild = "print-child";

// Prints onto a new PDF file each time, as a person printing again would.
void printToPdf(const QString &path, const std::function<void(QPrinter &)> &print)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFileName(path);
    print(printer);
}

// Runs in a process of its own, which has fonts and printers; prints "<ours ms> <reference ms> <pages>".
int runPrintChild(int &argc, char **argv)
{
    if (argc < 3)
        return 2;
    NuvApplication app(argc, argv);
    try {
        TDaoDatabase db;
        TDaoTable table;
        benchOpenDataset(db, table, QString::fromLocal8Bit(argv[2]), QStringLiteral("SELECT * FROM [Illustrations]"));
        table.Open();
        RecordRenderer renderer;
        renderer.setResults(
            RecordKind::Illustrations, [&] { return &table; }, [] { return QList<TBookmark>(); });
        if (renderer.RenderAllIllustrations() != records)
            throw std::runtime_error("the collection holds another number of illustrations than the case needs");
        QTextDocument &rendered = *renderer.renderBuffer();

        QTemporaryDir dir;
        const QString oursPdf = dir.filePath(QStringLiteral("report.pdf"));
        const QString referencePdf = dir.filePath(QStringLiteral("reference.pdf"));
        TReport1 report;
        report.setQuickRepBeforePrint([&rendered](TReport1 &r) { r.setMemo(rendered); });
        int pages = 0;
        const BenchTimes times = benchBestByTurns(
            repeats, [&] { printToPdf(referencePdf, [&](QPrinter &printer) { rendered.print(&printer); }); },
            [&] { printToPdf(oursPdf, [&](QPrinter &printer) { pages = report.Print(printer); }); });
        std::printf("%.3f %.3f %d\n", times.oursMs, times.referenceMs, pages);
        std::fflush(stdout);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}

double runPrintCase(const QStringList &)
{
    QTextStream out(stdout);
    const QString path = cachedCollection(records, 0);

    const QStringList figures = benchChildFigures(QString::fromLatin1(printChild), {path}, 3);
    const double oursMs = figures.at(0).toDouble();
    const double referenceMs = figures.at(1).toDouble();

    out << "records: " << records << ", report pages: " << figures.at(2) << "\n";
    out << "TReport1 laid out and painted to PDF: " << QString::number(oursMs, 'f', 1) << " ms\n";
    out << "QTextDocument::print of the same document to PDF: " << QString::number(referenceMs, 'f', 1) << " ms\n";
    out.flush();
    return oursMs / referenceMs;
}

const BenchChildRegistrar printChildEntry(QString::fromLatin1(printChild), runPrintChild);
const BenchRegistrar printCase(QStringLiteral("print"),
    QStringLiteral("The report of 1,000 illustrations laid out and painted to PDF, against QTextDocument::print of "
                   "the same rendered document (target ratio <= 1.5)"),
    runPrintCase);

} // namespace
