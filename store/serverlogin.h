#pragma once

#include <QString>

#include <optional>

// What a server collection asks of the person who opens it. The program answers through its password box and
// the desktop keyring; tests answer from a script. The store never keeps a password beyond the connection.
struct ServerLogin
{
    QString host;
    QString database;
    QString user;
    // True when the server has just refused the password given for this login.
    bool refused = false;
};

class ServerPrompts
{
public:
    virtual ~ServerPrompts() = default;
    // The password for a login the server asks one for, or nothing when the person gives none.
    virtual std::optional<QString> password(const ServerLogin &login) = 0;
    // The server took the password that password() gave last.
    virtual void passwordAccepted(const ServerLogin &login) { static_cast<void>(login); }
    // Whether an empty database on a server may become a collection; `where` names it for the person.
    virtual bool createCollection(const QString &where) = 0;
};
