#pragma once

#include <QString>
#include <QStringView>

#include <span>

namespace Scripture {

// One book and the ways people write its name. A numbered book (1 Samuel, 2 John) is written with its number
// in front, in any of the forms "1", "I", "First" (and "1st"), followed by one of the forms of the stem.
struct BookNames
{
    int book; // 1..66
    int number; // 1, 2, 3 for a numbered book, else 0
    // The forms of the name (or of the stem after the number), '|' between them, the full name first.
    const char *forms;
};

// The table of every book's names, in book order.
std::span<const BookNames> bookNameTable();

// The book's name as printed: "Genesis", "1 Corinthians", "Song of Solomon". Empty outside 1..66.
QString bookName(int book);

// The book whose name is `stem` (words separated by one blank, letter case ignored, no periods) after the
// number `number` (0 when none was written); 0 when there is none.
int findBook(int number, QStringView stem);

// The most words a stem has ("Acts of the Apostles").
int longestStem();

} // namespace Scripture
