#include "app/appwindows.h"
#include "app/maincommands.h"
#include "app/tformmain.h"
#include "search/searchpage.h"
#include "search/tdialogfindpassage.h"
#include "store/tdaotable.h"
#include "support/appfixture.h"
#include "support/formmainparts.h"
#include "support/nuvtestmain.h"
#include "support/scriptedprompts.h"
#include "support/testcollection.h"
#include "tree/searchtreeview.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

void writeCollection(const QTemporaryDir &dir)
{
    QDir(dir.path()).mkpath(u"Data"_s);
    TestCollection c;
    c.addIllustration({{u"Title"_s, u"Lost sheep"_s}, {u"Text"_s, u"Luke 15:3-7"_s}});
    c.addIllustration({{u"Title"_s, u"Far country"_s}, {u"Text"_s, u"Lk 15:13"_s}});
    c.addIllustration({{u"Title"_s, u"Sower"_s}, {u"Text"_s, u"Mark 4:1-20"_s}});
    c.addSermon({{u"Title"_s, u"Two sons"_s}, {u"Main Text"_s, u"Luke 15:11-32"_s}});
    c.addSermon({{u"Title"_s, u"Seed"_s}, {u"Main Text"_s, u"Mk 4"_s}});
    c.write(dir, u"Data/vessa.mdb"_s);
}

QTreeWidgetItem *topLevelNode(const QTreeWidget *tree, const QString &caption)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        if (tree->topLevelItem(i)->text(0) == caption)
            return tree->topLevelItem(i);
    }
    return nullptr;
}

QStringList titles(TDaoTable *table)
{
    QStringList found;
    for (table->First(); !table->Eof(); table->Next())
        found << table->FieldByName(u"Title"_s).AsString();
    table->First();
    return found;
}

} // namespace

class TestFindPassageCommand : public QObject, AppTestFolder
{
    Q_OBJECT

private:
    void start()
    {
        createApplicationWindows(m_dir->path(), 0);
        FormMain->show();
        QVERIFY(QTest::qWaitForWindowExposed(FormMain));
    }

    void answerPassage(const QString &passage)
    {
        m_scripted->answerModal([passage](QDialog *dialog) {
            auto *find = static_cast<TDialogFindPassage *>(dialog);
            find->editPassage()->setText(passage);
            find->okBtn()->click();
            return dialog->result();
        });
    }

private Q_SLOTS:
    void init()
    {
        openFolder();
        writeCollection(*m_dir);
        writeIni(u"[App]\nVersion=2.01\nDatabase=.\\Data\\vessa.mdb\n[View]\nShowSplashScreen=0\n"_s);
        start();
    }

    void cleanup() { closeFolder(); }

    // The menu item and the toolbar button open the dialog; the passage fills both result pages.
    void commandOpensTheResultPages_data()
    {
        QTest::addColumn<bool>("fromMenu");
        QTest::newRow("menu") << true;
        QTest::newRow("toolbar") << false;
    }

    void commandOpensTheResultPages()
    {
        QFETCH(bool, fromMenu);
        QCOMPARE(FormMain->commands().MMSFindPassage->text(), u"Find &Passage..."_s);
        answerPassage(u"Luke 15"_s);
        if (fromMenu)
            FormMain->commands().MMSFindPassage->trigger();
        else
            FormMain->commands().ToolBtnFindPassage->click();
        QCOMPARE(
            formPart<QTabWidget>("PageControlSearch")->currentWidget(), formPart<QWidget>("TabIllustrationResults"));
        QCOMPARE(titles(formPart<TDaoTable>("TableIllustrations")), (QStringList {u"Lost sheep"_s, u"Far country"_s}));
        QCOMPARE(statusPanelText(1), u"Results: 2"_s);
        // The record commands work on the results as after any search.
        QVERIFY(FormMain->commands().MMEDeleteRecord->isEnabled());
        FormMain->searchPage()->comboBoxTableType()->setCurrentIndex(1);
        QCOMPARE(titles(formPart<TDaoTable>("TableSermons")), QStringList {u"Two sons"_s});
        QCOMPARE(m_scripted->texts(), QStringList());
    }

    void passageSearchReplaysAfterARestart()
    {
        answerPassage(u"Mk 4:3"_s);
        FormMain->commands().MMSFindPassage->trigger();
        QCOMPARE(titles(formPart<TDaoTable>("TableIllustrations")), QStringList {u"Sower"_s});
        formPart<SearchTreeView>("TreeViewSearch")->setSelectedNode(nullptr);
        FormMain->commands().MMSAddSearch->trigger();
        QVERIFY(topLevelNode(formPart<SearchTreeView>("TreeViewSearch"), u"Mk 4:3"_s));

        FormMain->close();
        destroyApplicationWindows();
        start();
        QVERIFY(!formPart<TDaoTable>("TableIllustrations")->Active());
        QTreeWidgetItem *saved = topLevelNode(formPart<SearchTreeView>("TreeViewSearch"), u"Mk 4:3"_s);
        QVERIFY(saved);
        formPart<SearchTreeView>("TreeViewSearch")->setSelectedNode(saved);
        QTreeWidget *tree = formPart<SearchTreeView>("TreeViewSearch");
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(saved).center());
        QCOMPARE(
            formPart<QTabWidget>("PageControlSearch")->currentWidget(), formPart<QWidget>("TabIllustrationResults"));
        QCOMPARE(titles(formPart<TDaoTable>("TableIllustrations")), QStringList {u"Sower"_s});
        QCOMPARE(titles(formPart<TDaoTable>("TableSermons")), QStringList {u"Seed"_s});
        QCOMPARE(m_scripted->texts(), QStringList());
    }
};

NUV_TEST_MAIN(TestFindPassageCommand)
#include "tst_findpassage.moc"
