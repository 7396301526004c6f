#pragma once

#include "store/errors.h"

#include <QString>

#include <functional>

// The message of the database error that `action` throws; empty when it throws none.
inline QString errorOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const EDatabaseError &e) {
        return e.message();
    }
    return QString();
}
