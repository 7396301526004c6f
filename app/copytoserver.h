#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class ServerPrompts;
class TDaoDatabase;

// The box that asks where on a server the collection is to go.
class TDialogServerAddress : public QDialog
{
    Q_OBJECT

public:
    explicit TDialogServerAddress(QWidget *parent = nullptr);

    QString address() const;

    QLabel *LabelPrompt = nullptr;
    QLineEdit *EditAddress = nullptr;
};

// The Tools menu's "Copy Collection to Server...": copies the open file collection into an empty server
// collection, with progress and Cancel, then offers to connect to it through `openCollection`.
class CopyToServerCommand
{
public:
    CopyToServerCommand(
        TDaoDatabase &database, ServerPrompts &serverPrompts, std::function<bool(const QString &)> openCollection);

    void MMTCopyToServerClick();

private:
    TDaoDatabase &m_database;
    ServerPrompts &m_serverPrompts;
    std::function<bool(const QString &)> m_openCollection;
};

// Copies the collection file at `path` to the server collection at `address`, asking the person what the server
// asks (a password) before the long work begins; the copy makes an empty database a collection without asking,
// as the person asked for just that. Shows progress with Cancel; false when cancelled.
bool copyFileCollectionToServer(const QString &path, const QString &address, ServerPrompts &serverPrompts);
