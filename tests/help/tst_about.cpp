#include "help/linklabel.h"
#include "help/tdialogabout.h"
#include "help/weblinks.h"
#include "support/nuvtestmain.h"
#include "support/xdgbrowserfixture.h"

#include <QAccessible>
#include <QApplication>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

class TestAbout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void layoutAndTexts()
    {
        TDialogAbout about(QStringLiteral("2.0.1"));
        QCOMPARE(about.objectName(), QStringLiteral("DialogAbout"));
        QCOMPARE(about.windowTitle(), QStringLiteral("NUV - About"));
        QCOMPARE(about.LabelAboutVersion->objectName(), QStringLiteral("LabelAboutVersion"));
        QCOMPARE(about.LabelAboutVersion->text(), QStringLiteral("2.0.1"));
        // 7551547 is 0x733A3B: red 0x3B, green 0x3A, blue 0x73.
        QCOMPARE(about.palette().color(QPalette::Window), QColor(0x3B, 0x3A, 0x73));
        QVERIFY(about.autoFillBackground());
        about.show();
        QVERIFY(!about.ImageLogo->pixmap().isNull());
        QCOMPARE(about.findChild<QLabel *>(QStringLiteral("LabelVersion"))->text(), QStringLiteral("Version:"));
        QCOMPARE(about.findChild<QLabel *>(QStringLiteral("LabelWeb"))->text(), QStringLiteral("Web:"));
        QCOMPARE(about.findChild<QLabel *>(QStringLiteral("LabelEmail"))->text(), QStringLiteral("Email:"));
        QCOMPARE(about.findChild<QLabel *>(QStringLiteral("LabelEmailAddress"))->text(), compilerEmailAddress());
        QVERIFY(about.ButtonOK->isDefault());
        QCOMPARE(about.ButtonOK->text(), QStringLiteral("OK"));
    }

    void addressLabels_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("shown");

        QTest::newRow("publisher") << QStringLiteral("LabelQlm") << int(WebLink::PublisherHome);
        QTest::newRow("compiler") << QStringLiteral("LabelMorvane") << int(WebLink::CompilerHome);
        QTest::newRow("developer") << QStringLiteral("LabelTsl") << int(WebLink::DeveloperHome);
    }

    void addressLabels()
    {
        QFETCH(QString, name);
        QFETCH(int, shown);
        TDialogAbout about(QStringLiteral("2.0.1"));
        auto *label = about.findChild<LinkLabel *>(name);
        QVERIFY(label);
        QCOMPARE(label->text(), webLinkAddress(WebLink(shown)));
        QCOMPARE(label->cursor().shape(), Qt::PointingHandCursor);
    }

    void okCloses()
    {
        TDialogAbout about(QStringLiteral("2.0.1"));
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        QTest::keyClick(&about, Qt::Key_Return);
        QVERIFY(!about.isVisible());
        QCOMPARE(about.result(), int(QDialog::Accepted));
    }

    void labelsOpenTheirPages_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("opened");

        QTest::newRow("publisher label opens the product page")
            << QStringLiteral("LabelQlm") << int(WebLink::ProductPage);
        QTest::newRow("compiler label opens the compiler's site")
            << QStringLiteral("LabelMorvane") << int(WebLink::CompilerHome);
        QTest::newRow("developer label opens the product page")
            << QStringLiteral("LabelTsl") << int(WebLink::ProductPage);
    }

    void labelsOpenTheirPages()
    {
        QFETCH(QString, name);
        QFETCH(int, opened);
        XdgBrowserFixture xdg;
        xdg.registerRecorder();

        TDialogAbout about(QStringLiteral("2.0.1"));
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        auto *label = about.findChild<LinkLabel *>(name);
        QTest::mouseClick(label, Qt::LeftButton);
        QVERIFY(xdg.waitForStarts(1));
        QCOMPARE(xdg.starts(), QList<QStringList>({{webLinkAddress(WebLink(opened))}}));
    }

    // A click opens the page and leaves the focus on OK, so Enter closes the box instead of opening the page
    // again. A screen reader reads the addresses as links, and Tab reaches each of them and the e-mail address.
    void enterAfterALinkWasClickedPressesOk()
    {
        XdgBrowserFixture xdg;
        xdg.registerRecorder();

        TDialogAbout about(QStringLiteral("2.0.1"));
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        QTest::mouseClick(about.LabelQlm, Qt::LeftButton);
        QVERIFY(xdg.waitForStarts(1));
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &about, Qt::Key_Return);
        QVERIFY(!about.isVisible());
        QCOMPARE(about.result(), int(QDialog::Accepted));
        QCOMPARE(xdg.starts().size(), 1);
    }

    void linksAreReadAsLinksAndReachedByTab()
    {
        TDialogAbout about(QStringLiteral("2.0.1"));
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        for (QWidget *link : {static_cast<QWidget *>(about.LabelQlm), static_cast<QWidget *>(about.LabelMorvane),
                 static_cast<QWidget *>(about.LabelTsl)}) {
            QAccessibleInterface *read = QAccessible::queryAccessibleInterface(link);
            QVERIFY(read);
            QCOMPARE(read->role(), QAccessible::Link);
            QCOMPARE(read->text(QAccessible::Name), static_cast<QLabel *>(link)->text());
        }
        QStringList reached;
        QWidget *start = QApplication::focusWidget();
        for (int i = 0; i < 8; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            if (QApplication::focusWidget() == start)
                break;
            reached << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(reached, QStringList({u"LabelQlm"_s, u"LabelMorvane"_s, u"LabelTsl"_s, u"LabelEmailAddress"_s}));
    }

    void labelOpensFromTheKeyboard()
    {
        XdgBrowserFixture xdg;
        xdg.registerRecorder();

        TDialogAbout about(QStringLiteral("2.0.1"));
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        QTest::keyClick(about.LabelMorvane, Qt::Key_Space);
        QVERIFY(xdg.waitForStarts(1));
        QCOMPARE(xdg.starts(), QList<QStringList>({{webLinkAddress(WebLink::CompilerHome)}}));
        QVERIFY(about.isVisible());
    }
};

NUV_TEST_MAIN(TestAbout)
#include "tst_about.moc"
