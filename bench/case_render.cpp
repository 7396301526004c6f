#include "benchcase.h"
#include "gen/collectiongen.h"

#include "records/recordrenderer.h"
#include "store/tdaodatabase.h"
#include "store/tdaotable.h"

#include <QTextDocument>
#include <QTextStream>

#include <stdexcept>

namespace {

constexpr int large = 10000;
constexpr int small = 1000;
constexpr int repeats = 5;

// The time RenderAllIllustrations takes over the first `count` illustrations of the collection.
double renderAllMs(TDaoDatabase &db, int count, QTextStream &out)
{
    TDaoTable table;
    table.setDatabase(&db);
    table.SQL().Add(QStringLiteral("SELECT * FROM [Illustrations] WHERE [Number] <= %1").arg(count));
    table.Open();
    if (table.RecordCount() != count)
        throw std::runtime_error("the collection holds fewer illustrations than the case needs");
    RecordRenderer renderer;
    renderer.setResults(
        RecordKind::Illustrations, [&] { return &table; }, [] { return QList<TBookmark>(); });
    int rendered = 0;
    const double ms = benchBestMs(repeats, [&] { rendered = renderer.RenderAllIllustrations(); });
    if (rendered != count)
        throw std::runtime_error("RenderAllIllustrations did not render every record");
    out << "records=" << count << " characters=" << renderer.renderBuffer()->characterCount()
        << " blocks=" << renderer.renderBuffer()->blockCount() << " best=" << QString::number(ms, 'f', 1) << " ms\n";
    return ms;
}

double runRender(const QStringList &)
{
    QTextStream out(stdout);
    TDaoDatabase db;
    db.F_Set_Database(cachedCollection(large, 0));
    db.Open();
    // Linear growth costs ten times the time for ten times the records; the target allows 12.
    const double reference = renderAllMs(db, small, out);
    const double ours = renderAllMs(db, large, out);
    out << "RenderAllIllustrations " << large << " / " << small << " records: ratio "
        << QString::number(ours / reference, 'f', 2) << " (linear 10, target <= 12)\n";
    return ours / reference;
}

BenchRegistrar registrar(QStringLiteral("render"),
    QStringLiteral("RenderAllIllustrations over 10,000 records against 1,000 (linear growth: ratio <= 12)"), runRender);

} // namespace
