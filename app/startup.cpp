#include "applog.h"
#include "copytoserver.h"
#include "deskwatch.h"
#include "legacyopen.h"
#include "pagecheck.h"
#include "startuplogic.h"
#include "tdialogoptions.h"
#include "textindexing.h"
#include "tformmain.h"
#include "tformsplash.h"

#include "records/recordclipboard.h"
#include "search/searchcontroller.h"
#include "store/tdaotable.h"
#include "tree/searchtreemanager.h"

#include "legacy/jetfile.h"
#include "legacy/processfiles.h"
#include "platform/accessiblenames.h"
#include "platform/errordisplay.h"
#include "platform/fileservices.h"
#include "platform/prompts.h"
#include "store/deletedrecords.h"
#include "store/duplicateindex.h"
#include "store/engine.h"
#include "store/filesync.h"
#include "store/serverengine.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTabWidget>
#include <QThread>

#include <cstdlib>

void TFormMain::FormCreate()
{
    m_settingsFile = m_locations.settingsFile();
    // What a write of the settings that was killed left beside the file.
    removeStaleTemporaryFiles(QFileInfo(m_settingsFile).absolutePath());
    m_helpFile = m_locations.helpFile();

    if (splashScreenWanted(m_settingsFile)) {
        FormSplash = new TFormSplash;
        FormSplash->showAndPaint();
        QThread::msleep(m_splashMs);
    }

    m_focusHook = connect(qApp, &QApplication::focusChanged, this, &TFormMain::ActiveControlChanged);
}

void TFormMain::FormShow()
{
    setWindowTitle(mainWindowCaption());

    m_frame.pageControlSearch->setCurrentWidget(m_frame.tabSearch);
    m_frame.pageControlSearch->setTabVisible(m_frame.pageControlSearch->indexOf(m_frame.tabSermonResults), false);
    TableSermons->Close();
    // The dialogs are created after the main window; their commands are connected here.
    wireSearchDialogs();
    wireRecordCommands();

    searchController()->FillSearchByLists();
    createSearchTree();

    {
        // The splash goes also when start-up ends with an error, or it would stay on top of everything.
        struct RemoveSplash
        {
            ~RemoveSplash()
            {
                if (FormSplash) {
                    FormSplash->hide();
                    delete FormSplash;
                    FormSplash = nullptr;
                }
            }
        } removeSplash;
        LoadSettingsAndConnect();
    }
    if (m_quitAtStart) {
        // Closed as a person closes it, once the start is over: the settings are saved as they were read.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    // Only now, with the window's style and fonts in place, do the toolbars know their widths.
    fitToolBarsToCaptions();
    nameToolBarExtensions(this);
    ToolBarSearch->setAccessibleName(QStringLiteral("Main toolbar"));
    ToolBarEditI->setAccessibleName(QStringLiteral("Illustration record toolbar"));
    ToolBarEditS->setAccessibleName(QStringLiteral("Sermon record toolbar"));
    ToolBarTree->setAccessibleName(QStringLiteral("Search tree toolbar"));
    // The window starts where a person starts: typing the first criterion.
    searchController()->focusFirstCriterion();
    QGuiApplication::clipboard()->clear();
    // Once the window is on the screen: the person sees the program while old deleted records go.
    QMetaObject::invokeMethod(this, &TFormMain::purgeDeletedRecords, Qt::QueuedConnection);
}

void TFormMain::purgeDeletedRecords()
{
    if (!MainDatabase.Connected() || MainDatabase.ReadOnly() || !MainDatabase.readOnlyReason().isEmpty())
        return;
    try {
        DeletedRecords::purge(MainDatabase.engineDatabase(), m_deletedRecordsDays, QDateTime::currentDateTime());
    } catch (const EEngineError &error) {
        prompts().showError(error.message());
    }
}

void TFormMain::LoadSettingsAndConnect()
{
    MainDatabase.Close();
    m_settingsFile = m_locations.settingsFile();

    const QString engineVersion
        = engineVersionFor(MainDatabase.UsesDynamicDao(), engineIsInstalled(), MainDatabase.Version());
    if (engineVersion.isEmpty()) {
        prompts().showMessage(QString::fromLatin1(kMsgNoEngine));
        std::exit(1);
    }
    MainDatabase.F_Set_DaoVersion(engineVersion);
    qCDebug(lcApp) << "start-up: settings" << m_settingsFile << "engine version" << engineVersion;

    double settingsVersion = 0.0;
    if (QFileInfo::exists(m_settingsFile)) {
        settingsVersion = applySettings();
    } else {
        SetResultsViewType(0);
        QString error;
        if (!provideDefaultCollection(m_locations, &error))
            prompts().showMessage(error);
        setDatabaseFromSetting(m_locations.defaultDatabase);
    }
    if (!m_databaseForThisRun.isEmpty())
        MainDatabase.F_Set_Database(m_databaseForThisRun);

    if (!runConnectionLoop()) {
        m_quitAtStart = true;
        return;
    }

    // A collection that cannot be written keeps its IDs; it is still searched.
    if (needsIdBackfill(settingsVersion) && MainDatabase.readOnlyReason().isEmpty())
        runIdBackfill();
}

void TFormMain::setDatabaseFromSetting(const QString &setting)
{
    // A server address is no path: it is kept and opened as written.
    const bool onServer = isServerAddress(setting);
    m_databaseSetting = onServer ? setting.trimmed() : localPathFromStored(setting);
    m_databaseSettingOpensAs = onServer ? setting.trimmed() : resolveStoredPath(setting, m_locations.settingsDir);
    MainDatabase.F_Set_Database(m_databaseSettingOpensAs);
}

bool TFormMain::runConnectionLoop()
{
    // An open that fails with an error (a damaged file, a file of another kind) counts as a failed attempt,
    // so start-up always ends with a database open and the splash gone.
    auto attempt = [this] {
        bool opened = false;
        runGuarded([&] { opened = OpenDatabase(MainDatabase.Database()); });
        return opened;
    };
    while (!attempt()) {
        // Cancel with no collection chosen is the way out: the program cannot go on without one.
        if (prompts().showModal(DialogOptions) != QDialog::Accepted && !MainDatabase.Connected()
            && prompts().askYesNo(MessageIcon::Confirmation, QString::fromLatin1(kMsgQuitWithoutDatabase)))
            return false;
    }
    return true;
}

void TFormMain::runIdBackfill()
{
    EngineDatabase &engine = MainDatabase.engineDatabase();
    // Both kinds or neither; a desk starting at the same moment waits, then finds nothing left to fill.
    EngineTransaction transaction(engine);
    engine.holdCollectionWork(QString::fromLatin1(kIdNumberingWork));
    executeStatement(RecordKind::Sermons, sermonIdBackfillStatement());
    executeStatement(RecordKind::Illustrations, illustrationIdBackfillStatement());
    transaction.commit();
}

int TFormMain::executeStatement(RecordKind kind, const QString &statement)
{
    TDaoTable &set = kind == RecordKind::Illustrations ? *TableIllustrations : *TableSermons;
    struct Restore
    {
        TDaoTable &set;
        QStringList lines;
        TParams params;
        ~Restore()
        {
            set.SQL().Clear();
            for (const QString &line : lines)
                set.SQL().Add(line);
            set.Params() = params;
        }
    } restore {set, set.SQL().lines(), set.Params()};

    set.SQL().Clear();
    set.SQL().Add(statement);
    return set.ExecuteSQL();
}

bool TFormMain::OpenDatabase(const QString &path)
{
    // A server address names no file: the connection says what keeps it from opening.
    const bool onServer = isServerAddress(path);
    // What a conversion of this collection killed before it ended left beside it.
    if (!onServer)
        removeStaleConversionFiles(path);
    if (!onServer && !QFileInfo(path).isFile()) {
        prompts().showMessage(QString::fromLatin1(kMsgNoDatabase));
        return false;
    }
    // A legacy Access collection is converted first, with the person's consent; No counts as a failed open.
    if (!onServer && isJetFile(path) && !offerLegacyConversion(this, path)) {
        prompts().showMessage(QString::fromLatin1(kMsgNotConverted));
        return false;
    }
    qCDebug(lcApp) << "opening the collection" << (onServer ? serverAddressWithoutSecrets(path) : path);
    MainDatabase.Close();
    MainDatabase.F_Set_Database(path);
    m_serverPrompts.takeCollectionToCopy();
    MainDatabase.Open();
    // An empty server database just made a collection may take the records of a file the person chose.
    if (const QString copyFrom = m_serverPrompts.takeCollectionToCopy(); onServer && !copyFrom.isEmpty()) {
        // The copy writes through a connection of its own, whose change notices this desk would take for another
        // desk's: connecting anew listens from after the copy.
        if (copyFileCollectionToServer(copyFrom, path, m_serverPrompts)) {
            MainDatabase.Close();
            MainDatabase.Open();
        }
    }

    const QStringList tables = MainDatabase.tableNames();
    if (!tables.contains(QStringLiteral("Illustrations"), Qt::CaseInsensitive)) {
        prompts().showMessage(QString::fromLatin1(kMsgNoIllustrationTable));
        return false;
    }
    if (!MainDatabase.ReadOnly())
        m_textIndexOffer.collectionOpened(MainDatabase.engineDatabase());
    m_deskWatch->collectionOpened();
    ensurePassageIndex(MainDatabase.engineDatabase(), this, !MainDatabase.ReadOnly());
    if (!MainDatabase.ReadOnly() && MainDatabase.readOnlyReason().isEmpty()) {
        try {
            DeletedRecords::ensureTables(MainDatabase.engineDatabase());
            DuplicateIndex::ensure(MainDatabase.engineDatabase());
        } catch (const EEngineError &) {
            // Deleting a record and finding duplicates make them again and report what stops them.
        }
    }
    if (onServer) {
        const ServerConnection &server = *MainDatabase.engineDatabase().server();
        setStatusText(0, QStringLiteral("Connected: %1 on %2").arg(server.database(), server.host()));
        return true;
    }
    setStatusText(0, connectedStatusText(path));
    setReadOnlyNote(MainDatabase.readOnlyReason());
    checkCollectionPages(path);
    return true;
}

void TFormMain::MMTBuildSearchIndexClick()
{
    if (MainDatabase.Connected() && !MainDatabase.ReadOnly())
        m_textIndexOffer.buildAsked(MainDatabase.engineDatabase());
}

// Reading every page takes a while on a large collection, so it happens beside the work, and begins once the
// window is up: the start does not share the machine with it.
void TFormMain::checkCollectionPages(const QString &path)
{
    constexpr int afterStartMs = 500;
    if (!m_pageCheck) {
        m_pageCheck = new PageCheck(this);
        connect(m_pageCheck, &PageCheck::damaged, this, &TFormMain::collectionDamaged);
    }
    m_pageCheck->startAfter(QFileInfo(path).absoluteFilePath(), afterStartMs);
}

void TFormMain::collectionDamaged(const QString &path, const QString &damage)
{
    if (!MainDatabase.Connected() || QFileInfo(MainDatabase.Database()).absoluteFilePath() != path)
        return;
    MainDatabase.markDamaged(damage);
    setReadOnlyNote(MainDatabase.readOnlyReason());
    prompts().showMessage(damagedCollectionText(path, damage));
}

void TFormMain::FormClose()
{
    SaveSettings();
    setSearchTreeSettings({}, {});
    m_searchTree.reset();
    MemoFont.reset();

    if (m_clipboard->count() > 0
        && prompts().askYesNo(MessageIcon::Information, QString::fromLatin1(kMsgClearClipboard)))
        QGuiApplication::clipboard()->clear();

    disconnect(m_focusHook);
}
