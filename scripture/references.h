#pragma once

#include "versification.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

// Reading Scripture references ("Lk 15:11-32", "1 Cor 13; Ps 23", "St. Luke xv") into verse ranges.
namespace Scripture {

struct PassageReading
{
    std::vector<VerseRange> ranges;
    // The part of the text that is not a reference, as typed; empty when the whole text was read.
    QString notUnderstood;

    bool isRead() const { return notUnderstood.isEmpty() && !ranges.empty(); }
};

// Reads a passage that a user typed: the whole text must be references, else nothing is read and
// `notUnderstood` names the first part that is not one. A book alone is the whole book, a chapter alone
// the whole chapter.
PassageReading readPassage(QStringView text);

// The references that running text (a record's body or note) holds. Only a book name that begins with a
// capital letter and is followed by a chapter counts, and a number out of range for its book reads as nothing.
std::vector<VerseRange> findReferences(QStringView text);

// The ranges of a record's field: read as a passage when the whole field is one (so "Romans" alone is the
// book), else the references found in it.
std::vector<VerseRange> referencesInField(QStringView text);

// "BOOK.C.V-BOOK.C.V" for every range, joined by ';'.
QString formatRanges(const std::vector<VerseRange> &ranges);

// Examples of the forms readPassage() accepts, for a message.
QStringList acceptedForms();

} // namespace Scripture
