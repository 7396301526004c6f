#include "textindexing.h"

#include "tformsplash.h"

#include "search/passagesearch.h"
#include "store/engine.h"
#include "store/passageindex.h"
#include "store/textindex.h"

#include <QProgressDialog>

#include <functional>

namespace {

using IndexProgress = std::function<bool(qint64 done, qint64 total)>;

void buildWithProgress(QWidget *parent, const std::function<void(const IndexProgress &)> &build)
{
    constexpr int steps = 1000;
    QProgressDialog progress(
        QObject::tr("Preparing the collection for fast searching..."), QObject::tr("Cancel"), 0, steps, parent);
    progress.setWindowTitle(QObject::tr("NUV"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(1000);
    try {
        build([&](qint64 done, qint64 total) {
            progress.setValue(total > 0 ? int(done * steps / total) : steps);
            // The start-up picture stays above every window; the progress and its Cancel must be seen.
            if (progress.isVisible() && FormSplash && FormSplash->isVisible())
                FormSplash->hide();
            return !progress.wasCanceled();
        });
    } catch (const EEngineError &) {
        // The indexes only serve searches; without them a search scans, a passage search says so.
    }
}

} // namespace

void ensureTextIndex(EngineDatabase &db, QWidget *parent)
{
    buildWithProgress(parent, [&](const IndexProgress &progress) { TextIndex::build(db, progress); });
}

void ensurePassageIndex(EngineDatabase &db, QWidget *parent, bool writable)
{
    PassageIndex::attach(db, PassageSearch::recordSpans);
    if (!writable)
        return;
    buildWithProgress(parent, [&](const IndexProgress &progress) {
        if (PassageIndex::build(db, progress))
            PassageIndex::catchUp(db);
    });
}
