#pragma once

#include <QObject>
#include <QString>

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

    void start(const QString &path);
    void wait();

Q_SIGNALS:
    void damaged(const QString &path, const QString &damage);

private:
    std::unique_ptr<QThread> m_thread;
};
