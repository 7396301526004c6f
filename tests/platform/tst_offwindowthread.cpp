#include "platform/offwindowthread.h"

#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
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

    // A long command shows what it does and how far it is; the window keeps its events, input reaches only
    // the progress dialog, and its Cancel stops the work where the work next looks.
    void progressShowsTheCountAndCancelStops_data()
    {
        QTest::addColumn<bool>("offTheWindowThread");
        QTest::newRow("work beside the window") << true;
        QTest::newRow("work in slices on the window's thread") << false;
    }

    void progressShowsTheCountAndCancelStops()
    {
        QFETCH(bool, offTheWindowThread);
        LongWork::setShowDelay(0);
        QLineEdit edit;
        edit.show();
        QString label;
        bool windowLived = false;
        QSemaphore seen;
        // Each look at the dialog is a tick of the window's event loop.
        QTimer look;
        connect(&look, &QTimer::timeout, this, [&] {
            QProgressDialog *dialog = LongWork::shownDialog();
            if (!dialog || !dialog->labelText().contains(QStringLiteral("5 of 10 records")))
                return;
            windowLived = true;
            label = dialog->labelText();
            QTest::keyClicks(&edit, QStringLiteral("typed"));
            dialog->findChild<QPushButton *>()->click();
            look.stop();
            seen.release();
        });
        look.start(1);
        LongWork work(QStringLiteral("Counting..."), LongWork::Cancel::Offered, QStringLiteral("%1 of %2 records"));
        int steps = 0;
        auto count = [&] {
            work.advance(5, 10);
            for (steps = 5; steps < 10; ++steps) {
                if (offTheWindowThread)
                    seen.acquire();
                else
                    while (!seen.tryAcquire())
                        work.keepAlive();
                work.advance(steps + 1, 10);
            }
        };
        if (offTheWindowThread)
            QVERIFY_THROWS_EXCEPTION(EWorkCancelled, work.run(count));
        else
            QVERIFY_THROWS_EXCEPTION(EWorkCancelled, count());
        LongWork::setShowDelay(1000);
        QVERIFY(windowLived);
        QCOMPARE(label, QStringLiteral("Counting...\n5 of 10 records"));
        QCOMPARE(steps, 5);
        QVERIFY(work.cancelled());
        QCOMPARE(edit.text(), QString());
    }

    // Without Cancel the dialog has no button and its close is ignored; the work runs to its end.
    void workWithoutCancelRunsToItsEnd()
    {
        LongWork::setShowDelay(0);
        bool buttonless = false;
        LongWork::setOnShown([&](QProgressDialog &dialog) {
            buttonless = dialog.findChild<QPushButton *>() == nullptr;
            dialog.close();
        });
        LongWork work(QStringLiteral("Printing..."), LongWork::Cancel::NotOffered);
        int done = 0;
        work.run([&] {
            for (done = 0; done < 3; ++done)
                work.advance(done + 1, 3);
        });
        LongWork::setOnShown({});
        LongWork::setShowDelay(1000);
        QVERIFY(buttonless);
        QCOMPARE(done, 3);
        QVERIFY(!work.cancelled());
    }
};

QTEST_MAIN(TestOffWindowThread)
#include "tst_offwindowthread.moc"
