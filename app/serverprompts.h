#pragma once

#include "store/serverlogin.h"

#include <QDialog>
#include <QHash>

class PasswordStore;
class QCheckBox;
class QLabel;
class QLineEdit;

// The password box of a server collection: what the server asks, the password (never shown), and whether to
// remember it in the desktop keyring.
class TDialogServerPassword : public QDialog
{
    Q_OBJECT

public:
    TDialogServerPassword(const ServerLogin &login, QWidget *parent = nullptr);

    QString password() const;
    bool remember() const;

    QLabel *LabelPrompt = nullptr;
    QLineEdit *EditPassword = nullptr;
    QCheckBox *CheckBoxRemember = nullptr;
};

// Answers a server's questions for the program: a password from the run's memory, from the keyring, or from
// the person through the password box; leave to make an empty database a collection by a question. A password
// the person asked to remember goes into the keyring once the server took it; without a keyring, and when not
// asked to remember, it is kept for this run only.
class AppServerPrompts : public ServerPrompts
{
public:
    explicit AppServerPrompts(PasswordStore &store);

    std::optional<QString> password(const ServerLogin &login) override;
    void passwordAccepted(const ServerLogin &login) override;
    bool createCollection(const QString &where) override;

private:
    static QString keyOf(const ServerLogin &login);

    PasswordStore &m_store;
    QHash<QString, QString> m_forThisRun;
    // The password given last and whether it is to be remembered.
    QString m_given;
    bool m_remember = false;
    bool m_fromStore = false;
};
