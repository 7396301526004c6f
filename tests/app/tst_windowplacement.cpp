#include "app/windowplacement.h"

#include <QTest>

class TestWindowPlacement : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void placement_data()
    {
        QTest::addColumn<QRect>("stored");
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<QList<QRect>>("screens");
        QTest::addColumn<QRect>("placed");
        const QList<QRect> one {QRect(0, 0, 1280, 1024)};
        const QList<QRect> two {QRect(0, 0, 1280, 1024), QRect(1280, 200, 1920, 1080)};
        const QMargins titled(1, 20, 1, 1);
        const QMargins unknown;

        QTest::newRow("the defaults stay") << QRect(282, 208, 696, 480) << unknown << one << QRect(282, 208, 696, 480);
        QTest::newRow("near the top edge while the frame is unknown stays")
            << QRect(282, 10, 696, 480) << unknown << one << QRect(282, 10, 696, 480);
        QTest::newRow("a title bar partly above the screen stays")
            << QRect(282, 12, 696, 480) << titled << one << QRect(282, 12, 696, 480);
        QTest::newRow("at the top edge while the frame is unknown")
            << QRect(282, 0, 696, 480) << unknown << one << QRect(282, 24, 696, 480);
        QTest::newRow("a title bar on the screen stays")
            << QRect(10, 20, 696, 480) << titled << one << QRect(10, 20, 696, 480);
        QTest::newRow("above the screen moves down to its top")
            << QRect(282, -20, 696, 480) << titled << one << QRect(282, 20, 696, 480);
        QTest::newRow("above the screen while the frame is unknown")
            << QRect(282, -20, 696, 480) << unknown << one << QRect(282, 24, 696, 480);
        QTest::newRow("below the screen moves up")
            << QRect(100, 5000, 696, 480) << titled << one << QRect(100, 1024 - 481, 696, 480);
        QTest::newRow("mostly off to the left but grippable stays")
            << QRect(-600, 100, 696, 480) << titled << one << QRect(-600, 100, 696, 480);
        QTest::newRow("too far off to the left moves right")
            << QRect(-690, 100, 696, 480) << titled << one << QRect(1, 100, 696, 480);
        QTest::newRow("on the second screen stays")
            << QRect(2000, 300, 696, 480) << titled << two << QRect(2000, 300, 696, 480);
        QTest::newRow("right of both screens moves onto the nearer")
            << QRect(4000, 300, 696, 480) << titled << two << QRect(3200 - 697, 300, 696, 480);
        QTest::newRow("in the gap above the second screen")
            << QRect(2000, 0, 696, 480) << titled << two << QRect(2000, 220, 696, 480);
        QTest::newRow("larger than the screen keeps its size at the corner")
            << QRect(-50, -50, 3000, 2000) << titled << one << QRect(1, 20, 3000, 2000);
        QTest::newRow("no screens known leaves it")
            << QRect(-5000, -5000, 696, 480) << titled << QList<QRect>() << QRect(-5000, -5000, 696, 480);
    }

    void placement()
    {
        QFETCH(QRect, stored);
        QFETCH(QMargins, frame);
        QFETCH(QList<QRect>, screens);
        QFETCH(QRect, placed);
        QCOMPARE(placedWindowRect(stored, frame, screens), placed);
    }

    // A start places the window, the window manager frames it, the close keeps its client rectangle:
    // ten rounds end where the first began.
    void tenStartsLeaveTheSameNumbers_data()
    {
        QTest::addColumn<QRect>("stored");
        QTest::newRow("the defaults") << QRect(282, 208, 696, 480);
        QTest::newRow("off the top") << QRect(282, -20, 696, 480);
        QTest::newRow("off the bottom right") << QRect(3000, 3000, 696, 480);
    }

    void tenStartsLeaveTheSameNumbers()
    {
        QFETCH(QRect, stored);
        const QList<QRect> screens {QRect(0, 0, 1280, 1024)};
        const QMargins frame(1, 20, 1, 1);
        const QRect first = placedWindowRect(stored, QMargins(), screens);
        QRect kept = first;
        for (int start = 0; start < 10; ++start) {
            const QRect client = placedWindowRect(kept, QMargins(), screens);
            const QRect framed = client.marginsAdded(frame);
            QVERIFY(framed.top() >= 0);
            kept = client;
        }
        QCOMPARE(kept, first);
    }
};

QTEST_GUILESS_MAIN(TestWindowPlacement)
#include "tst_windowplacement.moc"
