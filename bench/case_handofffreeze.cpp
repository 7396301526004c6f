#include "benchcase.h"
#include "benchwindow.h"
#include "gen/collectiongen.h"

#include "maint/tdialogexport.h"
#include "platform/nuvapplication.h"
#include "platform/previewwindow.h"
#include "platform/qtprompts.h"
#include "print/tdialogprint.h"
#include "records/recordclipboard.h"
#include "records/recordrenderer.h"
#include "records/recordtextoutput.h"
#include "store/schema.h"
#include "support/scriptedprompts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPrinter>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <cstdio>
#include <stdexcept>

namespace {

constexpr int illustrations = 100000;
constexpr auto freezeChild = "--handoff-freeze-child";

// The longest time the window's thread went without handling its events while an action ran: a timer
// posted every few milliseconds, and the longest gap between its ticks, from the action's start to its end.
class FreezeMeter
{
public:
    FreezeMeter()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
            tick();
            if (m_onTick)
                m_onTick(m_clock.elapsed());
        });
    }
    // Runs the action; onTick sees each tick with the time since the start.
    void measure(const std::function<void()> &action, std::function<void(qint64)> onTick = {})
    {
        m_onTick = std::move(onTick);
        m_longest = 0;
        m_clock.start();
        m_last = 0;
        m_timer.start();
        action();
        tick();
        m_timer.stop();
        m_totalMs = m_clock.elapsed();
    }
    qint64 longestMs() const { return m_longest; }
    qint64 totalMs() const { return m_totalMs; }

private:
    void tick()
    {
        const qint64 now = m_clock.elapsed();
        m_longest = std::max(m_longest, now - m_last);
        m_last = now;
    }

    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
    qint64 m_totalMs = 0;
    std::function<void(qint64)> m_onTick;
};

// The parts of the main window that print and export use, over the bench window's results.
struct HandOff
{
    explicit HandOff(BenchWindow &window)
        : clipboard(window.controller, renderer)
        , output(renderer, clipboard)
    {
        for (RecordKind kind : kRecordKinds) {
            renderer.setResults(
                kind, [&window, kind] { return window.controller.resultDataset(kind); },
                [&window, kind] { return window.controller.selectedRows(kind); });
        }
    }
    RecordRenderer renderer;
    RecordClipboard clipboard;
    RecordTextOutput output;
};

QString figure(const char *name, qint64 longest, qint64 total)
{
    return QStringLiteral("%1=%2/%3").arg(QLatin1String(name)).arg(longest).arg(total);
}

// Child: <path>; prints name=<longest freeze ms>/<whole action ms> for each action, and the preview's time to
// its first page.
int runFreezeChild(int &argc, char **argv)
{
    if (argc < 3)
        return 2;
    NuvApplication app(argc, argv);
    ScriptedPrompts scripted;
    PromptsScope scope(scripted);
    try {
        BenchWindow window(QString::fromLocal8Bit(argv[2]));
        window.show();
        QCoreApplication::processEvents();
        HandOff handOff(window);
        QTemporaryDir dir;
        Schema::createExportTemplate(dir.filePath(QStringLiteral("dummy-export-I.mdb")), RecordKind::Illustrations);
        Schema::createExportTemplate(dir.filePath(QStringLiteral("dummy-export-S.mdb")), RecordKind::Sermons);
        TDialogExport exportDialog(handOff.output, window.controller, dir.path(), &window);
        exportDialog.BtnExportAll->setChecked(true);
        FreezeMeter meter;
        QStringList figures;
        auto exportAll = [&](const char *name, const QString &file, int type) {
            scripted.answerSaveFile(dir.filePath(file), type);
            meter.measure([&] { exportDialog.OKBtnClick(); });
            figures << figure(name, meter.longestMs(), meter.totalMs());
        };

        // As many records as a search finds that a person then exports or prints.
        auto searchFirst = [&](int count) {
            window.controller.ExecuteSearch(RecordKind::Illustrations,
                QStringLiteral("SELECT * FROM [Illustrations] WHERE [Number] <= %1").arg(count));
            return window.controller.resultDataset(RecordKind::Illustrations)->RecordCount();
        };
        const int some = searchFirst(9939);
        exportAll("rtf", QStringLiteral("some.rtf"), 0);
        exportAll("mdb", QStringLiteral("some.mdb"), 1);

        TDialogPrint printDialog(handOff.output, window.controller, &window);
        printDialog.BtnPrintAll->setChecked(true);
        printDialog.printer().setOutputFileName(dir.filePath(QStringLiteral("some.pdf")));
        meter.measure([&] { printDialog.OKBtnClick(); });
        figures << figure("print", meter.longestMs(), meter.totalMs());

        // The real preview window, closed once it shows every page.
        QtPrompts real;
        qint64 firstPageMs = -1;
        int previewPages = 0;
        int ticksShown = 0;
        {
            PromptsScope onScreen(real);
            meter.measure([&] { printDialog.BtnPrintPreviewClick(); },
                [&](qint64 elapsed) {
                    auto *preview = qobject_cast<PreviewWindow *>(QApplication::activeModalWidget());
                    const PreviewPageView *pages = preview ? preview->pageView() : nullptr;
                    if (!pages)
                        return;
                    // The preview shows once its first paint is done; a preview whose pages are still coming
                    // says so in its toolbar, from the next few ticks on.
                    if (firstPageMs < 0)
                        firstPageMs = elapsed;
                    const auto *progress = preview->findChild<QLabel *>(QStringLiteral("PreviewProgress"));
                    if (++ticksShown > 2 && (!progress || progress->text().isEmpty())) {
                        previewPages = pages->pageCount();
                        preview->reject();
                    }
                });
        }
        figures << figure("preview", meter.longestMs(), meter.totalMs())
                << QStringLiteral("first-page=%1").arg(firstPageMs) << QStringLiteral("pages=%1").arg(previewPages);

        const int many = searchFirst(66314);
        exportAll("mdb-many", QStringLiteral("many.mdb"), 1);
        figures << QStringLiteral("records=%1/%2").arg(some).arg(many);
        std::printf("%s\n", qPrintable(figures.join(u' ')));
        std::fflush(stdout);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}

double runHandOffFreeze(const QStringList &)
{
    QTextStream out(stdout);
    const QStringList figures
        = benchChildFigures(QString::fromLatin1(freezeChild), {cachedCollection(illustrations, 0)}, 8);
    QMap<QString, QString> byName;
    for (const QString &entry : figures)
        byName.insert(entry.section(u'=', 0, 0), entry.section(u'=', 1));
    const QStringList records = byName.value(QStringLiteral("records")).split(u'/');
    out << "records: " << illustrations << ", Export All / Print All of " << records.value(0) << ", database export of "
        << records.value(1) << "\n";
    double worst = 0;
    for (const char *name : {"rtf", "mdb", "print", "preview", "mdb-many"}) {
        const QStringList times = byName.value(QLatin1String(name)).split(u'/');
        const double longest = times.value(0).toDouble();
        const double total = times.value(1).toDouble();
        out << name << ": longest freeze " << longest << " ms of " << total << " ms\n";
        worst = std::max(worst, longest / std::max(1.0, total));
    }
    out << "preview: first page shown after " << byName.value(QStringLiteral("first-page")) << " ms, "
        << byName.value(QStringLiteral("pages")) << " pages in the end\n";
    out << "the longest freeze as a part of its action: " << QString::number(worst, 'f', 2) << "\n";
    out.flush();
    return worst;
}

const BenchChildRegistrar freezeChildEntry(QString::fromLatin1(freezeChild), runFreezeChild);
const BenchRegistrar freezeCase(QStringLiteral("handoff-freeze"),
    QStringLiteral("The longest time the window does not answer during Export All to RTF and to a database, Print All "
                   "and its preview at 100,000 records, as a part of the whole action (lower is better)"),
    runHandOffFreeze);

} // namespace
