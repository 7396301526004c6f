#pragma once

#include <QString>
#include <QStringView>

#include <string>

struct sqlite3;

// The collection's rule for comparing text, which equality, ordering, DISTINCT, GROUP BY and index look-ups
// of every text column follow (the columns are declared COLLATE NUV_NOCASE), and which Like follows too:
//
// - Letter case is ignored for every letter by Unicode simple case folding, code point by code point
//   (QChar::toCaseFolded; one code point never becomes two, so "ß" is not "ss"). The Kelvin sign folds to
//   "k", the long s to "s", "É" to "é".
// - Accents are significant: "é" is not "e". Text is not normalised, so a precomposed "é" is not an "e"
//   followed by a combining accent.
// - Order: first by the base letters (a folded code point with its canonical decomposition's accents
//   dropped, so "é" sorts with "e", before "f"), then, between texts of the same base letters, by the
//   folded code points. Two texts are equal exactly when their folded code points are.
inline constexpr const char *textCollationName = "NUV_NOCASE";

// Folds one code point by the rule above. This is the one place that says which letters are the same
// letter; a look-up or index kept outside SQLite folds with it (or with foldedCodePoints) to agree with = and Like.
char32_t foldLetterCase(char32_t c);

// The base letter of a code point by the rule above: folded, its canonical decomposition's accents dropped.
// Texts order first by their base letters, then by their folded code points.
char32_t baseLetter(char32_t c);

// The folded code points of a text: two texts are equal under the collation exactly when these are equal.
std::u32string foldedCodePoints(QStringView text);

// Compares UTF-8 texts by the rule above: negative, 0 or positive. Malformed bytes read as U+FFFD.
int compareCollectionText(const unsigned char *a, int aLength, const unsigned char *b, int bLength);
int compareCollectionText(const QString &a, const QString &b);

// Decodes the code point at `i` of UTF-8 text and moves `i` past it; malformed bytes read as U+FFFD.
char32_t decodeUtf8(const unsigned char *text, int length, int &i);

// Registers the collation on a connection; returns SQLite's result code.
int registerTextCollation(sqlite3 *db);
