#include "textindexing.h"

#include "tformsplash.h"

#include "search/passagesearch.h"
#include "store/engine.h"
#include "store/passageindex.h"
#include "store/textindex.h"

#include <QProgressDialog>

#include <functional>
#include <optional>

namespace {

using IndexProgress = std::function<bool(qint64 done, qint64 total)>;

// Runs `build` with a progress that shows a dialog with Cancel once there are rows to index (most opens find
// the index whole, and the start is quicker without the dialog); false when the person cancelled.
bool buildWithProgress(QWidget *parent, const std::function<bool(const IndexProgress &)> &build)
{
    constexpr int steps = 1000;
    std::optional<QProgressDialog> progress;
    return build([&](qint64 done, qint64 total) {
        if (!progress) {
            progress.emplace(
                QObject::tr("Preparing the collection for fast searching..."), QObject::tr("Cancel"), 0, steps, parent);
            progress->setWindowTitle(QObject::tr("NUV"));
            progress->setWindowModality(Qt::WindowModal);
            progress->setMinimumDuration(1000);
            progress->setValue(0);
        }
        progress->setValue(total > 0 ? int(done * steps / total) : steps);
        // The start-up picture stays above every window; the progress and its Cancel must be seen.
        if (progress->isVisible() && FormSplash && FormSplash->isVisible())
            FormSplash->hide();
        return !progress->wasCanceled();
    });
}

} // namespace

bool buildTextIndex(EngineDatabase &db, QWidget *parent)
{
    try {
        return buildWithProgress(parent, [&](const IndexProgress &progress) { return TextIndex::build(db, progress); });
    } catch (const EEngineError &) {
        // The index only speeds searches up; without it they scan.
        return true;
    }
}

void ensurePassageIndex(EngineDatabase &db, QWidget *parent, bool writable)
{
    PassageIndex::attach(db, PassageSearch::recordSpans);
    if (!writable)
        return;
    try {
        buildWithProgress(parent, [&](const IndexProgress &progress) {
            if (!PassageIndex::build(db, progress))
                return false;
            PassageIndex::catchUp(db);
            return true;
        });
    } catch (const EEngineError &) {
        // Without the index a passage search says so; the next opening tries again.
    }
}

TextIndexOffer::TextIndexOffer(std::function<bool(EngineDatabase &)> build)
    : m_build(std::move(build))
{ }

void TextIndexOffer::collectionOpened(EngineDatabase &db)
{
    // A person who cancelled once is not kept waiting again by the next collection opened.
    if (!m_cancelled)
        run(db);
}

void TextIndexOffer::buildAsked(EngineDatabase &db)
{
    run(db);
}

void TextIndexOffer::run(EngineDatabase &db)
{
    m_cancelled = !m_build(db);
}
