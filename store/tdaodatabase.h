#pragma once

#include "engine.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// A dataset opened on a connection; the connection closes it when it closes itself.
class DaoDatasetLink
{
public:
    virtual ~DaoDatasetLink() = default;
    virtual void connectionClosing() = 0;
};

// The connection component: one object per database file, owning one engine database.
// Setters that shape the connection refuse a change while connected, each with its own message.
class TDaoDatabase
{
public:
    TDaoDatabase();
    ~TDaoDatabase();
    TDaoDatabase(const TDaoDatabase &) = delete;
    TDaoDatabase &operator=(const TDaoDatabase &) = delete;

    QString Database() const { return m_database; }
    void F_Set_Database(const QString &path);
    QString DatabaseType() const { return m_databaseType; }
    void setDatabaseType(const QString &type);
    bool Exclusive() const { return m_exclusive; }
    void setExclusive(bool on);
    bool ReadOnly() const { return m_readOnly; }
    void setReadOnly(bool on);
    // LoginPrompt, UserName, Password, SystemDatabase, EngineType, PrivateEngine and Workspace are kept, set and
    // refused while connected as the component has them, but nothing reads them: a collection file has no
    // users, workgroup file or engine workspaces.
    bool LoginPrompt() const { return m_loginPrompt; }
    void setLoginPrompt(bool on);
    QString UserName() const { return m_userName; }
    void setUserName(const QString &name);
    QString Password() const { return m_password; }
    void setPassword(const QString &password);
    QString DatabasePassword() const { return m_databasePassword; }
    void setDatabasePassword(const QString &password);
    QString SystemDatabase() const { return m_systemDatabase; }
    void setSystemDatabase(const QString &path);
    bool SmartOpen() const { return m_smartOpen; }
    void setSmartOpen(bool on);
    int EngineType() const { return m_engineType; }
    void setEngineType(int type);
    bool PrivateEngine() const { return m_privateEngine; }
    void setPrivateEngine(bool on);
    QString Version() const { return m_version; }
    void F_Set_DaoVersion(const QString &version);
    QString Workspace() const { return m_workspace; }
    void setWorkspace(const QString &name);
    int QueryTimeout() const { return m_queryTimeout; }
    void setQueryTimeout(int seconds);
    bool MdbVersionAutoDetect() const { return m_mdbVersionAutoDetect; }
    void setMdbVersionAutoDetect(bool on);
    bool UsesDynamicDao() const { return m_usesDynamicDao; }
    void setUsesDynamicDao(bool on);

    bool Connected() const { return m_engine.isOpen(); }
    void F_Set_Active(bool active);
    void Open() { F_Set_Active(true); }
    void Close() { F_Set_Active(false); }

    QString VersionDetails() const { return m_versionDetails; }
    QString VersionInfo() const;
    QStringList installedVersions() const { return m_installedVersions; }
    QStringList tableNames() const { return m_tableNames; }
    QStringList queryNames() const { return m_queryNames; }
    // Why the open file is read-only although writing was asked for (the file or its folder is read-only,
    // or it was marked damaged), or empty; what checkDatabasePages() found, once marked.
    QString readOnlyReason() const { return m_engine.readOnlyReason(); }
    QString damage() const { return m_engine.damage(); }
    void markDamaged(const QString &damage) { m_engine.markDamaged(damage); }

    void CompactAccessDatabase(const QString &path, const QString &password);
    void DeleteTable(const QString &name);
    void LinkExternalTable(const QString &database, const QString &tableName, const QString &tableType, int attributes);
    // The name under which LinkExternalTable makes a table of another file a table of this database: the
    // table's own name with "#" for every ".", as Jet names its links.
    static QString LinkedTableName(const QString &tableName);

    // What a collection on a server asks of the person opening it (null: no password is asked for, and an empty
    // server database is not made a collection).
    void setServerPrompts(ServerPrompts *prompts) { m_engine.setServerPrompts(prompts); }

    // The engine database of an open connection, for datasets and statements.
    EngineDatabase &engineDatabase() { return m_engine; }

    void registerDataset(DaoDatasetLink *dataset);
    void unregisterDataset(DaoDatasetLink *dataset);
    const std::vector<DaoDatasetLink *> &datasets() const { return m_datasets; }

private:
    void refuseWhileConnected(const char *operation, const char *what) const;
    void openConnection();
    void closeConnection();
    void recreateEngine();
    void detectVersion();
    void refreshDefinitions();

    QString m_database;
    QString m_databaseType = QStringLiteral("Access");
    bool m_exclusive = false;
    bool m_readOnly = false;
    bool m_loginPrompt = false;
    QString m_userName = QStringLiteral("Admin");
    QString m_password;
    QString m_databasePassword;
    QString m_systemDatabase = QStringLiteral("system.mdb");
    bool m_smartOpen = true;
    int m_engineType = 2;
    bool m_privateEngine = false;
    QString m_version = QStringLiteral("3.5");
    QString m_workspace = QStringLiteral("DaoWorkspace");
    int m_queryTimeout = 60;
    bool m_mdbVersionAutoDetect = true;
    bool m_usesDynamicDao = true;

    QString m_versionDetails;
    QStringList m_installedVersions;
    QStringList m_tableNames;
    QStringList m_queryNames;
    EngineDatabase m_engine;
    std::vector<DaoDatasetLink *> m_datasets;
};
