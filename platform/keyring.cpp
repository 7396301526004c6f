#include "keyring.h"

#include <QByteArray>

#include <libsecret/secret.h>

namespace {

const SecretSchema *passwordSchema()
{
    static const SecretSchema schema = {"org.nuv.ServerPassword", SECRET_SCHEMA_NONE,
        {
            {"host", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"database", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"user", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
        },
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    return &schema;
}

} // namespace

std::optional<QString> DesktopKeyring::lookup(const QString &host, const QString &database, const QString &user)
{
    GError *error = nullptr;
    gchar *password = secret_password_lookup_sync(passwordSchema(), nullptr, &error, "host", host.toUtf8().constData(),
        "database", database.toUtf8().constData(), "user", user.toUtf8().constData(), nullptr);
    if (error)
        g_error_free(error);
    if (!password)
        return std::nullopt;
    const QString found = QString::fromUtf8(password);
    secret_password_free(password);
    return found;
}

bool DesktopKeyring::store(const QString &host, const QString &database, const QString &user, const QString &password)
{
    GError *error = nullptr;
    const QByteArray label = QStringLiteral("NUV: database %1 on %2").arg(database, host).toUtf8();
    const gboolean stored = secret_password_store_sync(passwordSchema(), SECRET_COLLECTION_DEFAULT, label.constData(),
        password.toUtf8().constData(), nullptr, &error, "host", host.toUtf8().constData(), "database",
        database.toUtf8().constData(), "user", user.toUtf8().constData(), nullptr);
    if (error)
        g_error_free(error);
    return stored;
}

void DesktopKeyring::forget(const QString &host, const QString &database, const QString &user)
{
    GError *error = nullptr;
    secret_password_clear_sync(passwordSchema(), nullptr, &error, "host", host.toUtf8().constData(), "database",
        database.toUtf8().constData(), "user", user.toUtf8().constData(), nullptr);
    if (error)
        g_error_free(error);
}
