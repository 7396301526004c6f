#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

class QThread;

// Checks the pages of a collection on a worker thread, so that a large collection opens at once, and
// tells the thread that started it when they are damaged.
class PageCheck : public QObject
{
    Q_OBJECT

public:
    explicit PageCheck(QObject *parent = nullptr);
    // Waits for a check under way: it holds a connection of its own to the file.
    ~PageCheck() override;

    // Starts the check of `path` once `delayMs` have passed, in place of one still waiting to start.
    void startAfter(const QString &path, int delayMs);
    void wait();

Q_SIGNALS:
    void damaged(const QString &path, const QString &damage);

private:
    void start(const QString &path);

    std::unique_ptr<QThread> m_thread;
    QTimer m_delay;
    QString m_delayedPath;
};
