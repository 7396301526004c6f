// The Help menu, the help tool button and the supplement-update command as a person reaches them.

#include "app/appwindows.h"
#include "app/tformmain.h"
#include "help/helpviewer.h"
#include "help/tdialogabout.h"
#include "help/weblinks.h"
#include "support/appfixture.h"
#include "support/formmainparts.h"
#include "support/namedchild.h"
#include "support/nuvtestmain.h"
#include "support/testcollection.h"
#include "support/xdgbrowserfixture.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTextBrowser>
#include <QToolButton>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

class TestHelpMenu : public QObject, AppTestFolder
{
    Q_OBJECT

private:
    std::unique_ptr<XdgBrowserFixture> m_xdg;

private Q_SLOTS:
    void init()
    {
        openFolder();
        QDir(m_dir->path()).mkpath(QStringLiteral("Data"));
        TestCollection collection;
        collection.addIllustration({{u"Title"_s, u"Lighthouse"_s}});
        collection.write(*m_dir, QStringLiteral("Data/vessa.mdb"));
        writeIni(QStringLiteral("[App]\nVersion=2.01\nDatabase=.\\Data\\vessa.mdb\n[View]\nShowSplashScreen=0\n"));
        QVERIFY(QFile::copy(QStringLiteral(NUV_BUILT_HELP_FILE), m_dir->filePath(QStringLiteral("NUV.HLP"))));
        m_xdg = std::make_unique<XdgBrowserFixture>();
        m_xdg->registerRecorder();
        createApplicationWindows(m_dir->path(), 0);
        FormMain->show();
        QVERIFY(QTest::qWaitForWindowExposed(FormMain));
    }

    void cleanup()
    {
        closeFolder();
        m_xdg.reset();
    }

    void menuInOrder()
    {
        auto *menu = formPart<QMenu>("MMHelp");
        QVERIFY(menu);
        QCOMPARE(menu->title(), QStringLiteral("&Help"));
        QStringList items;
        for (QAction *action : menu->actions())
            items.append(action->isSeparator() ? QStringLiteral("-") : action->text());
        QCOMPARE(items,
            QStringList({u"NUV Help..."_s, u"-"_s, u"Qelmar Home Page"_s, u"Morvan Sermon Material Home Page"_s,
                u"Tavisham Software Ltd Home Page"_s, u"-"_s, u"Change Log"_s, u"Check for Updates"_s, u"-"_s,
                u"&About..."_s}));
        QCOMPARE(FormMain->commands().MMHHelp->shortcut(), QKeySequence(Qt::Key_F1));
        QVERIFY(!FormMain->commands().MMHHelp->icon().isNull());
        QCOMPARE(FormMain->commands().ToolBtnHelp->text(), u" Help F1 "_s);
        QCOMPARE(FormMain->commands().ToolBtnHelp->toolTip(), u"Open NUV help file"_s);
        QCOMPARE(FormMain->commands().MMTCheckSupplementUpdates->text(), u"Check for Supplement Updates..."_s);
    }

    void helpOpensTheHelpFile_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("menu") << QStringLiteral("MMHHelp");
        QTest::newRow("tool button") << QStringLiteral("ToolBtnHelp");
        QTest::newRow("F1") << QStringLiteral("F1");
    }

    void helpOpensTheHelpFile()
    {
        QFETCH(QString, command);
        if (command == u"MMHHelp")
            FormMain->commands().MMHHelp->trigger();
        else if (command == u"ToolBtnHelp")
            FormMain->commands().ToolBtnHelp->click();
        else
            QTest::keyClick(FormMain, Qt::Key_F1);
        HelpViewer *viewer = helpViewer();
        QVERIFY(viewer);
        QVERIFY(viewer->isVisible());
        QCOMPARE(viewer->helpFile(), FormMain->helpFilePath());
        QVERIFY(viewer->ContentsList->topLevelItemCount() > 0);
        QVERIFY(!viewer->HelpBrowser->toPlainText().isEmpty());
    }

    void aboutShowsModally()
    {
        m_scripted->answerModal([](QDialog *dialog) {
            auto *about = qobject_cast<TDialogAbout *>(dialog);
            return about && about->LabelAboutVersion->text() == u"2.0.1" ? int(QDialog::Accepted) : -1;
        });
        FormMain->commands().MMHAbout->trigger();
        QCOMPARE(m_scripted->records().size(), 1);
        QCOMPARE(m_scripted->records().first().text, QStringLiteral("DialogAbout"));
    }

    void webLinks_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("link");
        QTest::newRow("publisher") << QStringLiteral("MMHQlmHomePage") << int(WebLink::PublisherHome);
        QTest::newRow("compiler") << QStringLiteral("MMHMorvanHomePage") << int(WebLink::CompilerHome);
        QTest::newRow("developer") << QStringLiteral("MMHTslHomePage") << int(WebLink::DeveloperHome);
        QTest::newRow("change log") << QStringLiteral("MMHChangeLog") << int(WebLink::ChangeLog);
        QTest::newRow("updates") << QStringLiteral("MMHUpdates") << int(WebLink::ProductPage);
    }

    void webLinks()
    {
        QFETCH(QString, item);
        QFETCH(int, link);
        namedChild<QAction>(FormMain, item)->trigger();
        QVERIFY(m_xdg->waitForStarts(1));
        QCOMPARE(m_xdg->starts(), QList<QStringList>({{webLinkAddress(WebLink(link))}}));
        QVERIFY(m_scripted->records().isEmpty());
    }

    // No opens nothing: after a No and then a Yes, the one start there is is the Yes.
    void supplementUpdatesAsksFirst()
    {
        m_scripted->answerNo();
        FormMain->commands().MMTCheckSupplementUpdates->trigger();
        QCOMPARE(m_scripted->texts(), QStringList({QString::fromLatin1(kMsgOpenSupplementSite)}));
        QCOMPARE(m_scripted->records().first().icon, MessageIcon::Warning);
        QCOMPARE(m_scripted->records().first().kind, PromptKind::Question);
        QVERIFY(m_xdg->starts().isEmpty());

        m_scripted->answerYes();
        FormMain->commands().MMTCheckSupplementUpdates->trigger();
        QVERIFY(m_xdg->waitForStarts(1));
        QCOMPARE(m_xdg->starts(), QList<QStringList>({{webLinkAddress(WebLink::SupplementDownload)}}));
    }
};

NUV_TEST_MAIN(TestHelpMenu)
#include "tst_helpmenu.moc"
