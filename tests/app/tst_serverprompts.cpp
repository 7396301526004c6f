#include "app/serverprompts.h"
#include "platform/keyring.h"
#include "support/nuvtestmain.h"
#include "support/scriptedprompts.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>

namespace {

// A keyring in memory, or none at all.
class MemoryKeyring : public PasswordStore
{
public:
    bool available = true;
    QMap<QString, QString> kept;

    std::optional<QString> lookup(const QString &host, const QString &database, const QString &user) override
    {
        const auto found = kept.constFind(host + database + user);
        return found == kept.constEnd() ? std::nullopt : std::optional<QString>(*found);
    }
    bool store(const QString &host, const QString &database, const QString &user, const QString &password) override
    {
        if (available)
            kept.insert(host + database + user, password);
        return available;
    }
    void forget(const QString &host, const QString &database, const QString &user) override
    {
        kept.remove(host + database + user);
    }
};

const ServerLogin login {QStringLiteral("db.example.org"), QStringLiteral("vessa"), QStringLiteral("pastor"), false};

ServerLogin refused()
{
    ServerLogin l = login;
    l.refused = true;
    return l;
}

} // namespace

class TestServerPrompts : public QObject
{
    Q_OBJECT

private:
    // The person types `password` into the password box, ticks Remember or not, and confirms.
    void answerPassword(const QString &password, bool remember, QString *prompt = nullptr)
    {
        m_scripted.answerModal([=](QDialog *dialog) {
            auto *box = qobject_cast<TDialogServerPassword *>(dialog);
            if (!box)
                return int(QDialog::Rejected);
            if (prompt)
                *prompt = box->LabelPrompt->text();
            // What is typed is never shown.
            if (box->EditPassword->echoMode() != QLineEdit::Password)
                return int(QDialog::Rejected);
            box->EditPassword->setText(password);
            box->CheckBoxRemember->setChecked(remember);
            return int(QDialog::Accepted);
        });
    }

    ScriptedPrompts m_scripted;

private Q_SLOTS:
    void init() { m_scripted.clear(); }

    // Remembered, the password goes into the keyring once the server takes it, and is not asked for again.
    void rememberedPasswordComesFromTheKeyring()
    {
        PromptsScope scope(m_scripted);
        MemoryKeyring keyring;
        AppServerPrompts prompts(keyring);
        QString shown;
        answerPassword(QStringLiteral("sola gratia"), true, &shown);
        QCOMPARE(prompts.password(login), std::optional<QString>(QStringLiteral("sola gratia")));
        QCOMPARE(shown,
            QStringLiteral("The server 'db.example.org' asks for the password of user 'pastor' for the "
                           "database 'vessa'."));
        QVERIFY(keyring.kept.isEmpty());
        prompts.passwordAccepted(login);
        QCOMPARE(keyring.kept.size(), 1);
        AppServerPrompts nextRun(keyring);
        QCOMPARE(nextRun.password(login), std::optional<QString>(QStringLiteral("sola gratia")));
        QVERIFY2(m_scripted.problems().isEmpty(), qPrintable(m_scripted.problems()));
    }

    // Without a keyring, or not remembered, the password is kept for this run only.
    void withoutKeyringKeptForTheRun_data()
    {
        QTest::addColumn<bool>("keyringAvailable");
        QTest::addColumn<bool>("remember");
        QTest::newRow("no keyring") << false << true;
        QTest::newRow("not remembered") << true << false;
    }

    void withoutKeyringKeptForTheRun()
    {
        QFETCH(bool, keyringAvailable);
        QFETCH(bool, remember);
        PromptsScope scope(m_scripted);
        MemoryKeyring keyring;
        keyring.available = keyringAvailable;
        AppServerPrompts prompts(keyring);
        answerPassword(QStringLiteral("sola fide"), remember);
        QCOMPARE(prompts.password(login), std::optional<QString>(QStringLiteral("sola fide")));
        prompts.passwordAccepted(login);
        QVERIFY(keyring.kept.isEmpty());
        QCOMPARE(prompts.password(login), std::optional<QString>(QStringLiteral("sola fide")));
        // The next run asks again.
        AppServerPrompts nextRun(keyring);
        m_scripted.answerModal([](QDialog *) { return int(QDialog::Rejected); });
        QCOMPARE(nextRun.password(login), std::nullopt);
        QVERIFY2(m_scripted.problems().isEmpty(), qPrintable(m_scripted.problems()));
    }

    // A remembered password the server refuses is forgotten, and the person is asked, told why.
    void refusedPasswordIsForgotten()
    {
        PromptsScope scope(m_scripted);
        MemoryKeyring keyring;
        keyring.kept.insert(login.host + login.database + login.user, QStringLiteral("old"));
        AppServerPrompts prompts(keyring);
        QCOMPARE(prompts.password(login), std::optional<QString>(QStringLiteral("old")));
        QString shown;
        answerPassword(QStringLiteral("new"), false, &shown);
        QCOMPARE(prompts.password(refused()), std::optional<QString>(QStringLiteral("new")));
        QVERIFY(shown.startsWith(QStringLiteral("The server refused the password. ")));
        QVERIFY(keyring.kept.isEmpty());
        // Cancelled: no password.
        m_scripted.answerModal([](QDialog *) { return int(QDialog::Rejected); });
        QCOMPARE(prompts.password(refused()), std::nullopt);
        QVERIFY2(m_scripted.problems().isEmpty(), qPrintable(m_scripted.problems()));
    }

    void emptyDatabaseIsMadeACollectionOnlyWhenAgreed()
    {
        PromptsScope scope(m_scripted);
        MemoryKeyring keyring;
        AppServerPrompts prompts(keyring);
        m_scripted.answerNo();
        QVERIFY(!prompts.createCollection(QStringLiteral("database 'vessa' on server 'db'")));
        m_scripted.answerYes();
        QVERIFY(prompts.createCollection(QStringLiteral("database 'vessa' on server 'db'")));
        QCOMPARE(m_scripted.texts().first(),
            QStringLiteral(
                "The database 'vessa' on server 'db' holds no collection yet. Make it a NUV collection now?"));
        QVERIFY2(m_scripted.problems().isEmpty(), qPrintable(m_scripted.problems()));
    }
};

NUV_TEST_MAIN(TestServerPrompts)
#include "tst_serverprompts.moc"
