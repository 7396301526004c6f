#pragma once

#include "store/recordkind.h"

#include <QString>

#include <functional>

class RecordOutput;
class SearchResults;
class TDaoDatabase;
class TDaoTable;

// Which records an export writes: the rows checked in the result grid, the whole result set, or the
// record clipboard.
enum class ExportSource
{
    Selected,
    All,
    Copied
};

// One export: the records of `source`, taken from the results of `kind`, written to `fileName`.
struct ExportChoice
{
    ExportSource source = ExportSource::Selected;
    RecordKind kind = RecordKind::Illustrations;
    QString fileName;
};

// The steps of an export over the main window's results and record clipboard. The texts they return are
// for the user, empty when there is none; engine errors are thrown, and a failure leaves any existing file
// as it was.
class ExportPass
{
public:
    // templateFolder holds dummy-export-I.mdb and dummy-export-S.mdb.
    ExportPass(RecordOutput &records, SearchResults &results, TDaoDatabase &exportDatabase, TDaoTable &exportTable,
        const QString &templateFolder);

    // The refusal shown before a file is asked for, when the source holds nothing to export.
    QString nothingToExport(ExportSource source, RecordKind kind) const;
    // The records as one rich-text document, replacing the file without a question.
    QString writeRichText(const ExportChoice &choice);
    // A copy of the kind's template whose export table holds the records. An existing file is replaced
    // only when confirmOverwrite says yes.
    QString writeDatabase(const ExportChoice &choice, const std::function<bool()> &confirmOverwrite);

private:
    // Writing there would replace the collection the results come from; neither format may.
    bool overOpenCollection(const ExportChoice &choice) const;

    RecordOutput &m_records;
    SearchResults &m_results;
    TDaoDatabase &m_exportDatabase;
    TDaoTable &m_exportTable;
    QString m_templateFolder;
};
