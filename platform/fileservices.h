#pragma once

#include <QString>

// The folder of the executable; NUV.INI, the help file and the templates sit there.
QString executableDirectory();

// A path as stored in the settings (".\Data\vessa.mdb") with this platform's separators
// ("./Data/vessa.mdb"). Relative paths stay relative.
QString localPathFromStored(const QString &storedPath);
