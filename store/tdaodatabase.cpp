#include "tdaodatabase.h"

#include "serverengine.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <utility>

namespace {

// SQLite stands in for both engine versions, so both count as installed when it is usable.
QStringList probeInstalledVersions()
{
    if (!engineIsInstalled())
        return {};
    return {QStringLiteral("3.5"), QStringLiteral("3.6")};
}

QString versionDetailsFor(const QString &version)
{
    return version == QLatin1String("3.5") ? QStringLiteral("3.51") : version;
}

QString executableFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
}

// The file to open is named after "DATABASE=" in a connect text such as ";DATABASE=/data/sup.mdb".
QString databaseFromConnect(const QString &connect)
{
    for (const QString &part : connect.split(QLatin1Char(';'))) {
        const QString trimmed = part.trimmed();
        if (trimmed.startsWith(QLatin1String("DATABASE="), Qt::CaseInsensitive))
            return trimmed.mid(9);
    }
    return {};
}

} // namespace

TDaoDatabase::TDaoDatabase()
{
    m_installedVersions = probeInstalledVersions();
    if (m_installedVersions.isEmpty())
        throw EDatabaseError(QStringLiteral("Cannot find DAO on your system!"));
    m_version = m_installedVersions.first() == QLatin1String("3.5") ? QStringLiteral("3.5") : QStringLiteral("3.6");
    recreateEngine();
}

TDaoDatabase::~TDaoDatabase()
{
    try {
        closeConnection();
    } catch (const std::exception &) {
        // The engine file is released by its own destructor; nothing else is left to do.
    }
}

void TDaoDatabase::refuseWhileConnected(const char *operation, const char *what) const
{
    if (Connected())
        throw EDatabaseError(QStringLiteral("TDaoDatabase.%1: Cannot change %2 while Database is connected!")
                                 .arg(QLatin1String(operation), QLatin1String(what)));
}

void TDaoDatabase::F_Set_Database(const QString &path)
{
    if (Connected())
        throw EDatabaseError(
            QStringLiteral("TDaoDatabase.F_Set_Database: Cannot set Database while Database is connected!"));
    m_database = path;
}

void TDaoDatabase::setDatabaseType(const QString &type)
{
    refuseWhileConnected("F_Set_DatabaseType", "DatabaseType");
    m_databaseType = type;
}

void TDaoDatabase::setExclusive(bool on)
{
    refuseWhileConnected("F_Set_Exclusive", "Exclusive mode");
    m_exclusive = on;
}

void TDaoDatabase::setReadOnly(bool on)
{
    refuseWhileConnected("F_Set_ReadOnly", "ReadOnly mode");
    m_readOnly = on;
}

void TDaoDatabase::setLoginPrompt(bool on)
{
    refuseWhileConnected("F_Set_LoginPrompt", "LoginPrompt mode");
    m_loginPrompt = on;
}

void TDaoDatabase::setUserName(const QString &name)
{
    refuseWhileConnected("F_Set_UserName", "UserName");
    m_userName = name;
}

void TDaoDatabase::setPassword(const QString &password)
{
    refuseWhileConnected("F_Set_Password", "Password");
    m_password = password;
}

void TDaoDatabase::setDatabasePassword(const QString &password)
{
    refuseWhileConnected("F_Set_DatabasePassword", "DatabasePassword");
    m_databasePassword = password;
}

void TDaoDatabase::setSystemDatabase(const QString &path)
{
    refuseWhileConnected("F_Set_SystemDatabase", "SystemDatabase");
    m_systemDatabase = path;
}

void TDaoDatabase::setSmartOpen(bool on)
{
    refuseWhileConnected("F_Set_SmartOpen", "SmartOpen mode");
    m_smartOpen = on;
}

void TDaoDatabase::setEngineType(int type)
{
    refuseWhileConnected("F_Set_EngineType", "EngineType");
    m_engineType = type;
}

void TDaoDatabase::setPrivateEngine(bool on)
{
    refuseWhileConnected("F_Set_PrivateEngine", "PrivateEngine mode");
    m_privateEngine = on;
}

void TDaoDatabase::setWorkspace(const QString &name)
{
    refuseWhileConnected("F_Set_Workspace", "Workspace");
    m_workspace = name;
}

void TDaoDatabase::setQueryTimeout(int seconds)
{
    refuseWhileConnected("F_Set_QueryTimeout", "QueryTimeout");
    m_queryTimeout = seconds;
}

void TDaoDatabase::setMdbVersionAutoDetect(bool on)
{
    refuseWhileConnected("F_Set_MdbVersionAutoDetect", "MdbVersionAutoDetect mode");
    m_mdbVersionAutoDetect = on;
}

void TDaoDatabase::setUsesDynamicDao(bool on)
{
    refuseWhileConnected("F_Set_UsesDynamicDao", "UsesDynamicDao mode");
    m_usesDynamicDao = on;
}

void TDaoDatabase::F_Set_DaoVersion(const QString &version)
{
    if (Connected())
        throw EDatabaseError(
            QStringLiteral("TDaoDatabase.F_Set_DaoVersion: Cannot set Dao Version while Database is connected!"));
    const QString previous = m_version;
    m_version = version.left(3);
    try {
        recreateEngine();
    } catch (...) {
        m_version = previous;
        recreateEngine();
        throw;
    }
}

QString TDaoDatabase::VersionInfo() const
{
    if (m_versionDetails.size() >= 3 && m_versionDetails[2] == QLatin1Char('5'))
        return QStringLiteral("(In Access'97 mode)");
    if (m_versionDetails.size() >= 3 && m_versionDetails[2] == QLatin1Char('6'))
        return QStringLiteral("(In Access'2000 mode)");
    return {};
}

void TDaoDatabase::recreateEngine()
{
    m_engine.close();
    if (!m_installedVersions.contains(m_version))
        throw EDatabaseError(QStringLiteral("Cannot create the engine of DAO version %1: it is not installed on your "
                                            "system!")
                                 .arg(m_version));
    m_versionDetails = versionDetailsFor(m_version);
    m_usesDynamicDao = true;
}

void TDaoDatabase::detectVersion()
{
    QFile file(m_database);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray header = file.read(160);
    if (header.size() < 160)
        return;
    if (m_installedVersions.contains(QLatin1String("3.5")))
        m_version = QStringLiteral("3.5");
    if (header[156] == '4' && header[157] == '.' && m_version == QLatin1String("3.5") && m_usesDynamicDao)
        m_version = QStringLiteral("3.6");
}

void TDaoDatabase::refreshDefinitions()
{
    m_tableNames = m_engine.tableNames();
    m_queryNames = m_engine.queryNames();
}

void TDaoDatabase::F_Set_Active(bool active)
{
    if (active == Connected())
        return;
    if (active)
        openConnection();
    else
        closeConnection();
}

void TDaoDatabase::openConnection()
{
    if (m_database.isEmpty())
        throw EDatabaseError(QStringLiteral("TDaoDatabase.F_Set_Active: Database property is not defined!"));
    if (m_databaseType.isEmpty())
        throw EDatabaseError(QStringLiteral("TDaoDatabase.F_Set_Active: DatabaseType property is not defined!"));
    // A server address names no file to look for.
    const bool onServer = isServerAddress(m_database);
    if (!onServer && m_mdbVersionAutoDetect && m_databaseType == QLatin1String("Access"))
        detectVersion();
    recreateEngine();
    if (!onServer && m_smartOpen && !QFileInfo::exists(m_database)) {
        const QString fileName = QFileInfo(QString(m_database).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
        m_database = executableFolder() + QLatin1Char('/') + fileName;
    }
    if (!onServer && !QFileInfo::exists(m_database))
        throw EDatabaseError(QStringLiteral("Cannot find Database:\n") + m_database);
    try {
        m_engine.open(m_database, m_exclusive, m_readOnly);
        if (m_queryTimeout != 60)
            m_engine.setBusyTimeout(m_queryTimeout * 1000);
        refreshDefinitions();
    } catch (...) {
        m_engine.close();
        m_tableNames.clear();
        m_queryNames.clear();
        throw;
    }
}

void TDaoDatabase::closeConnection()
{
    m_tableNames.clear();
    m_queryNames.clear();
    // A dataset may unregister itself while it closes.
    const std::vector<DaoDatasetLink *> datasets = std::exchange(m_datasets, {});
    for (DaoDatasetLink *dataset : datasets)
        dataset->connectionClosing();
    m_engine.close();
}

void TDaoDatabase::registerDataset(DaoDatasetLink *dataset)
{
    if (std::find(m_datasets.begin(), m_datasets.end(), dataset) == m_datasets.end())
        m_datasets.push_back(dataset);
}

void TDaoDatabase::unregisterDataset(DaoDatasetLink *dataset)
{
    m_datasets.erase(std::remove(m_datasets.begin(), m_datasets.end(), dataset), m_datasets.end());
}

void TDaoDatabase::CompactAccessDatabase(const QString &path, const QString &password)
{
    // SQLite files carry no password, so there is nothing to hand on.
    Q_UNUSED(password);
    if (isServerAddress(path))
        return vacuumServerCollection(path, m_engine.serverPrompts());
    if (Connected() && QFileInfo(path).canonicalFilePath() == QFileInfo(m_engine.path()).canonicalFilePath())
        throw EDatabaseError(
            QStringLiteral("TDaoDatabase.CompactAccessDatabase: Cannot compact Database while it is connected!"));
    compactDatabaseFile(path);
}

void TDaoDatabase::DeleteTable(const QString &name)
{
    refreshDefinitions();
    m_engine.deleteTable(name);
    refreshDefinitions();
}

QString TDaoDatabase::LinkedTableName(const QString &tableName)
{
    return QString(tableName).replace(QLatin1Char('.'), QLatin1Char('#'));
}

void TDaoDatabase::LinkExternalTable(
    const QString &database, const QString &tableName, const QString &tableType, int attributes)
{
    // Link attributes (a saved password, exclusive links) mean nothing to the engine.
    Q_UNUSED(attributes);
    const QString localName = LinkedTableName(tableName);
    QString connect = tableType;
    if (tableType.contains(QLatin1String("%s")))
        connect.replace(connect.indexOf(QLatin1String("%s")), 2, database);
    const QString file = databaseFromConnect(connect);
    if (file.isEmpty())
        throw EDatabaseError(
            QStringLiteral("TDaoDatabase.LinkExternalTable: The connect text \"%1\" names no DATABASE!").arg(connect));
    m_engine.linkExternalTable(localName, file, tableName);
}
