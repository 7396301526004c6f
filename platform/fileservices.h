#pragma once

#include <QByteArray>
#include <QString>

#include <stdexcept>

// A file that could not be written; the message names the file and the reason.
class EFileError : public std::runtime_error
{
public:
    explicit EFileError(const QString &message)
        : std::runtime_error(message.toStdString())
    { }
};

// Writes data to a temporary file in the target's folder, flushes it to disk and renames it over the
// target, so the target is either the old file or the new one, never a part. Throws EFileError.
void writeFileAtomically(const QString &path, const QByteArray &data);

// The folder of the executable; NUV.INI, the help file and the templates sit there.
QString executableDirectory();

// A path as stored in the settings (".\Data\vessa.mdb") with this platform's separators
// ("./Data/vessa.mdb"). Relative paths stay relative.
QString localPathFromStored(const QString &storedPath);
