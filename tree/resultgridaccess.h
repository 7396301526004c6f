#pragma once

#include <QString>

// The result grid a bookmark is taken from.
class ResultGridAccess
{
public:
    virtual ~ResultGridAccess() = default;

    // Number of records in the grid's dataset.
    virtual int recordCount() const = 0;
    // A field of the current record, read as an integer.
    virtual int integerValue(const QString &fieldName) const = 0;
};
