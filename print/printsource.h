#pragma once

#include <QString>

class LongWork;
class QTextDocument;
class RecordOutput;
class SearchResults;

// What the print dialog prints: the rows ticked in the result grid, every record of the result set, or the
// record clipboard. The record kind is the one of the result page in front, or of the one last shown while
// the search page is in front.
enum class PrintSource
{
    Selected,
    All,
    Copied
};

// The refusal CheckPrintSource shows when the source holds no records; empty when it holds some.
QString printSourceRefusal(PrintSource source, const SearchResults &results, const RecordOutput &output);

// The content of the report for the source, rendered afresh for Selected and All (into the render buffer);
// the record clipboard itself for Copied, which is never changed. With `work`, the rendering shows its count
// there and stops with EWorkCancelled at a Cancel.
const QTextDocument &renderPrintSource(
    PrintSource source, const SearchResults &results, RecordOutput &output, LongWork *work = nullptr);
