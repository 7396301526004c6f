#include "printsource.h"

#include "records/recordoutput.h"
#include "search/searchresults.h"
#include "store/tdaotable.h"

QString printSourceRefusal(PrintSource source, const SearchResults &results, const RecordOutput &output)
{
    const RecordKind kind = results.shownResultKind();
    switch (source) {
    case PrintSource::Selected:
        if (results.selectedRows(kind).isEmpty())
            return QStringLiteral("Unable to print data - no selected records");
        break;
    case PrintSource::All: {
        const TDaoTable *dataset = results.resultDataset(kind);
        if (!dataset || dataset->IsEmpty())
            return QStringLiteral("Unable to print data - no records");
        break;
    }
    case PrintSource::Copied:
        if (output.clipboardCount() <= 0)
            return QStringLiteral("Unable to print data - no records copied to Clipboard");
        break;
    }
    return {};
}

const QTextDocument &renderPrintSource(
    PrintSource source, const SearchResults &results, RecordOutput &output, LongWork *work)
{
    const RecordKind kind = results.shownResultKind();
    switch (source) {
    case PrintSource::Selected:
        output.RenderSelected(kind, work);
        break;
    case PrintSource::All:
        output.RenderAll(kind, work);
        break;
    case PrintSource::Copied:
        return output.richEditClipboard();
    }
    return *output.renderBuffer();
}
