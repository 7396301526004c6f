#include "copytoserver.h"

#include "platform/offwindowthread.h"
#include "platform/prompts.h"
#include "store/servercopy.h"
#include "store/serverengine.h"
#include "store/tdaodatabase.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// The person's own answers to the server, except that the empty database the copy goes to becomes a collection
// unasked: the command was chosen to make one there.
class CopyPrompts : public ServerPrompts
{
public:
    explicit CopyPrompts(ServerPrompts &person)
        : m_person(person)
    { }

    std::optional<QString> password(const ServerLogin &login) override { return m_person.password(login); }
    void passwordAccepted(const ServerLogin &login) override { m_person.passwordAccepted(login); }
    bool createCollection(const QString &) override { return true; }

private:
    ServerPrompts &m_person;
};

} // namespace

TDialogServerAddress::TDialogServerAddress(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DialogServerAddress"));
    setWindowTitle(QStringLiteral("NUV - Copy Collection to Server"));
    auto *layout = new QVBoxLayout(this);
    LabelPrompt = new QLabel(QStringLiteral("&Server address (postgresql://host/database or service=name). Give no "
                                            "password here: NUV asks for it when the server wants one."),
        this);
    LabelPrompt->setObjectName(QStringLiteral("LabelPrompt"));
    LabelPrompt->setWordWrap(true);
    EditAddress = new QLineEdit(this);
    EditAddress->setObjectName(QStringLiteral("EditAddress"));
    EditAddress->setAccessibleName(QStringLiteral("Server address"));
    EditAddress->setMinimumWidth(360);
    LabelPrompt->setBuddy(EditAddress);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(LabelPrompt);
    layout->addWidget(EditAddress);
    layout->addWidget(buttons);
    EditAddress->setFocus();
}

QString TDialogServerAddress::address() const
{
    return EditAddress->text().trimmed();
}

bool copyFileCollectionToServer(const QString &path, const QString &address, ServerPrompts &serverPrompts)
{
    CopyPrompts copyPrompts(serverPrompts);
    // Connecting once here asks for a password while the person can still answer, makes an empty database a
    // collection, and refuses a collection that holds records before any progress shows.
    ServerConnection().open(address, &copyPrompts, false);
    if (!serverCollectionIsEmpty(address, &copyPrompts))
        return copyCollectionToServer(path, address, &copyPrompts);
    LongWork work(QStringLiteral("Copying the collection to the server..."), LongWork::Cancel::Offered,
        QStringLiteral("%1 of %2 rows"));
    bool copied = false;
    work.run([&] {
        copied = copyCollectionToServer(
            path, address, &copyPrompts, [&work](qint64 done, qint64 total) { return work.proceed(done, total); });
    });
    return copied;
}

CopyToServerCommand::CopyToServerCommand(
    TDaoDatabase &database, ServerPrompts &serverPrompts, std::function<bool(const QString &)> openCollection)
    : m_database(database)
    , m_serverPrompts(serverPrompts)
    , m_openCollection(std::move(openCollection))
{ }

void CopyToServerCommand::MMTCopyToServerClick()
{
    const QString path = m_database.Database();
    if (isServerAddress(path)) {
        prompts().showMessage(QStringLiteral("The open collection is on a server already. Open a collection file "
                                             "to copy it to a server."));
        return;
    }
    TDialogServerAddress dialog;
    if (prompts().showModal(&dialog) != QDialog::Accepted || dialog.address().isEmpty())
        return;
    const QString address = dialog.address();
    if (!isServerAddress(address)) {
        prompts().showMessage(
            QStringLiteral("That is not a server address. Give one as postgresql://host/database or service=name."));
        return;
    }
    // A Cancel is the person's own choice: no message follows it.
    if (!copyFileCollectionToServer(path, address, m_serverPrompts))
        return;
    if (prompts().askYesNo(MessageIcon::Confirmation,
            QStringLiteral("The collection was copied to the server. Connect to it now?"), QuestionDefault::Yes))
        m_openCollection(address);
}
