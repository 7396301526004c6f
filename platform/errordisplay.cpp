#include "errordisplay.h"

#include "prompts.h"

#include <QString>

void showException(const std::exception &error)
{
    if (dynamic_cast<const EAbort *>(&error))
        return;
    prompts().showError(QString::fromUtf8(error.what()));
}

bool runGuarded(const std::function<void()> &handler)
{
    try {
        handler();
        return true;
    } catch (const std::exception &error) {
        showException(error);
    } catch (...) {
        prompts().showError(QStringLiteral("Unknown error"));
    }
    return false;
}
