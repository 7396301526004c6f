#include "app/appwindows.h"
#include "app/startuplogic.h"
#include "app/tdialogoptions.h"
#include "app/textindexing.h"
#include "app/tformmain.h"
#include "app/tformsplash.h"
#include "app/toolbardock.h"
#include "app/tsettingsinifile.h"
#include "help/tdialogabout.h"
#include "maint/tdialogexport.h"
#include "maint/tdialogimport.h"
#include "platform/prompts.h"
#include "print/tdialogprint.h"
#include "print/treport1.h"
#include "records/recordoutput.h"
#include "records/tdialogfind.h"
#include "search/searchcontroller.h"
#include "search/searchpage.h"
#include "search/tdialogbrowselist.h"
#include "store/deletedrecords.h"
#include "store/engine.h"
#include "store/textindex.h"
#include "support/appfixture.h"
#include "support/filesizelimit.h"
#include "support/formmainparts.h"
#include "support/nuvtestmain.h"
#include "support/readonlypath.h"
#include "support/scriptedprompts.h"
#include "support/strayfiles.h"
#include "support/testcollection.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <set>

namespace {

// Illustrations 1 to 3 with the IDs 0, none and 345; sermons 1 and 2 with 0 and 777.
QString writeCollection(const QTemporaryDir &dir, const QString &relativePath)
{
    QDir(dir.path()).mkpath(QFileInfo(dir.filePath(relativePath)).path());
    TestCollection c;
    c.addIllustration({{"Title", "Zero"}, {"MorvaneID", 0}});
    c.addIllustration({{"Title", "Empty"}, {"MorvaneID", QVariant()}});
    c.addIllustration({{"Title", "Collection"}, {"MorvaneID", 345}});
    c.addSermon({{"Title", "Zero"}, {"Morv-serm-ID", 0}});
    c.addSermon({{"Title", "Collection"}, {"Morv-serm-ID", 777}});
    return c.write(dir, relativePath);
}

QList<qint64> ids(const QString &path, const QString &sql)
{
    QList<qint64> result;
    for (const QVariantList &row : queryFile(path, sql))
        result.append(row.at(0).isNull() ? -1 : row.at(0).toLongLong());
    return result;
}

QList<qint64> illustrationIds(const QString &path)
{
    return ids(path, "SELECT MorvaneID FROM Illustrations ORDER BY Number");
}

QList<qint64> sermonIds(const QString &path)
{
    return ids(path, "SELECT [Morv-serm-ID] FROM Sermons ORDER BY SermAuto");
}

void writeText(const QString &path, const QString &text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
}

// The text index's triggers in the file: three per record table once it is indexed.
qint64 textIndexTriggers(const QString &path)
{
    return queryFile(path, "SELECT count(*) FROM sqlite_schema WHERE type = 'trigger' AND name LIKE 'nuvindex%'")
        .value(0)
        .value(0)
        .toLongLong();
}

const QString kIniVersion201 = "[App]\nVersion=2.01\nDatabase=.\\Data\\vessa.mdb\n[View]\nShowSplashScreen=0\n";

} // namespace

class TestStartup : public QObject, AppTestFolder
{
    Q_OBJECT

private:
    QString m_collection;

    void start()
    {
        createApplicationWindows(m_dir->path(), 0);
        FormMain->show();
    }

private Q_SLOTS:
    void init()
    {
        openFolder();
        m_collection = writeCollection(*m_dir, "Data/vessa.mdb");
    }

    void cleanup() { closeFolder(); }

    void windowsAndTitle()
    {
        setUpApplication();
        QCOMPARE(applicationTitle(), QStringLiteral(" NUV"));
        // The desktop gets the program's own picture at both sizes.
        QCOMPARE(QApplication::windowIcon().availableSizes(), QList<QSize>({QSize(32, 32), QSize(256, 256)}));

        writeIni(kIniVersion201);
        start();
        QCOMPARE(FormMain->windowTitle(), QStringLiteral("NUV - V2.0.1"));
        QStringList windows;
        for (QObject *child : FormMain->children()) {
            if (auto *widget = qobject_cast<QWidget *>(child); widget && widget->isWindow())
                windows.append(widget->objectName());
        }
        // Report1 paints on a printer and is no window of its own.
        QCOMPARE(windows,
            QStringList({"DialogOptions", "DialogBrowseList", "DialogAbout", "DialogPrint", "DialogExport",
                "DialogImport", "DialogFind", "DialogDeletedRecords", "DialogDuplicates"}));
        QVERIFY(DialogOptions && DialogBrowseList && DialogAbout && DialogPrint && Report1 && DialogExport
            && DialogImport && DialogFind);
        QCOMPARE(FormMain->settingsFilePath(), m_dir->filePath("NUV.INI"));
        QCOMPARE(FormMain->helpFilePath(), m_dir->filePath("NUV.HLP"));
    }

    void startScenarios_data()
    {
        QTest::addColumn<QString>("ini");
        QTest::addColumn<bool>("splash");
        QTest::addColumn<bool>("backfill");
        QTest::addColumn<bool>("tabsShown");

        QTest::newRow("no settings file") << QString() << true << true << false;
        QTest::newRow("version 2.01") << kIniVersion201 << false << false << true;
        QTest::newRow("version 1.1") << QString(kIniVersion201).replace("2.01", "1.1") << false << true << true;
        QTest::newRow("no version key") << QString(kIniVersion201).remove("Version=2.01\n") << false << true << true;
        QTest::newRow("version written with a comma")
            << QString(kIniVersion201).replace("2.01", "2,01") << false << false << true;
        QTest::newRow("splash on in the file")
            << QString(kIniVersion201).replace("ShowSplashScreen=0", "ShowSplashScreen=1") << true << false << true;
    }

    void startScenarios()
    {
        QFETCH(QString, ini);
        QFETCH(bool, splash);
        QFETCH(bool, backfill);
        QFETCH(bool, tabsShown);
        if (!ini.isNull())
            writeIni(ini);
        QGuiApplication::clipboard()->setText("left over");

        createApplicationWindows(m_dir->path(), 0);
        QCOMPARE(FormSplash != nullptr, splash);
        FormMain->show();
        QVERIFY(!FormSplash);

        QCOMPARE(m_scripted->texts(), QStringList());
        QCOMPARE(statusPanelText(0), QStringLiteral("Connected: vessa.mdb"));
        QVERIFY(FormMain->mainDatabase().Connected());
        QCOMPARE(formPart<QTabWidget>("PageControlSearch")->currentWidget(), formPart<QWidget>("TabSearch"));
        QVERIFY(!formPart<QTabWidget>("PageControlSearch")->isTabVisible(2));
        QCOMPARE(FormMain->searchTabsShown(), tabsShown);
        QVERIFY(FormMain->isSimpleViewDown());
        QVERIFY(QGuiApplication::clipboard()->text().isEmpty());
        if (backfill) {
            QCOMPARE(illustrationIds(m_collection), QList<qint64>({1000001, 1000002, 345}));
            QCOMPARE(sermonIds(m_collection), QList<qint64>({1000001, 777}));
        } else {
            QCOMPARE(illustrationIds(m_collection), QList<qint64>({0, -1, 345}));
            QCOMPARE(sermonIds(m_collection), QList<qint64>({0, 777}));
        }

        FormMain->close();
        const TSettingsIniFile written(iniPath());
        QCOMPARE(written.ReadFloat("App", "Version", 0.0), 2.01);
        QCOMPARE(written.ReadString("App", "Database", ""), QStringLiteral("./Data/vessa.mdb"));
        QCOMPARE(written.ReadInteger("View", "ShowSearchTabs", -1), tabsShown ? 1 : 0);
        QCOMPARE(written.ReadInteger("View", "ShowSplashScreen", -1), splash ? 1 : 0);
    }

    void missingDatabaseAsksUntilAValidOneIsChosen()
    {
        writeIni(QString(kIniVersion201).replace(".\\Data\\vessa.mdb", "missing.mdb"));
        // Cancelling asks whether to quit; No brings the message and the dialog back, and browsing to a
        // collection ends the loop.
        QString shownPath;
        m_scripted->answerModal([](QDialog *) { return int(QDialog::Rejected); });
        m_scripted->answerNo();
        m_scripted->answerModal([&](QDialog *) {
            shownPath = DialogOptions->EditDatabaseName->text();
            DialogOptions->BtnOpenDatabse->click();
            return int(QDialog::Rejected);
        });
        m_scripted->answerOpenFile(m_collection);
        start();

        const QString noDatabase = QString::fromLatin1(kMsgNoDatabase);
        QCOMPARE(
            m_scripted->texts(), QStringList({noDatabase, QString::fromLatin1(kMsgQuitWithoutDatabase), noDatabase}));
        // The options dialog names the file the program looked for, beside the settings file.
        QCOMPARE(shownPath, m_dir->filePath("missing.mdb"));
        QCOMPARE(FormMain->mainDatabase().Database(), m_collection);
        QVERIFY(FormMain->mainDatabase().Connected());
        QCOMPARE(statusPanelText(0), QStringLiteral("Connected: vessa.mdb"));
    }

    void cancellingTheLoopCanQuit()
    {
        writeIni(QString(kIniVersion201).replace(".\\Data\\vessa.mdb", "missing.mdb"));
        m_scripted->answerModal([](QDialog *) { return int(QDialog::Rejected); });
        m_scripted->answerYes();
        start();

        QCOMPARE(m_scripted->texts(),
            QStringList({QString::fromLatin1(kMsgNoDatabase), QString::fromLatin1(kMsgQuitWithoutDatabase)}));
        QVERIFY(!FormMain->mainDatabase().Connected());
        QTRY_VERIFY(!FormMain->isVisible());
        // Quitting changes no setting.
        QCOMPARE(TSettingsIniFile(iniPath()).ReadString("App", "Database", ""), QStringLiteral("missing.mdb"));
    }

    void databaseWithoutIllustrationsIsRefused()
    {
        TestDatabase sermonsOnly(0);
        sermonsOnly.addTable(Schema::sermons());
        const QString path = sermonsOnly.write(*m_dir, "sermons.mdb");
        writeIni(QString(kIniVersion201).replace(".\\Data\\vessa.mdb", path));
        m_scripted->answerModal([](QDialog *) {
            DialogOptions->BtnOpenDatabse->click();
            return int(QDialog::Rejected);
        });
        m_scripted->answerOpenFile(m_collection);
        start();

        QCOMPARE(m_scripted->texts(), QStringList({QString::fromLatin1(kMsgNoIllustrationTable)}));
        QCOMPARE(FormMain->mainDatabase().Database(), m_collection);
        QCOMPARE(statusPanelText(0), QStringLiteral("Connected: vessa.mdb"));
    }

    void fileTheEngineRefusesCountsAsAFailedAttempt()
    {
        writeText(m_dir->filePath("notes.mdb"), "not a database");
        writeIni(QString(kIniVersion201).replace(".\\Data\\vessa.mdb", "notes.mdb"));
        m_scripted->answerModal([](QDialog *) {
            DialogOptions->BtnOpenDatabse->click();
            return int(QDialog::Rejected);
        });
        m_scripted->answerOpenFile(m_collection);
        start();

        QCOMPARE(m_scripted->records().first().kind, PromptKind::Error);
        QCOMPARE(FormMain->mainDatabase().Database(), m_collection);
        QVERIFY(FormMain->mainDatabase().Connected());
    }

    void failedStartUpStillRemovesTheSplash()
    {
        // No settings file: the splash shows and the back-fill runs, on a table without the ID column.
        QFile::remove(m_collection);
        TestDatabase odd(0);
        odd.addTable(
            TableDef {"Illustrations", {{"Number", ColumnKind::AutoNumber}, {"Title", ColumnKind::Text, 50}}, {}});
        odd.addTable(Schema::sermons());
        odd.writeFile(m_collection);

        createApplicationWindows(m_dir->path(), 0);
        QVERIFY(FormSplash);
        FormMain->show();
        QVERIFY(!FormSplash);
        QCOMPARE(m_scripted->records().size(), 1);
        QCOMPARE(m_scripted->records().first().kind, PromptKind::Error);
    }

    // Nothing the start-up shows or asks is under the splash, which stays on top of every other window.
    void noQuestionOfTheStartIsUnderTheSplash()
    {
        writeIni("[App]\nDatabase=missing.mdb\n[View]\nShowSplashScreen=1\n");
        QStringList shownUnder;
        m_scripted->setWatcher([&](const PromptRecord &record) {
            if (FormSplash && FormSplash->isVisible())
                shownUnder << record.text;
        });
        m_scripted->answerModal([](QDialog *) {
            DialogOptions->BtnOpenDatabse->click();
            return int(QDialog::Accepted);
        });
        m_scripted->answerOpenFile(m_collection);
        createApplicationWindows(m_dir->path(), 0);
        QVERIFY(FormSplash && FormSplash->isVisible());
        FormMain->show();
        QCOMPARE(m_scripted->records().size(), 3);
        QCOMPARE(shownUnder, QStringList());
        QVERIFY(FormMain->mainDatabase().Connected());
    }

    // A collection that cannot be written is searched all the same: no error at start, no ID back-fill,
    // and the status bar says why it is read-only.
    void readOnlyCollectionOpensReadOnly()
    {
        writeIni("[View]\nShowSplashScreen=0\n");
        const ReadOnlyPath readOnly(m_collection);
        if (!readOnly.isReadOnly())
            QSKIP("nothing is read-only for this user here");
        start();
        QCOMPARE(m_scripted->texts(), QStringList());
        QCOMPARE(statusPanelText(0), QStringLiteral("Connected: vessa.mdb"));
        const auto *note = formPart<QLabel>("StatusBarPanel2");
        QCOMPARE(note->text(), QStringLiteral("Read-only"));
        QCOMPARE(note->toolTip(),
            QStringLiteral("The collection is open read-only: the file is read-only. Searching works; records "
                           "cannot be changed."));
        QCOMPARE(illustrationIds(m_collection), QList<qint64>({0, -1, 345}));
        FormMain->close();
    }

    // Damaged pages are found beside the start: the user is told which file and what to do, and the collection
    // is read-only from then on.
    void damagedCollectionIsNamedAtOpen()
    {
        {
            EngineDatabase db;
            db.open(m_collection);
            db.executeNative(QStringLiteral("CREATE TABLE Filler (t TEXT); WITH RECURSIVE n(i) AS (SELECT 1 UNION "
                                            "ALL SELECT i + 1 FROM n WHERE i < 3000) INSERT INTO Filler SELECT "
                                            "printf('%0100d', i) FROM n"));
            QCOMPARE(db.damage(), QString());
        }
        QFile file(m_collection);
        QVERIFY(file.open(QIODevice::ReadWrite));
        const qint64 pageSize = 4096;
        QVERIFY(file.size() > 40 * pageSize);
        QVERIFY(file.seek(file.size() - 20 * pageSize));
        file.write(QByteArray(pageSize, '\x55'));
        file.close();

        writeIni(kIniVersion201);
        start();
        QTRY_COMPARE(m_scripted->texts().size(), 1);
        const QStringList texts = m_scripted->texts();
        QVERIFY2(
            texts.first().startsWith(QStringLiteral("The collection %1 is damaged (Page ")
                                         .arg(QDir::toNativeSeparators(QFileInfo(m_collection).absoluteFilePath()))),
            qPrintable(texts.first()));
        QVERIFY2(texts.first().endsWith(QStringLiteral("). NUV has opened it read-only, so that nothing more is lost; "
                                                       "searching still works. Restore the collection from a backup.")),
            qPrintable(texts.first()));
        QCOMPARE(statusPanelText(0), QStringLiteral("Connected: vessa.mdb"));
        QCOMPARE(statusPanelText(2), QStringLiteral("Read-only"));
        // Nothing may write into it, the index neither.
        QVERIFY(!FormMain->findChild<QAction *>(QStringLiteral("MMTBuildSearchIndex"))->isEnabled());
        FormMain->close();
    }

    // A start from another folder finds the collection beside the settings file and writes the setting back as
    // it was read.
    void relativeDatabaseIsReadBesideTheSettings()
    {
        writeIni(kIniVersion201);
        QTemporaryDir elsewhere;
        QVERIFY(QDir::setCurrent(elsewhere.path()));
        start();
        QVERIFY(FormMain->mainDatabase().Connected());
        QCOMPARE(FormMain->mainDatabase().Database(), m_collection);
        FormMain->close();
        QCOMPARE(TSettingsIniFile(iniPath()).ReadString("App", "Database", ""), QStringLiteral("./Data/vessa.mdb"));
        QDir::setCurrent(m_dir->path());
    }

    void databaseGivenForThisRunLeavesTheSetting()
    {
        writeIni(kIniVersion201);
        const QString other = writeCollection(*m_dir, "Lib/sermons.mdb");
        createApplicationWindows(m_dir->path(), 0);
        FormMain->setDatabaseForThisRun(other);
        FormMain->show();
        QCOMPARE(FormMain->mainDatabase().Database(), other);
        QCOMPARE(statusPanelText(0), QStringLiteral("Connected: sermons.mdb"));
        FormMain->close();
        QCOMPARE(TSettingsIniFile(iniPath()).ReadString("App", "Database", ""), QStringLiteral("./Data/vessa.mdb"));
    }

    // An installed program: settings in the user's config folder, the sample collection copied to the user's
    // data folder on the first start and named there by the settings.
    void installedProgramKeepsTheUsersFilesInTheirFolders()
    {
        QVERIFY(QDir(m_dir->path()).mkpath("share/Data"));
        QVERIFY(QFile::copy(m_collection, m_dir->filePath("share/Data/vessa.mdb")));
        const AppLocations locations {
            m_dir->filePath("config/NUV"), m_dir->filePath("share"), m_dir->filePath("data/NUV/Data/vessa.mdb")};
        createApplicationWindows(locations, 0);
        FormMain->show();
        QVERIFY(FormMain->mainDatabase().Connected());
        QCOMPARE(FormMain->mainDatabase().Database(), m_dir->filePath("data/NUV/Data/vessa.mdb"));
        QCOMPARE(FormMain->helpFilePath(), m_dir->filePath("share/NUV.HLP"));
        FormMain->close();
        const TSettingsIniFile written(m_dir->filePath("config/NUV/NUV.INI"));
        QCOMPARE(written.ReadString("App", "Database", ""), m_dir->filePath("data/NUV/Data/vessa.mdb"));
        QVERIFY(!QFileInfo::exists(iniPath()));
    }

    void statusBarNamesOnlyTheFile_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("text");
        QTest::newRow("Windows path") << "D:\\Lib\\sermons.mdb"
                                      << "Connected: sermons.mdb";
        QTest::newRow("relative path") << "./Data/vessa.mdb"
                                       << "Connected: vessa.mdb";
        QTest::newRow("bare name") << "vessa.mdb"
                                   << "Connected: vessa.mdb";
    }

    void statusBarNamesOnlyTheFile()
    {
        QFETCH(QString, path);
        QFETCH(QString, text);
        QCOMPARE(connectedStatusText(path), text);
    }

    // A collection written without the text index (an older file, another program's) gets it on opening;
    // its searches then find what they found before.
    // Once the window is shown, the deleted records older than the setting's days go; 0 days keeps them.
    void oldDeletedRecordsArePurgedAfterTheStart_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("30 days unless set") << QString() << QStringList {"Collection"};
        QTest::newRow("3 days") << "DeletedRecordsDays=3\n" << QStringList {};
        QTest::newRow("0 keeps them for ever") << "DeletedRecordsDays=0\n" << QStringList {"Collection", "Zero"};
    }

    void oldDeletedRecordsArePurgedAfterTheStart()
    {
        QFETCH(QString, setting);
        QFETCH(QStringList, left);
        {
            EngineDatabase db;
            db.open(m_collection);
            const QDateTime now = QDateTime::currentDateTime();
            DeletedRecords::keep(db, RecordKind::Illustrations, "SELECT Number FROM Illustrations WHERE Title = 'Zero'",
                {DeletedRecords::Why::Deleted, {}, now.addDays(-40)});
            DeletedRecords::keep(db, RecordKind::Illustrations,
                "SELECT Number FROM Illustrations WHERE Title = 'Collection'",
                {DeletedRecords::Why::Deleted, {}, now.addDays(-5)});
        }
        writeIni(kIniVersion201 + setting);
        start();
        QCoreApplication::processEvents();
        QStringList titles;
        for (const QVariantList &row :
            queryFile(m_collection, "SELECT Title FROM tblDeletedIllustrations ORDER BY Title"))
            titles.append(row.value(0).toString());
        QCOMPARE(titles, left);
        QVERIFY(m_scripted->texts().isEmpty());
    }

    void collectionWithoutTextIndexIsIndexedOnOpen()
    {
        writeIni(kIniVersion201);
        QCOMPARE(textIndexTriggers(m_collection), 0);
        start();
        QCOMPARE(textIndexTriggers(m_collection), 6);
        QVERIFY(m_scripted->texts().isEmpty());

        auto *page = FormMain->searchController()->pages().searchPage;
        page->comboBoxSearchBy(0)->setCurrentText("Title");
        page->editSearch(0)->setText("llect");
        FormMain->searchController()->RunSearchClick();
        QCOMPARE(statusPanelText(1), QStringLiteral("Results: 1"));
        QCOMPARE(
            formPart<TDaoTable>("TableIllustrations")->FieldByName("Title").AsString(), QStringLiteral("Collection"));

        // Opened again, an indexed collection is left as it is.
        const QString other = writeCollection(*m_dir, "Lib/other.mdb");
        QVERIFY(FormMain->OpenDatabase(other));
        QCOMPARE(textIndexTriggers(other), 6);
        QVERIFY(FormMain->OpenDatabase(m_collection));
        QCOMPARE(textIndexTriggers(m_collection), 6);
    }

    // After a Cancel the build waits: no collection opened later builds it until the person asks, or until the
    // program starts again.
    void cancelledIndexBuildWaitsUntilAsked()
    {
        const QString other = writeCollection(*m_dir, "Lib/other.mdb");
        bool cancel = true;
        int builds = 0;
        auto build = [&](EngineDatabase &db) {
            ++builds;
            return TextIndex::build(db, [&](qint64, qint64) { return !cancel; });
        };
        EngineDatabase db;
        db.open(m_collection);
        TextIndexOffer offer(build);
        offer.collectionOpened(db);
        QCOMPARE(builds, 1);
        QCOMPARE(textIndexTriggers(m_collection), 0);

        cancel = false;
        offer.collectionOpened(db);
        EngineDatabase otherDb;
        otherDb.open(other);
        offer.collectionOpened(otherDb);
        QCOMPARE(builds, 1);
        QCOMPARE(textIndexTriggers(m_collection), 0);
        QCOMPARE(textIndexTriggers(other), 0);

        offer.buildAsked(db);
        QCOMPARE(builds, 2);
        QCOMPARE(textIndexTriggers(m_collection), 6);
        // Built when asked, the next collection opened is built again without asking.
        offer.collectionOpened(otherDb);
        QCOMPARE(textIndexTriggers(other), 6);

        // The next start offers the build again, even after a Cancel.
        const QString third = writeCollection(*m_dir, "Lib/third.mdb");
        EngineDatabase thirdDb;
        thirdDb.open(third);
        cancel = true;
        offer.collectionOpened(thirdDb);
        QCOMPARE(textIndexTriggers(third), 0);
        cancel = false;
        TextIndexOffer nextStart(build);
        nextStart.collectionOpened(thirdDb);
        QCOMPARE(textIndexTriggers(third), 6);
    }

    // Tools > Build Search Index gives the open collection the index it lacks.
    void buildSearchIndexCommand()
    {
        writeIni(kIniVersion201);
        start();
        QCOMPARE(textIndexTriggers(m_collection), 6);
        {
            EngineDatabase db;
            db.open(m_collection);
            TextIndex::drop(db);
        }
        QCOMPARE(textIndexTriggers(m_collection), 0);
        auto *build = FormMain->findChild<QAction *>(QStringLiteral("MMTBuildSearchIndex"));
        QVERIFY(build);
        QCOMPARE(build->text(), QStringLiteral("Build Search Index"));
        QVERIFY(build->isEnabled());
        build->trigger();
        QCOMPARE(textIndexTriggers(m_collection), 6);
        QVERIFY(m_scripted->texts().isEmpty());
    }

    void reconnectShowsTheNewFile()
    {
        writeIni(kIniVersion201);
        start();
        const QString other = writeCollection(*m_dir, "Lib/sermons.mdb");
        QVERIFY(FormMain->OpenDatabase(other));
        QCOMPARE(statusPanelText(0), QStringLiteral("Connected: sermons.mdb"));
        QVERIFY(!FormMain->OpenDatabase(m_dir->filePath("gone.mdb")));
        QCOMPARE(statusPanelText(0), QStringLiteral("Connected: sermons.mdb"));
        QCOMPARE(FormMain->mainDatabase().Database(), other);
        QVERIFY(FormMain->mainDatabase().Connected());
        QCOMPARE(m_scripted->texts(), QStringList({QString::fromLatin1(kMsgNoDatabase)}));
        QCOMPARE(FormMain->statusBar()->findChildren<QLabel *>().size(), 3);
    }

    void viewSettingsAreAppliedAndKept()
    {
        writeIni(kIniVersion201
            + "SearchTreeToolBarAlignment=3\nShowToolBarButtonNames=0\nShowSearchTree=0\n"
              "EditToolBarAlignment=2\nShowSearchTreeToolBarCaptions=0\nManualStartID=1500000\n"
              "ShowSimpleInfoPanel=0\nDBGridAlignment=1\nResultsViewType=1\n"
              "DBMemoFontFontName=Liberation Serif\nDBMemoFontFontStyle=3\n"
              "[SearchTree]\nItemCount=0\n[Elsewhere]\nKey=kept\n");
        start();

        QCOMPARE(FormMain->treeToolBarAlignment(), int(AlignLeft));
        QCOMPARE(formPart<QToolBar>("ToolBarTree")->orientation(), Qt::Vertical);
        QVERIFY(!FormMain->treeToolBarCaptions());
        QCOMPARE(FormMain->commands().ToolBtnCopy->toolButtonStyle(), Qt::ToolButtonIconOnly);
        QVERIFY(FormMain->panelTreeView()->isHidden());
        QCOMPARE(qobject_cast<ToolBarDock *>(formPart<TRecordToolBar>("ToolBarEditS")->parentWidget())->alignment(),
            int(AlignBottom));
        QCOMPARE(FormMain->editToolBarAlignment(), int(AlignBottom));
        QCOMPARE(DialogOptions->manualStartId(), 1500000);
        QVERIFY(!DialogOptions->showSimpleInfo());
        QCOMPARE(FormMain->gridAlignment(), 1);
        QVERIFY(!FormMain->isSimpleViewDown());
        QCOMPARE(FormMain->memoFontSetting()->family(), QStringLiteral("Liberation Serif"));
        QVERIFY(FormMain->memoFontSetting()->bold() && FormMain->memoFontSetting()->italic());

        FormMain->close();
        const TSettingsIniFile written(iniPath());
        QCOMPARE(written.ReadString("View", "ShowToolBarButtonNames", ""), QStringLiteral("0"));
        QCOMPARE(written.ReadInteger("View", "SearchTreeToolBarAlignment", -1), 3);
        QCOMPARE(written.ReadInteger("View", "EditToolBarAlignment", -1), 2);
        QCOMPARE(written.ReadInteger("View", "ShowSearchTree", -1), 0);
        QCOMPARE(written.ReadInteger("View", "ManualStartID", -1), 1500000);
        QCOMPARE(written.ReadInteger("View", "ResultsViewType", -1), 1);
        QCOMPARE(written.ReadInteger("View", "DBMemoFontFontStyle", -1), 3);
        QCOMPARE(written.ReadString("Elsewhere", "Key", ""), QStringLiteral("kept"));
        // A section without items keeps the default roots, which are written back.
        QCOMPARE(written.ReadInteger("SearchTree", "ItemCount", -1), 3);
    }

    // Zero bytes, as a file cut short by a crash holds them, end no value: every key and the tree survive
    // a start and a close, and the damaged file is kept beside the new one.
    // A disk that is full when the window closes: the settings file keeps what it had, and the user is told.
    void aFullDiskAtCloseKeepsTheSettings()
    {
        const QString before = kIniVersion201 + QStringLiteral("[SearchTree]\nItemCount=1\nItem1=Folder\n");
        writeIni(before);
        start();
        {
            const FileSizeLimit fullDisk(before.size() + 16);
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Unable to write file"));
            FormMain->close();
        }
        QCOMPARE(m_scripted->texts(),
            QStringList {QStringLiteral("The settings could not be saved to '%1': %2. The file keeps the settings it "
                                        "had before, and the next start uses them.")
                             .arg(iniPath(), QString::fromLocal8Bit(std::strerror(EFBIG)))});
        QCOMPARE(m_scripted->records().first().icon, MessageIcon::Warning);
        QFile ini(iniPath());
        QVERIFY(ini.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(ini.readAll()), before);
        QCOMPARE(filesIn(m_dir->path()), QStringList {"NUV.INI"});
    }

    // A start clears what a killed write of the settings left beside them, and nothing else.
    void startRemovesWhatAKilledSettingsWriteLeft()
    {
        writeIni(kIniVersion201);
        const QString stale = temporaryNameOf(QStringLiteral("NUV.INI"), endedProcessId());
        placeFiles(m_dir->path(), {stale, QStringLiteral("NUV.INI.Ab12Cd")});
        start();
        QCOMPARE(filesIn(m_dir->path()), QStringList({"NUV.INI", "NUV.INI.Ab12Cd"}));
        FormMain->close();
    }

    void zeroBytesInTheSettingsLoseNothing()
    {
        const QByteArray damaged = QByteArrayLiteral("[App]\nVersion=2.01\nDatabase=.\\Data\\ves\0sa.mdb\n"
                                                     "[View]\nShowSplashScreen=0\nDBGridAlignment=1\nUnknown=7\n"
                                                     "[SearchTree]\nItemCount=2\nItem1Type=2\nItem1Name=Illustrations\n"
                                                     "Item1Expanded=1\nItem1Child=2\nItem2Type=3\nItem2Name=Grace\n")
            + QByteArray(512, '\0');
        QFile file(iniPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(damaged);
        file.close();

        start();
        QCOMPARE(m_scripted->texts(),
            QStringList {QStringLiteral("The settings file %1 is damaged: it holds 513 zero bytes, which are left out. "
                                        "NUV uses what it could read. When NUV closes, it keeps the damaged file as "
                                        "%1.bad and writes a new one.")
                             .arg(QDir::toNativeSeparators(iniPath()))});
        QCOMPARE(FormMain->gridAlignment(), 1);
        FormMain->close();

        QFile kept(iniPath() + QStringLiteral(".bad"));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), damaged);
        const TSettingsIniFile written(iniPath());
        QVERIFY(written.damage().isEmpty());
        QCOMPARE(written.ReadString("App", "Database", ""), QStringLiteral("./Data/vessa.mdb"));
        QCOMPARE(written.ReadInteger("View", "DBGridAlignment", -1), 1);
        QCOMPARE(written.ReadString("View", "Unknown", ""), QStringLiteral("7"));
        QCOMPARE(written.ReadString("SearchTree", "Item2Name", ""), QStringLiteral("Grace"));
    }

    void closeAsksAboutTheClipboard_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<bool>("cleared");
        QTest::newRow("empty record clipboard: no question") << 0 << false << false;
        QTest::newRow("records, Yes clears") << 2 << true << true;
        QTest::newRow("records, No keeps") << 2 << false << false;
    }

    void closeAsksAboutTheClipboard()
    {
        QFETCH(int, count);
        QFETCH(bool, yes);
        QFETCH(bool, cleared);
        writeIni(kIniVersion201);
        start();
        FormMain->searchController()->RunSearchClick();
        for (int i = 0; i < count; ++i)
            FormMain->commands().ToolBtnCopy->click();
        QCOMPARE(FormMain->recordOutput().clipboardCount(), count);
        QGuiApplication::clipboard()->setText("two records");
        if (count > 0)
            yes ? m_scripted->answerYes() : m_scripted->answerNo();

        FormMain->commands().MMFExit->trigger();

        QVERIFY(!FormMain->isVisible());
        QVERIFY(QFile::exists(iniPath()));
        const QStringList expected = count > 0 ? QStringList {QString::fromLatin1(kMsgClearClipboard)} : QStringList {};
        QCOMPARE(m_scripted->texts(), expected);
        if (count > 0)
            QCOMPARE(m_scripted->records().last().icon, MessageIcon::Information);
        QCOMPARE(QGuiApplication::clipboard()->text().isEmpty(), cleared);
    }

    void searchTabsFollowTheTableType()
    {
        writeIni(kIniVersion201);
        start();
        QTabWidget *pages = formPart<QTabWidget>("PageControlSearch");
        pages->setCurrentWidget(formPart<QWidget>("TabIllustrationResults"));
        FormMain->SetSearchTabsVisible(false);
        QVERIFY(pages->tabBar()->isHidden());
        QVERIFY(!FormMain->showSearchTabs());
        QCOMPARE(pages->currentWidget(), formPart<QWidget>("TabIllustrationResults"));
        FormMain->SetSearchTabsVisible(true);
        QVERIFY(!pages->tabBar()->isHidden());
        QVERIFY(pages->isTabVisible(0) && pages->isTabVisible(1) && !pages->isTabVisible(2));
        QVERIFY(FormMain->searchTabsShown());
    }

    void treeSelectionClearsWhenFocusLeavesTheTree()
    {
        writeIni(kIniVersion201);
        start();
        QTreeWidget *tree = formPart<SearchTreeView>("TreeViewSearch");
        auto *item = new QTreeWidgetItem(tree, QStringList {"Illustrations"});
        tree->setCurrentItem(item);

        auto *editor = new QLineEdit(tree->viewport());
        FormMain->ActiveControlChanged(tree, editor);
        QCOMPARE(tree->currentItem(), item);

        FormMain->ActiveControlChanged(tree, formPart<QTabWidget>("PageControlSearch"));
        QVERIFY(tree->selectedItems().isEmpty());
        QVERIFY(!tree->currentItem());
    }

    void toolbarCaptionSizes()
    {
        writeIni(kIniVersion201);
        start();
        auto sizes = [](QToolBar *bar) {
            std::set<std::pair<int, int>> result;
            for (QAction *action : bar->actions()) {
                if (QWidget *button = bar->widgetForAction(action))
                    result.insert({button->width(), button->height()});
            }
            return result;
        };
        FormMain->SetTreeToolBarCaptions(true);
        QCOMPARE(sizes(formPart<QToolBar>("ToolBarTree")), (std::set<std::pair<int, int>> {{38, 36}}));
        FormMain->SetTreeToolBarCaptions(false);
        QCOMPARE(sizes(formPart<QToolBar>("ToolBarTree")), (std::set<std::pair<int, int>> {{16, 16}}));
        QVERIFY(!FormMain->treeToolBarCaptions());
        FormMain->SetEditToolBarCaptions(false);
        QVERIFY(!FormMain->editToolBarCaptions());
        QCOMPARE(formPart<TRecordToolBar>("ToolBarEditS")->toolButtonStyle(), Qt::ToolButtonIconOnly);
    }

    void everyShortcutHasOneOwner()
    {
        writeIni(kIniVersion201);
        start();
        QStringList seen;
        for (QAction *action : FormMain->findChildren<QAction *>()) {
            // A key that works only where its own control has the focus is no window key.
            if (action->shortcut().isEmpty() || action->shortcutContext() == Qt::WidgetShortcut)
                continue;
            const QString key = action->shortcut().toString();
            QVERIFY2(!seen.contains(key), qPrintable(key + " is used twice"));
            seen.append(key);
        }
        QCOMPARE(FormMain->commands().MMECancelUpdate->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_A));
        QVERIFY(!FormMain->commands().MMECancelUpdate->isEnabled());
        QVERIFY(FormMain->commands().MMENewRecord->isEnabled());
    }

    void engineVersion_data()
    {
        QTest::addColumn<bool>("dynamic");
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QString>("version");
        QTest::newRow("installed engine") << true << true << "3.6";
        QTest::newRow("no engine: the program stops") << true << false << "";
        QTest::newRow("fixed version is not checked") << false << false << "3.5";
    }

    void engineVersion()
    {
        QFETCH(bool, dynamic);
        QFETCH(bool, installed);
        QFETCH(QString, version);
        QCOMPARE(engineVersionFor(dynamic, installed, "3.5"), version);
    }

    void statementTexts()
    {
        QCOMPARE(illustrationRenumberStatement(2000000),
            QStringLiteral("UPDATE [Illustrations] set [MorvaneID] = 2000000 + [Number] where [MorvaneID] >= 1000000"));
        QCOMPARE(sermonRenumberStatement(2000000),
            QStringLiteral(
                "UPDATE [Sermons] set [Morv-serm-ID] = 2000000 + [SermAuto] where [Morv-serm-ID] >= 1000000"));
        QCOMPARE(sermonIdBackfillStatement(),
            QStringLiteral("UPDATE [Sermons] set [Morv-serm-ID] = 1000000 + [SermAuto] where [Morv-serm-ID] = 0 or "
                           "[Morv-serm-ID] is null"));
        QCOMPARE(illustrationIdBackfillStatement(),
            QStringLiteral("UPDATE [Illustrations] set [MorvaneID] = 1000000 + [Number] where [MorvaneID] = 0 or "
                           "[MorvaneID] is null"));
        QVERIFY(needsIdBackfill(1.15) && !needsIdBackfill(1.16) && needsIdBackfill(0.0));
    }
};

NUV_TEST_MAIN(TestStartup)
#include "tst_startup.moc"
