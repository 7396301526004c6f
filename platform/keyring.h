#pragma once

#include <QString>

#include <optional>

// Where a remembered server password is kept: the desktop keyring (the Secret Service, through libsecret).
// Nothing of it is written anywhere else; with no keyring running every call fails quietly.
class PasswordStore
{
public:
    virtual ~PasswordStore() = default;
    virtual std::optional<QString> lookup(const QString &host, const QString &database, const QString &user) = 0;
    // False when there is no keyring to keep it in.
    virtual bool store(const QString &host, const QString &database, const QString &user, const QString &password) = 0;
    virtual void forget(const QString &host, const QString &database, const QString &user) = 0;
};

// The desktop keyring.
class DesktopKeyring : public PasswordStore
{
public:
    std::optional<QString> lookup(const QString &host, const QString &database, const QString &user) override;
    bool store(const QString &host, const QString &database, const QString &user, const QString &password) override;
    void forget(const QString &host, const QString &database, const QString &user) override;
};
