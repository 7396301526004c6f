#pragma once

#include <QString>

// libmdb alone reading an Access file, the reference of the cases that read Access files: every row of
// every user table fetched with every column bound, as its own tools read. With `wholeLongValues` each OLE
// value is also read to its end, as its export does; the bound value holds only its first bytes.
// Returns the rows read; throws std::runtime_error when the library cannot read the file.
qint64 readWithLibmdb(const QString &path, bool wholeLongValues = false);
