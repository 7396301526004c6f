#include "offwindowthread.h"

#include "prompts.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QLocale>
#include <QPointer>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <exception>
#include <memory>

namespace {

bool onTheWindowThread()
{
    const QCoreApplication *application = QCoreApplication::instance();
    return !application || QThread::currentThread() == application->thread();
}

// The progress dialog of the innermost LongWork, the one window that still takes input.
LongWork *s_longWork = nullptr;
QPointer<QProgressDialog> s_answering;
int s_showDelay = 1000;
std::function<void(QProgressDialog &)> s_onShown;

bool inAnsweringDialog(QObject *watched)
{
    const QWidget *dialog = s_answering.data();
    if (!dialog)
        return false;
    for (QObject *object = watched; object; object = object->parent()) {
        if (object == dialog)
            return true;
    }
    return false;
}

// Drops what the user does while the work runs; the hourglass says why nothing answers.
class InputDropper : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (inAnsweringDialog(watched))
            return QObject::eventFilter(watched, event);
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonRelease:
        case QEvent::NonClientAreaMouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::InputMethod:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::Drop:
            return true;
        case QEvent::Close:
            event->ignore();
            return true;
        default:
            return QObject::eventFilter(watched, event);
        }
    }
};

} // namespace

void runOffWindowThread(const std::function<void()> &work)
{
    if (!onTheWindowThread() || !QCoreApplication::instance()) {
        work();
        return;
    }
    std::exception_ptr error;
    InputDropper dropper;
    QCoreApplication::instance()->installEventFilter(&dropper);
    QEventLoop loop;
    const std::unique_ptr<QThread> thread(QThread::create([&] {
        try {
            work();
        } catch (...) {
            error = std::current_exception();
        }
    }));
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
    thread->start();
    loop.exec();
    thread->wait();
    QCoreApplication::instance()->removeEventFilter(&dropper);
    if (error)
        std::rethrow_exception(error);
}

void onWindowThread(const std::function<void()> &task)
{
    if (onTheWindowThread()) {
        task();
        return;
    }
    std::exception_ptr error;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [&] {
            try {
                task();
            } catch (...) {
                error = std::current_exception();
            }
        },
        Qt::BlockingQueuedConnection);
    if (error)
        std::rethrow_exception(error);
}

LongWork::LongWork(const QString &label, Cancel cancel, const QString &countFormat)
    : m_label(label)
    , m_countFormat(countFormat)
    , m_cancel(cancel)
    , m_showTimer(std::make_unique<QTimer>())
    , m_updateTimer(std::make_unique<QTimer>())
    , m_dropper(std::make_unique<InputDropper>())
    , m_outer(s_longWork)
{
    s_longWork = this;
    if (QCoreApplication *application = QCoreApplication::instance())
        application->installEventFilter(m_dropper.get());
    m_updateTimer->setInterval(100);
    QObject::connect(m_updateTimer.get(), &QTimer::timeout, m_updateTimer.get(), [this] { update(); });
    if (s_showDelay == 0) {
        show();
        return;
    }
    // A command done within a second shows no dialog at all.
    m_showTimer->setSingleShot(true);
    m_showTimer->setInterval(s_showDelay);
    QObject::connect(m_showTimer.get(), &QTimer::timeout, m_showTimer.get(), [this] { show(); });
    m_showTimer->start();
}

LongWork::~LongWork()
{
    if (QCoreApplication *application = QCoreApplication::instance())
        application->removeEventFilter(m_dropper.get());
    s_longWork = m_outer;
    s_answering = m_outer ? m_outer->m_dialog.get() : nullptr;
}

void LongWork::setStage(const QString &label, Cancel cancel, const QString &countFormat)
{
    m_label = label;
    m_countFormat = countFormat;
    m_done = 0;
    m_total = 0;
    // From a stage that must run to its end on, a Cancel chosen a moment too late is not taken.
    if (cancel == Cancel::NotOffered)
        m_cancelled = false;
    const bool changed = cancel != m_cancel;
    m_cancel = cancel;
    if (changed && m_dialog)
        applyCancel();
    update();
}

void LongWork::run(const std::function<void()> &work)
{
    runOffWindowThread(work);
}

void LongWork::advance(qint64 done, qint64 total)
{
    m_done = done;
    m_total = total;
    // Events are handled every few milliseconds: often enough for the window, rarely enough to cost nothing.
    if (onTheWindowThread() && (!m_sinceEvents.isValid() || m_sinceEvents.hasExpired(20)))
        keepAlive();
    throwIfCancelled();
}

bool LongWork::proceed(qint64 done, qint64 total)
{
    try {
        advance(done, total);
    } catch (const EWorkCancelled &) {
        return false;
    }
    return true;
}

void LongWork::throwIfCancelled() const
{
    if (m_cancelled)
        throw EWorkCancelled();
}

void LongWork::keepAlive()
{
    QCoreApplication::processEvents();
    m_sinceEvents.start();
    throwIfCancelled();
}

QProgressDialog *LongWork::shownDialog()
{
    return s_answering.data();
}

void LongWork::setShowDelay(int ms)
{
    s_showDelay = ms;
}

void LongWork::setOnShown(std::function<void(QProgressDialog &dialog)> hook)
{
    s_onShown = std::move(hook);
}

void LongWork::show()
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    m_dialog = std::make_unique<QProgressDialog>(QApplication::activeWindow());
    m_dialog->setObjectName(QStringLiteral("ProgressLongWork"));
    m_dialog->setWindowTitle(applicationTitle());
    m_dialog->setWindowModality(Qt::WindowModal);
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    m_dialog->setMinimumWidth(360);
    QObject::connect(m_dialog.get(), &QProgressDialog::canceled, m_dialog.get(), [this] {
        if (m_cancel == Cancel::Offered)
            m_cancelled = true;
    });
    applyCancel();
    s_answering = m_dialog.get();
    update();
    m_dialog->show();
    m_updateTimer->start();
    if (s_onShown)
        s_onShown(*m_dialog);
}

void LongWork::applyCancel()
{
    if (m_cancel == Cancel::Offered)
        m_dialog->setCancelButtonText(QStringLiteral("Cancel"));
    else
        m_dialog->setCancelButton(nullptr);
}

void LongWork::update()
{
    if (!m_dialog)
        return;
    const qint64 total = m_total;
    const qint64 done = total > 0 ? std::min<qint64>(m_done, total) : qint64(m_done);
    const QLocale locale;
    QString count = m_countFormat;
    count.replace(QLatin1String("%1"), locale.toString(done)).replace(QLatin1String("%2"), locale.toString(total));
    m_dialog->setLabelText(m_label + QLatin1Char('\n') + count);
    // The bar counts in thousandths, as a count may pass what an int holds; without a total it only moves.
    m_dialog->setMaximum(total > 0 ? 1000 : 0);
    m_dialog->setValue(total > 0 ? int(done * 1000 / total) : 0);
}
