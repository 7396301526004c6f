#include "help/helpbook.h"
#include "help/helpviewer.h"
#include "support/nuvtestmain.h"
#include "support/scriptedprompts.h"
#include "support/xdgbrowserfixture.h"

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
#include <QTextBlock>
#include <QTextBrowser>
#include <QToolButton>
#include <QTreeWidget>

namespace {

QTreeWidgetItem *contentsItem(QTreeWidget *list, const QString &anchor)
{
    for (QTreeWidgetItemIterator it(list); *it; ++it) {
        if ((*it)->data(0, Qt::UserRole).toString() == anchor)
            return *it;
    }
    return nullptr;
}

} // namespace

class TestHelpViewer : public QObject
{
    Q_OBJECT

private:
    ScriptedPrompts m_scripted;
    std::unique_ptr<PromptsScope> m_scope;

private Q_SLOTS:
    void init()
    {
        m_scripted.clear();
        m_scope = std::make_unique<PromptsScope>(m_scripted);
    }

    void cleanup()
    {
        QVERIFY2(m_scripted.problems().isEmpty(), qPrintable(m_scripted.problems()));
        m_scope.reset();
    }

    void headingAnchor_data()
    {
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("anchor");

        QTest::newRow("words") << QStringLiteral("Backup and compaction") << QStringLiteral("backup-and-compaction");
        QTest::newRow("punctuation dropped") << QStringLiteral("What \"No selected records\" means!")
                                             << QStringLiteral("what-no-selected-records-means");
        QTest::newRow("dashes and blanks join once")
            << QStringLiteral("  Print -  preview ") << QStringLiteral("print-preview");
        QTest::newRow("letters beyond ASCII") << QStringLiteral("Über Äpfel") << QStringLiteral("über-äpfel");
    }

    void headingAnchor()
    {
        QFETCH(QString, heading);
        QFETCH(QString, anchor);
        QCOMPARE(::headingAnchor(heading), anchor);
    }

    void pageHasAnchorsAndLinks()
    {
        QTextDocument page;
        page.setHtml(helpPageHtml(QStringLiteral("# Guide\n\nSee [the tree](#the-search-tree).\n\n"
                                                 "## The search tree\n\nText.\n")));
        QStringList anchors;
        QStringList links;
        for (QTextBlock block = page.begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                anchors += it.fragment().charFormat().anchorNames();
                if (!it.fragment().charFormat().anchorHref().isEmpty())
                    links.append(it.fragment().charFormat().anchorHref());
            }
        }
        QCOMPARE(anchors, QStringList({u"guide"_s, u"the-search-tree"_s}));
        QCOMPARE(links, QStringList({u"#the-search-tree"_s}));
    }

    void opensTheHelpFileAndFollowsContents()
    {
        HelpViewer viewer;
        QVERIFY(viewer.showContents(QStringLiteral(NUV_BUILT_HELP_FILE)));
        QVERIFY(viewer.isVisible());
        QCOMPARE(viewer.helpFile(), QStringLiteral(NUV_BUILT_HELP_FILE));
        QCOMPARE(viewer.windowTitle(), QStringLiteral("NUV Help"));
        QVERIFY(viewer.ContentsList->topLevelItemCount() > 0);
        QVERIFY(viewer.HelpBrowser->toPlainText().contains(QStringLiteral("Backup")));
        QVERIFY(!viewer.ButtonBack->isEnabled());

        QTreeWidgetItem *item = contentsItem(viewer.ContentsList, QStringLiteral("backup-and-compaction"));
        QVERIFY(item);
        QCOMPARE(item->text(0), QStringLiteral("Backup and compaction"));
        const int topBefore = viewer.HelpBrowser->verticalScrollBar()->value();
        QTest::mouseClick(
            viewer.ContentsList->viewport(), Qt::LeftButton, {}, viewer.ContentsList->visualItemRect(item).center());
        QCOMPARE(viewer.HelpBrowser->source().fragment(), QStringLiteral("backup-and-compaction"));
        QVERIFY(viewer.HelpBrowser->verticalScrollBar()->value() > topBefore);
        QVERIFY(viewer.ButtonBack->isEnabled());

        viewer.ButtonBack->click();
        QCOMPARE(viewer.HelpBrowser->source().fragment(), QString());
        QCOMPARE(viewer.HelpBrowser->verticalScrollBar()->value(), topBefore);
        QVERIFY(viewer.ButtonForward->isEnabled());
        viewer.ButtonForward->click();
        QCOMPARE(viewer.HelpBrowser->source().fragment(), QStringLiteral("backup-and-compaction"));
        QCOMPARE(viewer.ContentsList->currentItem(), item);
    }

    // The one help window opens over the program rather than in a corner of the screen, and its contents
    // pane is wide enough for the longest section title.
    void opensOverTheProgramWithWholeTitles()
    {
        QWidget program;
        program.setGeometry(300, 200, 1000, 760);
        program.show();
        QVERIFY(QTest::qWaitForWindowExposed(&program));
        showHelpContents(QStringLiteral(NUV_BUILT_HELP_FILE), &program);
        HelpViewer *viewer = helpViewer();
        QVERIFY(viewer);
        QVERIFY(viewer->isVisible());
        const QPoint offset = viewer->frameGeometry().center() - program.frameGeometry().center();
        QVERIFY2(
            offset.manhattanLength() < 40, qPrintable(u"help window off by %1,%2"_s.arg(offset.x()).arg(offset.y())));
        QTreeWidget *list = viewer->ContentsList;
        const QFontMetrics metrics(list->font());
        for (QTreeWidgetItemIterator it(list); *it; ++it) {
            const int right = list->visualItemRect(*it).left() + metrics.horizontalAdvance((*it)->text(0));
            QVERIFY2(right <= list->viewport()->width(), qPrintable((*it)->text(0)));
        }
    }

    void followsALinkInThePage()
    {
        HelpViewer viewer;
        QVERIFY(viewer.showContents(QStringLiteral(NUV_BUILT_HELP_FILE)));
        Q_EMIT viewer.HelpBrowser->anchorClicked(QUrl(QStringLiteral("#the-search-tree")));
        QCOMPARE(viewer.HelpBrowser->source().fragment(), QStringLiteral("the-search-tree"));
        QCOMPARE(viewer.ContentsList->currentItem()->text(0), QStringLiteral("The search tree"));
    }

    // Tab walks the page's links and then leaves the page, each time the page is entered; Shift+Tab walks
    // them back; Ctrl+Tab leaves at once; Esc closes the window.
    void tabLeavesThePageAfterItsLastLink()
    {
        HelpViewer viewer;
        QVERIFY(viewer.showContents(QStringLiteral(NUV_BUILT_HELP_FILE)));
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        viewer.activateWindow();
        int links = 0;
        for (QTextBlock block = viewer.HelpBrowser->document()->begin(); block.isValid(); block = block.next()) {
            QString previous;
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QString href = it.fragment().charFormat().anchorHref();
                if (!href.isEmpty() && href != previous)
                    ++links;
                previous = href;
            }
        }
        QVERIFY(links > 2);
        auto stepsInPage = [&](bool forwards) {
            int steps = 0;
            while (QApplication::focusWidget() == viewer.HelpBrowser && steps <= links + 1) {
                QTest::keyClick(viewer.HelpBrowser, forwards ? Qt::Key_Tab : Qt::Key_Backtab);
                ++steps;
            }
            return steps;
        };
        for (int round = 0; round < 2; ++round) {
            viewer.HelpBrowser->setFocus(Qt::TabFocusReason);
            QCOMPARE(stepsInPage(true), links + 1);
        }
        viewer.HelpBrowser->setFocus(Qt::BacktabFocusReason);
        QCOMPARE(stepsInPage(false), links + 1);
        viewer.HelpBrowser->setFocus(Qt::TabFocusReason);
        QTest::keyClick(viewer.HelpBrowser, Qt::Key_Tab, Qt::ControlModifier);
        QVERIFY(QApplication::focusWidget() != viewer.HelpBrowser);

        QCOMPARE(QAccessible::queryAccessibleInterface(viewer.HelpBrowser)->role(), QAccessible::Document);
        QVERIFY(QAccessible::queryAccessibleInterface(viewer.HelpBrowser)->textInterface()->characterCount() > 1000);
        QCOMPARE(QAccessible::queryAccessibleInterface(&viewer)->role(), QAccessible::Window);

        QTest::keyClick(viewer.ContentsList, Qt::Key_Escape);
        QVERIFY(!viewer.isVisible());
    }

    // Every link of the manual to one of its sections reaches a heading, and every picture is in the file.
    void manualLinksAndPicturesResolve()
    {
        HelpViewer viewer;
        QVERIFY(viewer.showContents(QStringLiteral(NUV_BUILT_HELP_FILE)));
        QTextDocument *page = viewer.HelpBrowser->document();
        QSet<QString> anchors;
        QStringList links;
        int pictures = 0;
        for (QTextBlock block = page->begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat format = it.fragment().charFormat();
                for (const QString &name : format.anchorNames())
                    anchors.insert(name);
                if (format.anchorHref().startsWith(u'#'))
                    links.append(format.anchorHref().mid(1));
                if (format.isImageFormat()) {
                    const QUrl source = viewer.HelpBrowser->source().resolved(QUrl(format.toImageFormat().name()));
                    QVERIFY2(
                        !page->resource(QTextDocument::ImageResource, source).isNull(), qPrintable(source.toString()));
                    ++pictures;
                }
            }
        }
        QVERIFY(!links.isEmpty());
        for (const QString &link : std::as_const(links))
            QVERIFY2(anchors.contains(link), qPrintable(link));
        QVERIFY(pictures > 0);
    }

    void webLinksOpenInTheBrowser()
    {
        XdgBrowserFixture xdg;
        xdg.registerRecorder();
        HelpViewer viewer;
        QVERIFY(viewer.showContents(QStringLiteral(NUV_BUILT_HELP_FILE)));
        const QUrl before = viewer.HelpBrowser->source();
        Q_EMIT viewer.HelpBrowser->anchorClicked(QUrl(QStringLiteral("https://www.tavisham.example/nuv")));
        QVERIFY(xdg.waitForStarts(1));
        QCOMPARE(xdg.starts(), QList<QStringList>({{QStringLiteral("https://www.tavisham.example/nuv")}}));
        QCOMPARE(viewer.HelpBrowser->source(), before);
    }

    void findsInThePage()
    {
        HelpViewer viewer;
        QVERIFY(viewer.showContents(QStringLiteral(NUV_BUILT_HELP_FILE)));
        QTest::keyClicks(viewer.EditFind, QStringLiteral("CLIPBOARD"));
        const QTextCursor first = viewer.HelpBrowser->textCursor();
        QCOMPARE(first.selectedText().toLower(), QStringLiteral("clipboard"));
        QVERIFY(viewer.findInPage());
        QVERIFY(viewer.HelpBrowser->textCursor().position() > first.position());
        QVERIFY(viewer.findInPage(true));
        QCOMPARE(viewer.HelpBrowser->textCursor().position(), first.position());
        // Going back from the first place goes round to the last.
        QVERIFY(viewer.findInPage(true));
        QVERIFY(viewer.HelpBrowser->textCursor().position() > first.position());
        QVERIFY(viewer.LabelFindResult->text().isEmpty());

        viewer.EditFind->clear();
        QTest::keyClicks(viewer.EditFind, QStringLiteral("qqxqq"));
        QCOMPARE(viewer.LabelFindResult->text(), QStringLiteral("Not found"));
    }

    void reportsAMissingOrForeignFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");

        QTest::newRow("missing") << QByteArray() << QStringLiteral("Cannot find the help file NUV.HLP.");
        QTest::newRow("not a help file") << QByteArray("[Help]\nnot a bundle\n")
                                         << QStringLiteral(
                                                "The help file NUV.HLP cannot be read: it is not a NUV help file.");
    }

    void reportsAMissingOrForeignFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("NUV.HLP"));
        if (!content.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        HelpViewer viewer;
        QVERIFY(!viewer.showContents(path));
        QVERIFY(!viewer.isVisible());
        QCOMPARE(m_scripted.texts(), QStringList({message}));
        QCOMPARE(m_scripted.records().first().icon, MessageIcon::Error);
    }
};

NUV_TEST_MAIN(TestHelpViewer)
#include "tst_helpviewer.moc"
