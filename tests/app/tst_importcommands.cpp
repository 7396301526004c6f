// The import and the topics table as the main window's menu and toolbar reach them.

#include "app/appwindows.h"
#include "app/tformmain.h"
#include "maint/tdialogimport.h"
#include "search/searchpage.h"
#include "store/schema.h"
#include "support/appfixture.h"
#include "support/formmainparts.h"
#include "support/nuvtestmain.h"
#include "support/scriptedprompts.h"
#include "support/testcollection.h"

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

using namespace Qt::StringLiterals;

class TestImportCommands : public QObject, AppTestFolder
{
    Q_OBJECT

private:
    QString m_collection;

    QStringList topicNames() const
    {
        QStringList names;
        for (const QVariantList &row : queryFile(m_collection, u"SELECT Name FROM tblIllTopics ORDER BY Name"_s))
            names.append(row.value(0).toString());
        return names;
    }

private Q_SLOTS:
    void init()
    {
        openFolder();
        QDir(m_dir->path()).mkpath(u"Data"_s);
        TestCollection collection;
        collection.addIllustration(
            {{u"Title"_s, u"Lighthouse"_s}, {u"Topics"_s, u"Faith, Duty"_s}, {u"MorvaneID"_s, 1}});
        collection.addTopic(u"Unused"_s);
        m_collection = collection.write(*m_dir, u"Data/vessa.mdb"_s);
        writeIni(u"[App]\nVersion=2.01\nDatabase=.\\Data\\vessa.mdb\n[View]\nShowSplashScreen=0\n"_s);
        createApplicationWindows(m_dir->path(), 0);
        FormMain->show();
        QVERIFY(QTest::qWaitForWindowExposed(FormMain));
    }

    void cleanup() { closeFolder(); }

    void importFromMenuAndToolbar_data()
    {
        QTest::addColumn<bool>("fromToolbar");
        QTest::newRow("Tools menu, Import Database...") << false;
        QTest::newRow("Import on the toolbar") << true;
    }

    void importFromMenuAndToolbar()
    {
        QFETCH(bool, fromToolbar);
        TestSupplement supplement;
        supplement.addCommand(u"AddRecords"_s, u"NewIll"_s, u"Illustrations"_s, u"Add new illustrations"_s)
            .addSourceRow(u"NewIll"_s, RecordKind::Illustrations,
                {{u"Title"_s, u"Harbour"_s}, {u"Topics"_s, u"Hope"_s}, {u"MorvaneID"_s, 2}});
        const QString path = supplement.write(*m_dir, u"supplement.mdb"_s);
        FormMain->commands().MMSRun->trigger();
        QVERIFY(formPart<TDaoTable>("TableIllustrations")->Active());

        QStringList log;
        m_scripted->answerModal([&](QDialog *dialog) {
            auto *import = qobject_cast<TDialogImport *>(dialog);
            m_scripted->answerOpenFile(path);
            import->BtnOpenDatabse->click();
            import->BtnInstall->click();
            log = import->MemoImportEvents->toPlainText().split(u'\n');
            import->OKBtn->click();
            return dialog->result();
        });
        if (fromToolbar)
            FormMain->commands().ToolBtnImport->click();
        else
            FormMain->commands().MMTImportDatabase->trigger();

        QCOMPARE(m_scripted->records().first().text, u"DialogImport"_s);
        QCOMPARE(log,
            QStringList({u"TASK: Add new illustrations"_s, u"EVENT: Adding records"_s, u"RESULT: Added 1 records"_s}));
        // The result views stay empty until the next search.
        QVERIFY(!formPart<TDaoTable>("TableIllustrations")->Active());
        QCOMPARE(queryFile(m_collection, u"SELECT Title FROM Illustrations ORDER BY MorvaneID"_s),
            QList<QVariantList>({{u"Lighthouse"_s}, {u"Harbour"_s}}));
        QCOMPARE(DialogImport->EditDatabaseName->text(), QString());
    }

    void theFileDialogStartsInTheProgramsDataFolder()
    {
        // Started from another folder, as from a desktop menu.
        QVERIFY(QDir::setCurrent(QDir::rootPath()));
        m_scripted->answerModal([&](QDialog *dialog) {
            m_scripted->answerOpenFile(QString());
            qobject_cast<TDialogImport *>(dialog)->BtnOpenDatabse->click();
            return int(QDialog::Rejected);
        });
        FormMain->commands().MMTImportDatabase->trigger();
        QCOMPARE(m_scripted->records().last().file.initialDir, m_dir->filePath(u"Data"_s));
    }

    void topicsTableFromTheToolsMenu()
    {
        m_scripted->answerYes();
        FormMain->commands().MMTEmptyTopicsTable->trigger();
        QCOMPARE(topicNames(), QStringList());
        m_scripted->answerYes();
        FormMain->commands().MMTUpdateTopicsTable->trigger();
        QCOMPARE(topicNames(), QStringList({u"Duty"_s, u"Faith"_s}));
        QCOMPARE(m_scripted->texts().size(), 4);
        QCOMPARE(m_scripted->texts().last(), u"Topics Table has been updated successfully."_s);
    }
};

NUV_TEST_MAIN(TestImportCommands)
#include "tst_importcommands.moc"
