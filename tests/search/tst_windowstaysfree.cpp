#include "searchtesthost.h"

#include "gen/collectiongen.h"
#include "support/nuvtestmain.h"
#include "support/scriptedprompts.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sqlite3.h>

#include <atomic>

using namespace Qt::StringLiterals;

namespace {

constexpr int records = 200000;
constexpr int authorPosition = 5;

enum class Action
{
    Search,
    Sort,
    Browse
};

// Counts the engine's steps through a statement, on whichever thread runs it.
int countStep(void *steps)
{
    ++*static_cast<std::atomic<int> *>(steps);
    return 0;
}

} // namespace

// The long actions on a large collection leave the window's thread free: a timer posted while one runs is
// delivered while the engine is still part way through the action's statement, which a window held by the
// action could never do. How late the timer came at worst is printed, not judged: that is the benchmarks' work.
class TestWindowStaysFree : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_path;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_path = m_dir.filePath(u"large.mdb"_s);
        generateCollection(m_path, records, 0);
    }

    void timerIsDeliveredDuringTheAction_data()
    {
        QTest::addColumn<Action>("action");
        QTest::newRow("body search") << Action::Search;
        QTest::newRow("sort by a column title") << Action::Sort;
        QTest::newRow("browse list filled") << Action::Browse;
    }

    void timerIsDeliveredDuringTheAction()
    {
        QFETCH(Action, action);
        ScriptedPrompts prompts;
        PromptsScope scope(prompts);
        SearchTestHost host(m_path);
        host.show();
        if (action == Action::Sort) {
            host.controller.ExecuteSearch(RecordKind::Illustrations, u"SELECT * FROM [Illustrations]"_s);
            QCOMPARE(host.TableIllustrations.RecordCount(), records);
        }

        std::atomic<int> steps = 0;
        sqlite3 *engine = host.MainDatabase.engineDatabase().handle();
        sqlite3_progress_handler(engine, 1000, countStep, &steps);
        // What the engine had done by each beat of a timer that fires whenever the window's thread is free.
        QList<int> stepsAtBeats;
        QElapsedTimer clock;
        qint64 lastBeat = 0;
        qint64 latestMs = 0;
        QTimer beat;
        beat.setInterval(0);
        connect(&beat, &QTimer::timeout, this, [&] {
            stepsAtBeats << steps.load();
            latestMs = std::max(latestMs, clock.elapsed() - lastBeat);
            lastBeat = clock.elapsed();
        });
        clock.start();
        beat.start();
        switch (action) {
        case Action::Search:
            host.controller.ExecuteSearch(
                RecordKind::Illustrations, u"SELECT * FROM [Illustrations] WHERE [Illustration] Like \"*grace*\""_s);
            QVERIFY(host.TableIllustrations.RecordCount() > records / 20);
            break;
        case Action::Sort:
            host.illustrationResults()->TitleClick(0);
            QVERIFY(!host.TableIllustrations.SortedByText().isEmpty());
            break;
        case Action::Browse:
            QVERIFY(host.DialogBrowseList.InitBrowseList(authorPosition, host.searchPage()->editSearch(0)));
            QVERIFY(host.DialogBrowseList.listBoxItems()->count() > 100);
            break;
        }
        beat.stop();
        const qint64 actionMs = clock.elapsed();
        sqlite3_progress_handler(engine, 0, nullptr, nullptr);
        const int total = steps.load();

        QVERIFY(total > 1);
        const bool duringStatement
            = std::any_of(stepsAtBeats.begin(), stepsAtBeats.end(), [&](int done) { return done > 0 && done < total; });
        QVERIFY2(duringStatement, qPrintable(u"%1 beats, engine steps %2"_s.arg(stepsAtBeats.size()).arg(total)));
        qInfo("the action took %lld ms; the timer waited at most %lld ms", actionMs, latestMs);
        QVERIFY(prompts.records().isEmpty());
    }

    // Esc while the rows are sorted keeps their old order, and the next click sorts as the first would have;
    // Esc while the browse list fills leaves it empty and not shown.
    void escStopsTheAction_data()
    {
        QTest::addColumn<Action>("action");
        QTest::newRow("sort by a column title") << Action::Sort;
        QTest::newRow("browse list filled") << Action::Browse;
    }

    void escStopsTheAction()
    {
        QFETCH(Action, action);
        ScriptedPrompts prompts;
        PromptsScope scope(prompts);
        SearchTestHost host(m_path);
        host.show();
        host.controller.ExecuteSearch(RecordKind::Illustrations, u"SELECT * FROM [Illustrations]"_s);
        const qint64 firstKey = host.TableIllustrations.bookmarkAt(0).key();
        QTimer::singleShot(0, &host, [&] {
            QCoreApplication::postEvent(&host, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        });
        if (action == Action::Sort) {
            host.illustrationResults()->TitleClick(0);
            QCOMPARE(host.TableIllustrations.SortedByText(), QString());
            QCOMPARE(host.TableIllustrations.bookmarkAt(0).key(), firstKey);
            host.illustrationResults()->TitleClick(0);
            QVERIFY2(host.TableIllustrations.SortedByText().contains(u" ASC"_s),
                qPrintable(host.TableIllustrations.SortedByText()));
        } else {
            QVERIFY(!host.DialogBrowseList.InitBrowseList(authorPosition, host.searchPage()->editSearch(0)));
            QCOMPARE(host.DialogBrowseList.listBoxItems()->count(), 0);
        }
        QVERIFY(prompts.records().isEmpty());
    }
};

NUV_TEST_MAIN(TestWindowStaysFree)
#include "tst_windowstaysfree.moc"
