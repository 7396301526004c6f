#include "textindexing.h"

#include "tformsplash.h"

#include "store/engine.h"
#include "store/textindex.h"

#include <QProgressDialog>

#include <optional>

bool buildTextIndex(EngineDatabase &db, QWidget *parent)
{
    constexpr int steps = 1000;
    // Made only once there are rows to index: most opens find the index whole, and the start is quicker
    // without the dialog.
    std::optional<QProgressDialog> progress;
    try {
        return TextIndex::build(db, [&](qint64 done, qint64 total) {
            if (!progress) {
                progress.emplace(QObject::tr("Preparing the collection for fast searching..."), QObject::tr("Cancel"),
                    0, steps, parent);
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
    } catch (const EEngineError &) {
        // The index only speeds searches up; without it they scan.
        return true;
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
