#pragma once

#include <QString>

#include <optional>

// How the import reads the file a person chose: the file itself, or a native copy of a file in another
// format that stays until the import lets it go.
class SupplementFiles
{
public:
    virtual ~SupplementFiles() = default;

    // The file the import opens for `chosenPath`; nullopt when the chosen file is in another format and holds
    // no tblCommand. Throws EDatabaseError naming the file when it cannot be read.
    virtual std::optional<QString> open(const QString &chosenPath) = 0;
    // The import has closed what open() returned; a copy goes now.
    virtual void release() = 0;
};
