#pragma once

#include "jetcopy.h"

#include <QString>

// Converting a legacy Access (Jet) collection into the program's own format, in place.

// What the conversion question names. Throws EDatabaseError naming the file and the reason when the
// file cannot be read or holds no Illustrations table.
struct LegacyCollectionInfo
{
    QString format;
    qint64 illustrations = 0;
    qint64 sermons = 0;
};
LegacyCollectionInfo inspectLegacyCollection(const QString &path);
LegacyCollectionInfo inspectLegacyCollection(const JetFile &file);

// The free name beside `path` that the original keeps: "vessa.mdb" becomes "vessa.jet.mdb", or
// "vessa.jet-2.mdb", "vessa.jet-3.mdb", ... when that is taken. A name that holds the original already (left
// by a conversion that stopped before the converted file took its place) is taken again.
QString keptOriginalPath(const QString &path);

struct LegacyConversion
{
    bool cancelled = false;
    // Where the unchanged original now is; empty when cancelled.
    QString originalPath;
};

// Converts the Jet collection at `path`: every table is copied into a new file in the same folder and
// checked, the original moves unchanged to keptOriginalPath(path), and the converted file takes `path`.
// The collection's tables get the program's schema, with the Jet columns matched by name ignoring letter
// case; columns and tables the program does not know are copied as they are. On failure or cancel
// nothing has changed and no file is left behind; failures throw EDatabaseError naming the file.
LegacyConversion convertLegacyCollection(const QString &path, const JetCopyProgress &progress = {});
// The same for a file already open, so that what was inspected is not read again.
LegacyConversion convertLegacyCollection(JetFile &file, const JetCopyProgress &progress = {});
