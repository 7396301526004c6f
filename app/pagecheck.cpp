#include "pagecheck.h"

#include "store/engine.h"

#include <QThread>

PageCheck::PageCheck(QObject *parent)
    : QObject(parent)
{
    m_delay.setSingleShot(true);
    connect(&m_delay, &QTimer::timeout, this, [this] { start(m_delayedPath); });
}

PageCheck::~PageCheck()
{
    wait();
}

void PageCheck::start(const QString &path)
{
    wait();
    m_thread.reset(QThread::create([this, path] {
        const QString damage = checkDatabasePages(path);
        if (!damage.isEmpty())
            QMetaObject::invokeMethod(
                this, [this, path, damage] { Q_EMIT damaged(path, damage); }, Qt::QueuedConnection);
    }));
    m_thread->start();
}

void PageCheck::startAfter(const QString &path, int delayMs)
{
    m_delayedPath = path;
    m_delay.start(delayMs);
}

void PageCheck::wait()
{
    if (m_thread)
        m_thread->wait();
}
