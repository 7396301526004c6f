#include "searchread.h"

#include "store/engine.h"
#include "store/tdaodatabase.h"
#include "store/tdaotable.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QThread>
#include <QTimer>

#include <memory>

namespace {

constexpr int repeatInterruptMs = 50;

// Swallows the user's input while a read runs; Esc asks the read to stop.
class InputHold : public QObject
{
public:
    explicit InputHold(const std::function<void()> &interrupt)
        : m_interrupt(interrupt)
    { }
    bool escPressed() const { return m_escPressed; }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape && !m_escPressed) {
                m_escPressed = true;
                m_interrupt();
            }
            return true;
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::Close:
            return true;
        default:
            return false;
        }
    }

private:
    std::function<void()> m_interrupt;
    bool m_escPressed = false;
};

} // namespace

bool readOffThread(const std::function<void()> &read, const std::function<void()> &interrupt)
{
    // The engine forgets an interrupt that comes before its statement runs, so Esc repeats it until the read
    // has ended.
    QTimer repeat;
    repeat.setInterval(repeatInterruptMs);
    QObject::connect(&repeat, &QTimer::timeout, &repeat, interrupt);
    InputHold hold([&] {
        interrupt();
        repeat.start();
    });
    QEventLoop loop;
    const std::unique_ptr<QThread> thread(QThread::create(read));
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    QCoreApplication::instance()->installEventFilter(&hold);
    thread->start();
    loop.exec();
    thread->wait();
    repeat.stop();
    QCoreApplication::instance()->removeEventFilter(&hold);
    return !hold.escPressed();
}

namespace {

// Runs `readWith` (one of the dataset's reading operations) with its reading off the window's thread.
bool readDataset(TDaoTable &table, const std::function<void(const TDaoTable::ResultReader &)> &readWith)
{
    EngineDatabase &engine = table.Database()->engineDatabase();
    bool stopped = false;
    try {
        readWith([&](const std::function<void()> &read) {
            stopped = !readOffThread(read, [&engine] { engine.interrupt(); });
        });
    } catch (const EEngineError &) {
        if (stopped)
            return false;
        throw;
    }
    // Esc after the engine had found every row: the result stands.
    return true;
}

} // namespace

bool openSearchResult(TDaoTable &table)
{
    return readDataset(table, [&](const TDaoTable::ResultReader &reader) { table.OpenReadingWith(reader); });
}

bool sortSearchResult(TDaoTable &table)
{
    return readDataset(table, [&](const TDaoTable::ResultReader &reader) { table.SortReadingWith(reader); });
}
