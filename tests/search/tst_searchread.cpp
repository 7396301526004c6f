#include "searchtesthost.h"

#include "search/searchread.h"
#include "store/engine.h"
#include "support/nuvtestmain.h"
#include "support/scriptedprompts.h"
#include "support/testcollection.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Counts without end: only the engine's interrupt stops it. Both engines read it.
const QString endlessCount
    = u"WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT count(*) FROM c"_s;

void pressEsc(QWidget *widget)
{
    QCoreApplication::postEvent(widget, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
}

// A collection whose view `Endless` never finishes reading.
QString endlessCollection(const QTemporaryDir &dir)
{
    const QString path = TestCollection().addIllustration({{u"Title"_s, u"grace"_s}}).write(dir);
    EngineDatabase db;
    db.open(path);
    db.executeNative(u"CREATE VIEW Endless AS "_s + endlessCount);
    return path;
}

} // namespace

class TestSearchRead : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Esc stops a read that would run for ever, whether it comes before the engine started the statement or
    // while it runs; clicks meanwhile reach nothing.
    void escStopsTheRead_data()
    {
        QTest::addColumn<bool>("escFirst");
        QTest::newRow("Esc while the statement runs") << false;
        QTest::newRow("Esc before the read began") << true;
    }
    void escStopsTheRead()
    {
        QFETCH(bool, escFirst);
        QTemporaryDir dir;
        EngineDatabase db;
        db.open(TestCollection().write(dir));
        QPushButton button(u"Elsewhere"_s);
        button.show();
        QSignalSpy clicked(&button, &QPushButton::clicked);

        QString failure;
        // Released by the interrupt: a read that waits for it begins only after Esc was handled.
        QSemaphore escSeen;
        auto pressMouse = [&](QEvent::Type type, Qt::MouseButtons buttons) {
            QCoreApplication::postEvent(
                &button, new QMouseEvent(type, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, buttons, Qt::NoModifier));
        };
        pressMouse(QEvent::MouseButtonPress, Qt::LeftButton);
        pressMouse(QEvent::MouseButtonRelease, Qt::NoButton);
        if (escFirst)
            pressEsc(&button);
        const bool finished = readOffThread(
            [&] {
                if (escFirst)
                    escSeen.acquire();
                else
                    QMetaObject::invokeMethod(
                        &button, [&] { pressEsc(&button); }, Qt::QueuedConnection);
                try {
                    EngineStatement count = db.prepare(endlessCount);
                    count.step();
                } catch (const EEngineError &e) {
                    failure = QString::fromUtf8(e.what());
                }
            },
            [&] {
                db.interrupt();
                escSeen.release();
            });
        QVERIFY(!finished);
        QVERIFY2(failure.contains(u"interrupt"_s), qPrintable(failure));
        QCOMPARE(clicked.count(), 0);
        // The connection works again afterwards.
        EngineStatement after = db.prepareJet(u"SELECT count(*) FROM Illustrations"_s);
        QVERIFY(after.step());
    }

    // A read that ends by itself reports so, with its result.
    void readThatEnds()
    {
        int value = 0;
        QVERIFY(readOffThread([&] { value = 42; }, [] { QFAIL("no interrupt without Esc"); }));
        QCOMPARE(value, 42);
    }

    // Esc during a search leaves the search page shown and the result closed, with no message; the next
    // search runs as usual.
    void escDuringSearchKeepsTheSearchPage()
    {
        QTemporaryDir dir;
        ScriptedPrompts prompts;
        PromptsScope scope(prompts);
        SearchTestHost host(endlessCollection(dir));
        host.show();
        host.setStatusText(1, u"Results: 1"_s);
        QTimer::singleShot(0, &host, [&] { pressEsc(&host); });
        host.controller.ExecuteSearch(RecordKind::Illustrations, u"SELECT * FROM Endless"_s);
        QVERIFY(!host.TableIllustrations.Active());
        QCOMPARE(host.frame.pageControlSearch->currentWidget(), host.frame.tabSearch);
        QCOMPARE(host.statusText(1), u"Results: 1"_s);
        QVERIFY(prompts.records().isEmpty());

        host.controller.ExecuteSearch(RecordKind::Illustrations, u"SELECT * FROM [Illustrations]"_s);
        QCOMPARE(host.frame.pageControlSearch->currentWidget(), host.frame.tabIllustrationResults);
        QCOMPARE(host.statusText(1), u"Results: 1"_s);
        QVERIFY(host.TableIllustrations.Active());
    }
};

NUV_TEST_MAIN(TestSearchRead)
#include "tst_searchread.moc"
