#pragma once

#include "waitcursor.h"

#include <QElapsedTimer>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class QObject;
class QProgressDialog;
class QTimer;

// Long work off the window's thread, so that the windows repaint and show its progress while it runs.

// Runs `work` on a thread of its own. Meanwhile the window's thread goes on handling events, repaints and
// what `work` hands it through onWindowThread(), but takes no input: clicks, keys and attempts to close a
// window are dropped until `work` ends, except in the progress dialog of a LongWork. What `work` throws is
// thrown here. Called elsewhere than on the window's thread (or without an application), it runs `work` at
// once.
void runOffWindowThread(const std::function<void()> &work);

// Runs `task` on the window's thread and waits until it is done; at once when called there. What `task`
// throws is thrown here. For anything that touches widgets or the window's datasets; never for a question to
// the user, whose answer could not get through while the work runs.
void onWindowThread(const std::function<void()> &task);

// Thrown by LongWork::advance once the person has chosen Cancel; the caller undoes what the work began.
class EWorkCancelled
{ };

// A long command seen by the person: the hourglass, and a progress dialog with the count once the work has
// taken a second, with Cancel when the command can stop without leaving anything half done. Meanwhile input
// reaches only that dialog. Made and ended on the window's thread.
class LongWork
{
public:
    enum class Cancel
    {
        Offered,
        NotOffered
    };
    // `label` says what runs; below it the dialog shows the count, countFormat with the steps done for %1
    // and their total for %2.
    LongWork(const QString &label, Cancel cancel, const QString &countFormat = QStringLiteral("%1 of %2"));
    ~LongWork();
    LongWork(const LongWork &) = delete;
    LongWork &operator=(const LongWork &) = delete;

    // The next stage of the same command, in the same dialog. On the window's thread.
    void setStage(const QString &label, Cancel cancel, const QString &countFormat = QStringLiteral("%1 of %2"));
    // The work, off the window's thread (runOffWindowThread).
    void run(const std::function<void()> &work);
    // From any thread: `done` of `total` steps (a total of 0: not known). Throws EWorkCancelled once Cancel was chosen.
    // On the window's thread it also keeps the window alive now and then (keepAlive).
    void advance(qint64 done, qint64 total);
    // As advance(), for work that asks whether to go on: false once Cancel was chosen.
    bool proceed(qint64 done, qint64 total);
    // From any thread: throws EWorkCancelled once Cancel was chosen.
    void throwIfCancelled() const;
    // Work done in slices on the window's thread calls this between slices: the windows repaint and the
    // dialog takes its Cancel. Throws EWorkCancelled as advance() does.
    void keepAlive();
    bool cancelled() const { return m_cancelled; }
    // The dialog of the work under way; nullptr while none shows.
    static QProgressDialog *shownDialog();
    // How long work runs before its dialog shows: a second. At 0 it shows at once, as a test wants it.
    static void setShowDelay(int ms);
    // Called with each dialog as it shows; empty removes it. For a test, to act in the dialog.
    static void setOnShown(std::function<void(QProgressDialog &dialog)> hook);

private:
    void show();
    void update();
    void applyCancel();

    WaitCursor m_wait;
    QString m_label;
    QString m_countFormat;
    QElapsedTimer m_sinceEvents;
    Cancel m_cancel;
    std::atomic<qint64> m_done {0};
    std::atomic<qint64> m_total {0};
    std::atomic<bool> m_cancelled {false};
    std::unique_ptr<QProgressDialog> m_dialog;
    std::unique_ptr<QTimer> m_showTimer;
    std::unique_ptr<QTimer> m_updateTimer;
    std::unique_ptr<QObject> m_dropper;
    LongWork *m_outer = nullptr;
};
