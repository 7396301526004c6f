// The Tools menu's backup, compaction and emptying and the export button, as a person reaches them in the
// main window.

#include "app/appwindows.h"
#include "app/tformmain.h"
#include "maint/tdialogexport.h"
#include "records/trecordtoolbar.h"
#include "search/searchpage.h"
#include "store/schema.h"
#include "support/appfixture.h"
#include "support/formmainparts.h"
#include "support/nuvtestmain.h"
#include "support/testcollection.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

using namespace Qt::StringLiterals;

class TestMaintenance : public QObject, AppTestFolder
{
    Q_OBJECT

private:
    QString collectionPath() const { return m_dir->filePath(QStringLiteral("Data/vessa.mdb")); }
    void searchFaith()
    {
        QTest::keyClicks(FormMain->searchPage()->editSearch(0), u"faith"_s);
        QTest::keyClick(FormMain->searchPage()->editSearch(0), Qt::Key_Return);
        QCOMPARE(formPart<TDaoTable>("TableIllustrations")->RecordCount(), 2);
        QCOMPARE(statusPanelText(1), u"Results: 2"_s);
    }

private Q_SLOTS:
    void init()
    {
        openFolder();
        QDir(m_dir->path()).mkpath(QStringLiteral("Data"));
        TestCollection c;
        c.addIllustration(
            {{u"Title"_s, u"Lighthouse"_s}, {u"Topics"_s, u"Faithfulness"_s}, {u"Illustration"_s, u"A log."_s}});
        c.addIllustration({{u"Title"_s, u"Vine"_s}, {u"Topics"_s, u"Pruning"_s}, {u"Illustration"_s, u"A vine."_s}});
        c.addIllustration({{u"Title"_s, u"Map"_s}, {u"Topics"_s, u"Faith"_s}, {u"Illustration"_s, u"A map."_s}});
        c.addSermon({{u"Title"_s, u"Bread"_s}, {u"Sermon"_s, u"Bread."_s}});
        c.addTopic(QStringLiteral("Faith"));
        c.write(*m_dir, QStringLiteral("Data/vessa.mdb"));
        Schema::createExportTemplate(m_dir->filePath(QStringLiteral("dummy-export-I.mdb")), RecordKind::Illustrations);
        Schema::createExportTemplate(m_dir->filePath(QStringLiteral("dummy-export-S.mdb")), RecordKind::Sermons);
        writeIni(QStringLiteral("[App]\nVersion=2.01\nDatabase=.\\Data\\vessa.mdb\n[View]\nShowSplashScreen=0\n"));
        createApplicationWindows(m_dir->path(), 0);
        FormMain->show();
        QVERIFY(QTest::qWaitForWindowExposed(FormMain));
    }

    void cleanup() { closeFolder(); }

    // From the search page the export takes the result page shown last.
    void exportButtonWritesTheResultsShownLast()
    {
        searchFaith();
        FormMain->commands().MMSSearch->trigger();
        QCOMPARE(formPart<QTabWidget>("PageControlSearch")->currentWidget(), formPart<QWidget>("TabSearch"));
        m_scripted->answerModal([](QDialog *dialog) {
            dialog->findChild<QRadioButton *>(QStringLiteral("BtnExportAll"))->click();
            dialog->findChild<QPushButton *>(QStringLiteral("OKBtn"))->click();
            return dialog->result();
        });
        const QString out = m_dir->filePath(QStringLiteral("faith.mdb"));
        m_scripted->answerSaveFile(out, 1);
        FormMain->commands().ToolBtnExport->click();
        QCOMPARE(m_scripted->texts(), QStringList());
        QCOMPARE(queryFile(out, QStringLiteral("SELECT Title FROM IllustrationExport ORDER BY ExportNumber")),
            (QList<QVariantList> {{QStringLiteral("Lighthouse")}, {QStringLiteral("Map")}}));
    }

    void compactionLeavesTheResultsClosedAndTheCollectionOpen()
    {
        searchFaith();
        m_scripted->answerYes();
        FormMain->commands().MMTCompactDatabase->trigger();
        QCOMPARE(m_scripted->texts(),
            QStringList {QStringLiteral("Warning: This may take a while to complete!\nDo you wish to continue ?")});
        QVERIFY(FormMain->mainDatabase().Connected());
        QVERIFY(!formPart<TDaoTable>("TableIllustrations")->Active());
        QCOMPARE(statusPanelText(1), QString());
        QCOMPARE(countRowsOf(QStringLiteral("Illustrations")), 3);
        // The next search runs on the reconnected collection.
        FormMain->commands().MMSSearch->trigger();
        QTest::keyClick(FormMain->searchPage()->editSearch(0), Qt::Key_Return);
        QCOMPARE(formPart<TDaoTable>("TableIllustrations")->RecordCount(), 2);
    }

    void emptyingFromTheToolsMenu()
    {
        searchFaith();
        m_scripted->answerYes();
        FormMain->commands().MMTEmptyIllustrationTable->trigger();
        QCOMPARE(countRowsOf(QStringLiteral("Illustrations")), 0);
        QCOMPARE(countRowsOf(QStringLiteral("tblIllTopics")), 0);
        QCOMPARE(countRowsOf(QStringLiteral("Sermons")), 1);
        QVERIFY(!formPart<TDaoTable>("TableIllustrations")->Active());
        QCOMPARE(statusPanelText(1), QString());
        m_scripted->answerYes();
        FormMain->commands().MMTEmptySermonTable->trigger();
        QCOMPARE(countRowsOf(QStringLiteral("Sermons")), 0);
        QVERIFY(FormMain->mainDatabase().Connected());
    }

    // A command that closes the results leaves nothing for Delete and the moves to act on: only New stays.
    void recordCommandsRestWhenTheResultsClose_data()
    {
        QTest::addColumn<QByteArray>("command");
        QTest::newRow("compaction") << QByteArray("MMTCompactDatabase");
        QTest::newRow("emptying") << QByteArray("MMTEmptySermonTable");
    }

    void recordCommandsRestWhenTheResultsClose()
    {
        QFETCH(QByteArray, command);
        searchFaith();
        const MainCommands &c = FormMain->commands();
        const QList<QAction *> moves {
            c.MMEDeleteRecord, c.MMEFirstRecord, c.MMENextRecord, c.MMEPreviousRecord, c.MMELastRecord};
        for (const QAction *item : moves)
            QVERIFY2(item->isEnabled(), qPrintable(item->objectName()));
        m_scripted->answerYes();
        formPart<QAction>(command.constData())->trigger();
        QVERIFY(!formPart<TDaoTable>("TableIllustrations")->Active());
        for (const QAction *item : moves)
            QVERIFY2(!item->isEnabled(), qPrintable(item->objectName()));
        QVERIFY(c.MMENewRecord->isEnabled());
        for (const char *bar : {"ToolBarEditI", "ToolBarEditS"}) {
            auto *toolBar = formPart<TRecordToolBar>(bar);
            QVERIFY(toolBar->action(TRecordToolBar::New)->isEnabled());
            QVERIFY(!toolBar->action(TRecordToolBar::Delete)->isEnabled());
            QVERIFY(!toolBar->action(TRecordToolBar::Next)->isEnabled());
        }
    }

    void backupFromTheToolsMenu()
    {
        const QString target = m_dir->filePath(QStringLiteral("backup.mdb"));
        m_scripted->answerSaveFile(target);
        FormMain->commands().MMTBackupDatabase->trigger();
        QCOMPARE(m_scripted->records().first().file.initialDir, m_dir->filePath(QStringLiteral("Data/")));
        QCOMPARE(m_scripted->texts(), QStringList());
        QCOMPARE(queryFile(target, QStringLiteral("SELECT count(*) FROM Illustrations")).value(0).value(0).toInt(), 3);
    }

    void aFailedBackupIsShownWithTargetAndReason()
    {
        const QString target = m_dir->filePath(QStringLiteral("no such folder/backup.mdb"));
        m_scripted->answerSaveFile(target);
        FormMain->commands().MMTBackupDatabase->trigger();
        QCOMPARE(m_scripted->records().last().kind, PromptKind::Error);
        const QString shown = m_scripted->records().last().text;
        const QString prefix = QStringLiteral("Unable to backup database to '%1': ").arg(target);
        QVERIFY2(shown.startsWith(prefix) && shown.size() > prefix.size(), qPrintable(shown));
        QVERIFY(FormMain->mainDatabase().Connected());
    }

private:
    qint64 countRowsOf(const QString &table) const
    {
        return queryFile(collectionPath(), QStringLiteral("SELECT count(*) FROM \"%1\"").arg(table))
            .value(0)
            .value(0)
            .toLongLong();
    }
};

NUV_TEST_MAIN(TestMaintenance)
#include "tst_maintenance.moc"
