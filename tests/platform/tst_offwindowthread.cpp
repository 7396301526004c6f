#include "platform/offwindowthread.h"

#include <QLineEdit>
#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <stdexcept>

// Work beside the window: the window's thread keeps its events, takes what the work hands it and drops the
// user's input, and the work's error comes back to the caller.
class TestOffWindowThread : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theWindowRunsItsEventsAndDropsInput()
    {
        QLineEdit edit;
        edit.show();
        QThread *const window = QThread::currentThread();
        QSemaphore timerRan;
        QTimer::singleShot(0, this, [&] {
            // What the user types meanwhile is dropped, and the window cannot be closed.
            QTest::keyClicks(&edit, QStringLiteral("typed"));
            edit.close();
            timerRan.release();
        });
        QThread *worker = nullptr;
        QThread *handedOver = nullptr;
        runOffWindowThread([&] {
            worker = QThread::currentThread();
            // Only the window's event loop can let this go on.
            timerRan.acquire();
            onWindowThread([&] { handedOver = QThread::currentThread(); });
        });
        QVERIFY(worker != window);
        QCOMPARE(handedOver, window);
        QCOMPARE(edit.text(), QString());
        QVERIFY(edit.isVisible());
        QTest::keyClicks(&edit, QStringLiteral("after"));
        QCOMPARE(edit.text(), QStringLiteral("after"));
    }

    void errorsComeBackToTheCaller()
    {
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, runOffWindowThread([] { throw std::runtime_error("work"); }));
        QVERIFY_THROWS_EXCEPTION(
            std::runtime_error, runOffWindowThread([] { onWindowThread([] { throw std::runtime_error("window"); }); }));
    }

    // Work that starts more work, and a window task asked for on the window's thread, run at once.
    void nestedCallsRunAtOnce()
    {
        QThread *inner = nullptr;
        QThread *outer = nullptr;
        runOffWindowThread([&] {
            outer = QThread::currentThread();
            runOffWindowThread([&] { inner = QThread::currentThread(); });
        });
        QCOMPARE(inner, outer);
        bool ran = false;
        onWindowThread([&] { ran = true; });
        QVERIFY(ran);
    }
};

QTEST_MAIN(TestOffWindowThread)
#include "tst_offwindowthread.moc"
