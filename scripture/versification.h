#pragma once

#include <compare>

// The books, chapters and verses of the Bible as the King James Version numbers them: 66 books, 1,189 chapters,
// 31,102 verses. Books are numbered 1 (Genesis) to 66 (Revelation), as a sermon's BibleBook stores them.
namespace Scripture {

constexpr int bookCount = 66;

struct VersePoint
{
    int book = 0;
    int chapter = 0;
    int verse = 0;

    auto operator<=>(const VersePoint &) const = default;
};

// From `first` to `last`, both included.
struct VerseRange
{
    VersePoint first;
    VersePoint last;

    bool operator==(const VerseRange &) const = default;
};

// 0 for a book outside 1..66.
int chapterCount(int book);
// 0 for a chapter the book does not have.
int verseCount(int book, int chapter);
int totalChapters();
int totalVerses();

bool isValid(const VersePoint &point);
// The verse's place in the whole Bible: 1 for Genesis 1:1 to 31,102 for Revelation 22:21; 0 for no verse.
int verseOrdinal(const VersePoint &point);

VersePoint lastVerseOfChapter(int book, int chapter);
VerseRange wholeChapter(int book, int chapter);
VerseRange wholeBook(int book);

} // namespace Scripture
