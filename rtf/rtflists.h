#pragma once

#include <QString>
#include <QTextFormat>

namespace rtfdetail {

// A list level of the list table: its numbering kind (\levelnfc) and its template (\leveltext: the
// length, then the text with the level placeholders \'00 to \'08).
struct ListLevelDef
{
    int nfc = 0;
    QString text;
};

// A number as a list level of the numbering kind (\levelnfc) shows it.
QString numberText(int n, int nfc);

// The list format of a list level at the level (\ilvl).
QTextListFormat listFormat(const ListLevelDef &level, int ilvl);

} // namespace rtfdetail
