#include "importfixture.h"

#include "dbui/tdatasource.h"
#include "maint/tdialogimport.h"
#include "store/schema.h"
#include "support/nuvtestmain.h"
#include "support/scriptedprompts.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <sqlite3.h>

#include <algorithm>
#include <mutex>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

QVariantMap illustration(int morvaneId, const QString &title)
{
    return {{u"MorvaneID"_s, morvaneId}, {u"Title"_s, title}, {u"Topics"_s, u"Love"_s}};
}

// Reads every chosen file through a copy at `copy`, which release() removes; with no copy path it finds no
// command table in any file.
class CopyingSupplementFiles : public SupplementFiles
{
public:
    explicit CopyingSupplementFiles(const QString &copy)
        : m_copy(copy)
    { }

    std::optional<QString> open(const QString &chosenPath) override
    {
        asked.append(chosenPath);
        if (m_copy.isEmpty() || !QFile::copy(chosenPath, m_copy))
            return std::nullopt;
        return m_copy;
    }
    void release() override
    {
        if (!m_copy.isEmpty())
            QFile::remove(m_copy);
    }

    QStringList asked;

private:
    QString m_copy;
};

} // namespace

class TestDialogImport : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    int m_files = 0;
    std::unique_ptr<ScriptedPrompts> m_scripted;
    std::unique_ptr<PromptsScope> m_scope;
    std::unique_ptr<TDaoDatabase> m_collection;
    std::unique_ptr<CollectionResults> m_results;
    std::unique_ptr<TDialogImport> m_dialog;
    QString m_collectionPath;

    QString fileName(const char *stem) { return u"%1%2.mdb"_s.arg(QLatin1String(stem)).arg(++m_files); }

    // A collection of 2 illustrations to delete and 3 others, and the supplement of the worked example:
    // its rows add 5 illustrations and delete 2.
    QString exampleSupplement()
    {
        TestSupplement supplement;
        supplement.addCommand(u"AddRecords"_s, u"NewIll"_s, u"Morvane's Illustrations"_s, u"Add new illustrations"_s)
            .addCommand(u"DeleteRecords"_s, u"OldIll"_s, u"Illustrations"_s, u"Remove withdrawn illustrations"_s);
        for (int id = 101; id <= 105; ++id)
            supplement.addSourceRow(u"NewIll"_s, RecordKind::Illustrations, illustration(id, u"New"_s));
        for (int id : {1, 2})
            supplement.addSourceRow(u"OldIll"_s, RecordKind::Illustrations, illustration(id, QString()));
        return supplement.write(m_dir, fileName("supplement"));
    }

    void openThroughBrowse(const QString &path)
    {
        m_scripted->answerOpenFile(path);
        m_dialog->BtnOpenDatabse->click();
    }

    QStringList logLines() const { return m_dialog->MemoImportEvents->toPlainText().split(u'\n', Qt::SkipEmptyParts); }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void init()
    {
        m_scripted = std::make_unique<ScriptedPrompts>();
        m_scope = std::make_unique<PromptsScope>(*m_scripted);
        TestCollection collection;
        for (int id = 1; id <= 5; ++id)
            collection.addIllustration(illustration(id, u"Old"_s));
        m_collectionPath = collection.write(m_dir, fileName("collection"));
        m_collection = std::make_unique<TDaoDatabase>();
        m_collection->F_Set_Database(m_collectionPath);
        m_collection->Open();
        m_results = std::make_unique<CollectionResults>(*m_collection);
        m_dialog = std::make_unique<TDialogImport>(*m_collection, *m_results);
    }

    void cleanup()
    {
        m_dialog.reset();
        m_results.reset();
        m_collection.reset();
        QVERIFY2(m_scripted->problems().isEmpty(), qPrintable(m_scripted->problems()));
        m_scope.reset();
        m_scripted.reset();
    }

    void componentsAtStart()
    {
        QCOMPARE(m_dialog->windowTitle(), u"NUV - Import Database"_s);
        QCOMPARE(m_dialog->GroupBoxDatabase->title(), u"Import Database"_s);
        QVERIFY(m_dialog->EditDatabaseName->isReadOnly());
        QCOMPARE(m_dialog->EditDatabaseName->text(), QString());
        QCOMPARE(m_dialog->BtnOpenDatabse->text(), u"Browse..."_s);
        QCOMPARE(m_dialog->Label1->text(), u"Import database events:"_s);
        QCOMPARE(m_dialog->MemoImportEvents->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(m_dialog->MemoImportEvents->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(m_dialog->CheckBoxUpdateTopics->text(), u"Update Illustration Topics"_s);
        QVERIFY(!m_dialog->CheckBoxUpdateTopics->isChecked());
        QCOMPARE(m_dialog->BtnInstall->text(), u"Import"_s);
        QCOMPARE(m_dialog->BtnInstall->toolTip(), u"Install Imported database records"_s);
        QVERIFY(!m_dialog->BtnInstall->isEnabled());
        QCOMPARE(m_dialog->OKBtn->text(), u"&Close"_s);
        QVERIFY(m_dialog->OKBtn->isDefault());
        QCOMPARE(m_dialog->ImportDatabase.Version(), u"3.6"_s);
        QVERIFY(m_dialog->ImportDatabase.MdbVersionAutoDetect());
        QCOMPARE(m_dialog->DataSourceImportCommand->objectName(), u"DataSourceImportCommand"_s);
        QCOMPARE(m_dialog->DataSourceImportCommand->DataSet(), m_dialog->TableImportCommand);
        // Choosing a file is the first thing to do.
        m_dialog->show();
        QCOMPARE(m_dialog->focusWidget(), m_dialog->BtnOpenDatabse);
        m_dialog->reject();
    }

    void workedExampleLog()
    {
        const QString supplement = exampleSupplement();
        openThroughBrowse(supplement);
        QCOMPARE(m_scripted->records().at(0).file,
            FileDialogRequest(u"NUV - Open Database"_s, u"Access database (*.mdb)|*.mdb|All Files (*.*)|*.*"_s,
                u"*.mdb"_s, u".//Data"_s));
        QCOMPARE(m_dialog->EditDatabaseName->text(), supplement);
        QVERIFY(m_dialog->BtnInstall->isEnabled());
        QCOMPARE(
            logLines(), QStringList({u"TASK: Add new illustrations"_s, u"TASK: Remove withdrawn illustrations"_s}));

        m_dialog->BtnInstall->click();
        QCOMPARE(logLines(),
            QStringList({u"TASK: Add new illustrations"_s, u"TASK: Remove withdrawn illustrations"_s,
                u"EVENT: Deleting records"_s, u"RESULT: Deleted 2 records"_s, u"EVENT: Adding records"_s,
                u"RESULT: Added 5 records"_s}));
        // What a screen reader is told when the run ends.
        QCOMPARE(m_dialog->MemoImportEvents->accessibleDescription(),
            u"Import finished. RESULT: Deleted 2 records RESULT: Added 5 records"_s);
        QVERIFY(m_dialog->BtnInstall->isEnabled());
        QVERIFY(m_dialog->OKBtn->isEnabled());
        QCOMPARE(countIn(m_collectionPath, u"SELECT count(*) FROM Illustrations"_s), 8);

        // The next choice starts in the folder of the file open now.
        m_scripted->answerOpenFile(QString());
        m_dialog->BtnOpenDatabse->click();
        QCOMPARE(m_scripted->records().last().file.initialDir, m_dir.path());
    }

    // The tasks run beside the window: each log line reaches the window's thread as its step ends, while the
    // window's events go on and what the user does is dropped until the import ends.
    void theLogGrowsWhileTheTasksRun()
    {
        openThroughBrowse(exampleSupplement());
        QThread *const window = QThread::currentThread();
        struct Traced
        {
            std::mutex mutex;
            QList<std::pair<QThread *, QString>> statements;
        } traced;
        sqlite3_trace_v2(
            m_collection->engineDatabase().handle(), SQLITE_TRACE_STMT,
            [](unsigned, void *context, void *statement, void *) {
                auto *t = static_cast<Traced *>(context);
                const std::lock_guard lock(t->mutex);
                t->statements.append(
                    {QThread::currentThread(), QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt *>(statement)))});
                return 0;
            },
            &traced);
        auto insertsSoFar = [&] {
            const std::lock_guard lock(traced.mutex);
            return std::count_if(traced.statements.begin(), traced.statements.end(),
                [](const auto &s) { return s.second.startsWith(u"INSERT INTO [Illustrations]"_s); });
        };

        bool returned = false;
        bool timerRanDuringTheImport = false;
        QList<qint64> rowsAtEachResult;
        QList<qsizetype> insertsAtEachResult;
        bool everyLineOnTheWindowThread = true;
        bool hourglassThroughout = true;
        const QMetaObject::Connection watch
            = connect(m_dialog->MemoImportEvents, &QPlainTextEdit::textChanged, this, [&] {
                  everyLineOnTheWindowThread = everyLineOnTheWindowThread && QThread::currentThread() == window;
                  hourglassThroughout = hourglassThroughout && QGuiApplication::overrideCursor();
                  const QString last = logLines().value(logLines().size() - 1);
                  if (last == u"EVENT: Deleting records"_s) {
                      QTimer::singleShot(0, this, [&] { timerRanDuringTheImport = !returned; });
                      // A key that would press Browse... while the import runs.
                      QTest::keyClick(m_dialog->BtnOpenDatabse, Qt::Key_Space);
                  }
                  if (last.startsWith(u"RESULT:"_s)) {
                      rowsAtEachResult << countIn(m_collectionPath, u"SELECT count(*) FROM Illustrations"_s);
                      insertsAtEachResult << insertsSoFar();
                  }
              });
        const qsizetype promptsBefore = m_scripted->records().size();
        m_dialog->BtnInstall->click();
        returned = true;
        disconnect(watch);
        sqlite3_trace_v2(m_collection->engineDatabase().handle(), 0, nullptr, nullptr);

        QCOMPARE(logLines().mid(2),
            QStringList({u"EVENT: Deleting records"_s, u"RESULT: Deleted 2 records"_s, u"EVENT: Adding records"_s,
                u"RESULT: Added 5 records"_s}));
        QVERIFY(everyLineOnTheWindowThread);
        QVERIFY(hourglassThroughout);
        QVERIFY(timerRanDuringTheImport);
        // Each result arrived when its task had stayed in the file, and before the next task began.
        QCOMPARE(rowsAtEachResult, QList<qint64>({3, 8}));
        QCOMPARE(insertsAtEachResult, QList<qsizetype>({0, 1}));
        for (const auto &[thread, sql] : traced.statements) {
            if (sql.startsWith(u"INSERT INTO \"Illustrations\""_s)
                || sql.startsWith(u"DELETE FROM \"Illustrations\""_s))
                QVERIFY2(thread != window, qPrintable(sql));
        }
        QCOMPARE(m_scripted->records().size(), promptsBefore);
        QVERIFY(!QGuiApplication::overrideCursor());
        QVERIFY(m_dialog->BtnInstall->isEnabled());
    }

    void commandTableNameInAnyCase()
    {
        TestDatabase supplement(0);
        supplement.addTable(Schema::command(), u"TBLCOMMAND"_s)
            .addRow(u"TBLCOMMAND"_s, {{u"Command"_s, u"AddRecords"_s}, {u"Comments"_s, u"Shouted"_s}});
        openThroughBrowse(supplement.write(m_dir, fileName("capitals")));
        QCOMPARE(logLines(), QStringList({u"TASK: Shouted"_s}));
        QVERIFY(m_dialog->BtnInstall->isEnabled());
    }

    void refusedFiles()
    {
        openThroughBrowse(exampleSupplement());
        const QString shown = m_dialog->EditDatabaseName->text();

        openThroughBrowse(m_dir.filePath(u"missing.mdb"_s));
        QCOMPARE(
            m_scripted->texts(), QStringList({u"Unable to locate import database - please select a valid database"_s}));
        QVERIFY(m_dialog->BtnInstall->isEnabled());

        m_scripted->clear();
        openThroughBrowse(m_collectionPath);
        QCOMPARE(m_scripted->texts(), QStringList({u"Invalid import database - please select a valid database"_s}));
        QCOMPARE(m_scripted->records().last().icon, MessageIcon::None);
        QVERIFY(!m_dialog->BtnInstall->isEnabled());
        QVERIFY(!m_dialog->ImportDatabase.Connected());
        QCOMPARE(m_dialog->EditDatabaseName->text(), shown);

        m_scripted->clear();
        const QString text = m_dir.filePath(u"notes.mdb"_s);
        QFile file(text);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a database\n");
        file.close();
        openThroughBrowse(text);
        QCOMPARE(m_scripted->records().last().kind, PromptKind::Error);
        QVERIFY(!m_dialog->BtnInstall->isEnabled());
    }

    void anEngineErrorLeavesTheDialogUsable()
    {
        TableDef withoutTitle = Schema::illustrations();
        withoutTitle.columns.removeAt(withoutTitle.indexOf(u"Title"_s));
        TestSupplement supplement;
        supplement.addCommand(u"AddRecords"_s, u"NewIll"_s, u"Illustrations"_s, u"Add"_s);
        supplement.addTable(withoutTitle, u"NewIll"_s).addRow(u"NewIll"_s, {{u"MorvaneID"_s, 50}});
        openThroughBrowse(supplement.write(m_dir, fileName("broken")));
        m_dialog->BtnInstall->click();
        QCOMPARE(m_scripted->records().last().kind, PromptKind::Error);
        QVERIFY2(m_scripted->records().last().text.contains(u"Title"_s), qPrintable(m_scripted->records().last().text));
        QCOMPARE(logLines(), QStringList({u"TASK: Add"_s, u"EVENT: Adding records"_s}));
        QVERIFY(m_dialog->BtnInstall->isEnabled());
        QVERIFY(m_dialog->OKBtn->isEnabled());
        QVERIFY(!QGuiApplication::overrideCursor());
        QVERIFY(!m_collection->engineDatabase().isLinkedTable(u"NewIll"_s));
        QCOMPARE(countIn(m_collectionPath, u"SELECT count(*) FROM Illustrations"_s), 5);
    }

    void topicsCheckBoxWarnsWhenChecked()
    {
        m_dialog->CheckBoxUpdateTopics->click();
        QCOMPARE(m_scripted->texts(),
            QStringList({u"Warning: Please be aware that updating the topics is very time intensive\n and can take "
                         "several minutes!"_s}));
        QCOMPARE(m_scripted->records().last().icon, MessageIcon::Warning);
        m_dialog->CheckBoxUpdateTopics->click();
        QCOMPARE(m_scripted->texts().size(), 1);
    }

    void closingEmptiesTheDialogButKeepsTheCheckBox()
    {
        m_dialog->CheckBoxUpdateTopics->click();
        openThroughBrowse(exampleSupplement());
        m_dialog->show();
        m_dialog->OKBtn->click();
        QVERIFY(!m_dialog->isVisible());
        QCOMPARE(m_dialog->EditDatabaseName->text(), QString());
        QCOMPARE(m_dialog->MemoImportEvents->toPlainText(), QString());
        QVERIFY(!m_dialog->BtnInstall->isEnabled());
        QVERIFY(!m_dialog->ImportDatabase.Connected());
        QVERIFY(m_dialog->CheckBoxUpdateTopics->isChecked());
    }

    void theChosenFileMayBeReadThroughACopy()
    {
        const QString chosen = exampleSupplement();
        const QString copy = m_dir.filePath(u"readable-copy.mdb"_s);
        auto files = std::make_unique<CopyingSupplementFiles>(copy);
        CopyingSupplementFiles *seen = files.get();
        m_dialog = std::make_unique<TDialogImport>(*m_collection, *m_results, std::move(files));
        openThroughBrowse(chosen);
        QCOMPARE(seen->asked, QStringList({chosen}));
        QCOMPARE(m_dialog->EditDatabaseName->text(), chosen);
        QCOMPARE(m_dialog->ImportDatabase.Database(), copy);
        m_dialog->BtnInstall->click();
        QCOMPARE(countIn(m_collectionPath, u"SELECT count(*) FROM Illustrations"_s), 8);
        QVERIFY(QFile::exists(copy));
        m_dialog->show();
        m_dialog->OKBtn->click();
        QVERIFY(!QFile::exists(copy));
    }

    void aFileOfAnotherFormatWithoutCommandsIsRefused()
    {
        auto files = std::make_unique<CopyingSupplementFiles>(QString());
        m_dialog = std::make_unique<TDialogImport>(*m_collection, *m_results, std::move(files));
        openThroughBrowse(exampleSupplement());
        QCOMPARE(m_scripted->texts(), QStringList({u"Invalid import database - please select a valid database"_s}));
        QVERIFY(!m_dialog->BtnInstall->isEnabled());
        QVERIFY(!m_dialog->ImportDatabase.Connected());
    }
};

NUV_TEST_MAIN(TestDialogImport)
#include "tst_dialogimport.moc"
