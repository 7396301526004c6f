// Starts and closes the main window ten times on a real X display with a window manager, which frames the
// window after it is placed; the position kept at each close is the position it was started at.
#include "app/appwindows.h"
#include "app/tformmain.h"
#include "app/tsettingsinifile.h"
#include "support/appfixture.h"
#include "support/nuvtestmain.h"
#include "support/testcollection.h"

#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

class TestWindowCycles : public QObject, AppTestFolder
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        openFolder();
        QDir(m_dir->path()).mkpath(QStringLiteral("Data"));
        TestCollection().write(*m_dir, QStringLiteral("Data/vessa.mdb"));
    }

    void cleanup() { closeFolder(); }

    void tenStartsKeepThePosition_data()
    {
        QTest::addColumn<QPoint>("stored");
        QTest::addColumn<bool>("onScreen");
        QTest::newRow("the defaults") << QPoint(282, 208) << true;
        QTest::newRow("near the top left corner") << QPoint(10, 30) << true;
        QTest::newRow("above the screen") << QPoint(100, -200) << false;
    }

    void tenStartsKeepThePosition()
    {
        QFETCH(QPoint, stored);
        QFETCH(bool, onScreen);
        writeIni(QStringLiteral("[App]\nTop=%1\nLeft=%2\nWidth=1100\nHeight=800\n[View]\nShowSplashScreen=0\n")
                     .arg(stored.y())
                     .arg(stored.x()));
        QList<QPoint> positions;
        for (int run = 0; run < 10; ++run) {
            createApplicationWindows(m_dir->path(), 0);
            FormMain->show();
            QVERIFY(QTest::qWaitForWindowExposed(FormMain));
            // The manager's frame is what moved the window before; close only once it is there.
            QTRY_VERIFY(FormMain->windowHandle()->frameMargins().top() > 0);
            FormMain->close();
            destroyApplicationWindows();
            const TSettingsIniFile ini(iniPath());
            positions << QPoint(ini.ReadInteger(QStringLiteral("App"), QStringLiteral("Left"), -1),
                ini.ReadInteger(QStringLiteral("App"), QStringLiteral("Top"), -1));
        }
        // A window off the screen is moved onto it at the first start and stays there.
        const QPoint first = positions.first();
        if (onScreen)
            QCOMPARE(first, stored);
        else
            QVERIFY2(first.y() >= 0 && first.x() == stored.x(),
                qPrintable(QStringLiteral("%1,%2").arg(first.x()).arg(first.y())));
        QCOMPARE(positions, QList<QPoint>(10, first));
    }

    // A dialog opens centred each time, not lower by the frame's title bar at each later opening.
    void dialogsOpenWhereTheyOpenedFirst_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name : {"DialogPrint", "DialogExport", "DialogImport", "DialogFind", "DialogAbout"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void dialogsOpenWhereTheyOpenedFirst()
    {
        QFETCH(QString, name);
        writeIni(QStringLiteral("[View]\nShowSplashScreen=0\n"));
        createApplicationWindows(m_dir->path(), 0);
        FormMain->show();
        QVERIFY(QTest::qWaitForWindowExposed(FormMain));
        QDialog *dialog = nullptr;
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->objectName() == name)
                dialog = qobject_cast<QDialog *>(window);
        }
        QVERIFY(dialog);
        QList<QRect> frames;
        for (int opening = 0; opening < 3; ++opening) {
            dialog->show();
            QVERIFY(QTest::qWaitForWindowExposed(dialog));
            QTRY_VERIFY(dialog->windowHandle()->frameMargins().top() > 0);
            frames << dialog->frameGeometry();
            dialog->hide();
        }
        FormMain->close();
        destroyApplicationWindows();
        QCOMPARE(frames.at(1), frames.at(0));
        QCOMPARE(frames.at(2), frames.at(0));
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // Centred but for the title bar, which the client's centring leaves out.
        QVERIFY(qAbs(frames.at(0).center().x() - screen.center().x()) <= 2);
        QVERIFY(qAbs(frames.at(0).center().y() - screen.center().y()) <= 30);
    }
};

NUV_TEST_MAIN(TestWindowCycles)
#include "windowcycles.moc"
