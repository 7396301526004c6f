#include "pagecheck.h"

#include "store/engine.h"

#include <QThread>

PageCheck::PageCheck(QObject *parent)
    : QObject(parent)
{ }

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

void PageCheck::wait()
{
    if (m_thread)
        m_thread->wait();
}
