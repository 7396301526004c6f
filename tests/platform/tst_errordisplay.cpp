#include "platform/errordisplay.h"
#include "platform/waitcursor.h"
#include "support/nuvtestmain.h"
#include "support/scriptedprompts.h"

#include <QPushButton>
#include <QTest>

#include <stdexcept>

namespace {

// A component error of another folder: a runtime_error with a UTF-8 message.
class EComponentError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Throws from its event handler whatever it was told to.
class ThrowingObject : public QObject
{
public:
    std::function<void()> thrower;

protected:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::User)
            thrower();
        return QObject::event(event);
    }
};

} // namespace

class TestErrorDisplay : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void errorEscapingAHandlerIsShown_data()
    {
        QTest::addColumn<std::function<void()>>("thrower");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("component error with UTF-8 text") << std::function<void()>([] {
            throw EComponentError("TDaoDatabase.F_Set_Active: Datei \xc2\xbbvessa.mdb\xc2\xab fehlt!");
        }) << QStringList {QString::fromUtf8("TDaoDatabase.F_Set_Active: Datei \xc2\xbbvessa.mdb\xc2\xab fehlt!")};
        QTest::newRow("standard exception")
            << std::function<void()>([] { throw std::out_of_range("index out of range"); })
            << QStringList {"index out of range"};
        QTest::newRow("silent abort") << std::function<void()>([] { throw EAbort(); }) << QStringList();
        QTest::newRow("not a standard exception")
            << std::function<void()>([] { throw 42; }) << QStringList {"Unknown error"};
    }

    void errorEscapingAHandlerIsShown()
    {
        QFETCH(std::function<void()>, thrower);
        QFETCH(QStringList, shown);
        ScriptedPrompts scripted;
        PromptsScope scope(scripted);
        ThrowingObject object;
        object.thrower = thrower;

        QEvent sent(QEvent::User);
        QCOMPARE(QCoreApplication::sendEvent(&object, &sent), false);
        QCOMPARE(scripted.texts(), shown);
        for (const PromptRecord &record : scripted.records()) {
            QCOMPARE(record.kind, PromptKind::Error);
            QCOMPARE(record.icon, MessageIcon::Error);
        }

        // The event loop goes on after the error, for posted events too.
        QCoreApplication::postEvent(&object, new QEvent(QEvent::User));
        QCoreApplication::processEvents();
        QCOMPARE(scripted.texts(), shown + shown);
    }

    void guardedClickHandlerShowsItsError()
    {
        ScriptedPrompts scripted;
        PromptsScope scope(scripted);
        QPushButton button(QStringLiteral("Run Search"));
        button.show();
        int clicks = 0;
        bool checkedSeen = true;
        connect(&button, &QPushButton::clicked, &button, guarded([&] {
            ++clicks;
            throw EComponentError("TDaoTable.Open: no such table");
        }));
        // A handler that takes the signal's argument gets it.
        connect(&button, &QPushButton::clicked, &button, guarded([&](bool checked) { checkedSeen = checked; }));
        QTest::mouseClick(&button, Qt::LeftButton);
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(clicks, 2);
        QCOMPARE(checkedSeen, false);
        QVERIFY(!button.isDown());
        QCOMPARE(scripted.texts(), QStringList({"TDaoTable.Open: no such table", "TDaoTable.Open: no such table"}));
    }

    void runGuardedShowsWhatEscapes()
    {
        ScriptedPrompts scripted;
        PromptsScope scope(scripted);
        QVERIFY(runGuarded([] {}));
        QVERIFY(!runGuarded([] { throw EComponentError("failed"); }));
        QVERIFY(!runGuarded([] { throw EAbort(); }));
        QCOMPARE(scripted.texts(), QStringList {"failed"});
    }

    void waitCursorIsRestoredOnEveryExit()
    {
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        {
            WaitCursor outer;
            QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
            QGuiApplication::setOverrideCursor(Qt::IBeamCursor);
            {
                WaitCursor inner;
                QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
            }
            QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::IBeamCursor);
            QGuiApplication::restoreOverrideCursor();
            QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        }
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);

        ScriptedPrompts scripted;
        PromptsScope scope(scripted);
        QVERIFY(!runGuarded([] {
            WaitCursor wait;
            throw EComponentError("engine failed");
        }));
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        QCOMPARE(scripted.texts(), QStringList {"engine failed"});
    }
};

NUV_TEST_MAIN(TestErrorDisplay)
#include "tst_errordisplay.moc"
