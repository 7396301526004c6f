#pragma once

#include <QString>

#include <stdexcept>

// Errors of the data-access components ("TDaoTable.ExecuteSQL: ..."). They are not caught by the
// program's own code: the central error display shows them.
class EDatabaseError : public std::runtime_error
{
public:
    explicit EDatabaseError(const QString &message)
        : std::runtime_error(message.toStdString())
    { }
    QString message() const { return QString::fromUtf8(what()); }
};

// Errors of the database engine, carrying the engine's own text.
class EEngineError : public EDatabaseError
{
public:
    using EDatabaseError::EDatabaseError;
};
