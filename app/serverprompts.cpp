#include "serverprompts.h"

#include "platform/keyring.h"
#include "platform/prompts.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TDialogServerPassword::TDialogServerPassword(const ServerLogin &login, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DialogServerPassword"));
    setWindowTitle(QStringLiteral("NUV - Server Password"));
    auto *layout = new QVBoxLayout(this);
    QString text = QStringLiteral("The server '%1' asks for the password of user '%2' for the database '%3'.")
                       .arg(login.host, login.user, login.database);
    if (login.refused)
        text.prepend(QStringLiteral("The server refused the password. "));
    LabelPrompt = new QLabel(text, this);
    LabelPrompt->setObjectName(QStringLiteral("LabelPrompt"));
    LabelPrompt->setWordWrap(true);
    EditPassword = new QLineEdit(this);
    EditPassword->setObjectName(QStringLiteral("EditPassword"));
    EditPassword->setEchoMode(QLineEdit::Password);
    EditPassword->setAccessibleName(QStringLiteral("Password"));
    LabelPrompt->setBuddy(EditPassword);
    CheckBoxRemember = new QCheckBox(QStringLiteral("&Remember"), this);
    CheckBoxRemember->setObjectName(QStringLiteral("CheckBoxRemember"));
    CheckBoxRemember->setToolTip(QStringLiteral("Keep the password in the desktop keyring"));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(LabelPrompt);
    layout->addWidget(EditPassword);
    layout->addWidget(CheckBoxRemember);
    layout->addWidget(buttons);
    EditPassword->setFocus();
}

QString TDialogServerPassword::password() const
{
    return EditPassword->text();
}

bool TDialogServerPassword::remember() const
{
    return CheckBoxRemember->isChecked();
}

AppServerPrompts::AppServerPrompts(PasswordStore &store)
    : m_store(store)
{ }

QString AppServerPrompts::keyOf(const ServerLogin &login)
{
    return login.host + QLatin1Char('\n') + login.database + QLatin1Char('\n') + login.user;
}

std::optional<QString> AppServerPrompts::password(const ServerLogin &login)
{
    const QString key = keyOf(login);
    if (login.refused) {
        // A kept password that no longer works is kept no longer.
        m_forThisRun.remove(key);
        if (m_fromStore)
            m_store.forget(login.host, login.database, login.user);
    } else {
        if (const auto kept = m_forThisRun.constFind(key); kept != m_forThisRun.constEnd()) {
            m_given = *kept;
            m_remember = false;
            m_fromStore = false;
            return m_given;
        }
        if (const std::optional<QString> stored = m_store.lookup(login.host, login.database, login.user)) {
            m_given = *stored;
            m_remember = false;
            m_fromStore = true;
            return m_given;
        }
    }
    TDialogServerPassword dialog(login);
    if (prompts().showModal(&dialog) != QDialog::Accepted)
        return std::nullopt;
    m_given = dialog.password();
    m_remember = dialog.remember();
    m_fromStore = false;
    return m_given;
}

void AppServerPrompts::passwordAccepted(const ServerLogin &login)
{
    if (m_remember && m_store.store(login.host, login.database, login.user, m_given))
        return;
    m_forThisRun.insert(keyOf(login), m_given);
}

bool AppServerPrompts::createCollection(const QString &where)
{
    return prompts().askYesNo(MessageIcon::Confirmation,
        QStringLiteral("The %1 holds no collection yet. Make it a NUV collection now?").arg(where),
        QuestionDefault::No);
}
