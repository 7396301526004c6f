#include "exportpass.h"

#include "backupcommand.h"
#include "exportdatabase.h"
#include "maintlog.h"

#include "platform/waitcursor.h"
#include "records/recordoutput.h"
#include "rtf/rtfwriter.h"
#include "search/searchresults.h"
#include "store/filesync.h"
#include "store/tdaodatabase.h"
#include "store/tdaotable.h"

#include <QFileInfo>

namespace {

constexpr char kMsgNoSelected[] = "Unable to export data - no selected records";
constexpr char kMsgNoRecords[] = "Unable to export data - no records";
constexpr char kMsgNoCopied[] = "Unable to export data - no records copied to Clipboard";
constexpr char kMsgCopiedToMdb[] = "Unable to export copieds records to a MDB";
constexpr char kMsgNoTemplate[] = "Unable to find file '%s'";
constexpr char kMsgCannotCreate[] = "Unable to create file '%s'";
constexpr char kMsgOverOpen[] = "Unable to export data over currently used database";

QString text(const char *latin1)
{
    return QString::fromLatin1(latin1);
}

QString withPath(const char *format, const QString &path)
{
    return QString::asprintf(format, path.toUtf8().constData());
}

} // namespace

ExportPass::ExportPass(RecordOutput &records, SearchResults &results, TDaoDatabase &exportDatabase,
    TDaoTable &exportTable, const QString &templateFolder)
    : m_records(records)
    , m_results(results)
    , m_exportDatabase(exportDatabase)
    , m_exportTable(exportTable)
    , m_templateFolder(templateFolder)
{ }

QString ExportPass::nothingToExport(ExportSource source, RecordKind kind) const
{
    switch (source) {
    case ExportSource::Selected:
        return m_results.selectedRows(kind).isEmpty() ? text(kMsgNoSelected) : QString();
    case ExportSource::All: {
        const TDaoTable *dataset = m_results.resultDataset(kind);
        return !dataset || dataset->IsEmpty() ? text(kMsgNoRecords) : QString();
    }
    case ExportSource::Copied:
        return m_records.clipboardCount() > 0 ? QString() : text(kMsgNoCopied);
    }
    return {};
}

bool ExportPass::overOpenCollection(const ExportChoice &choice) const
{
    const TDaoTable *results = m_results.resultDataset(choice.kind);
    const TDaoDatabase *collection = results ? results->Database() : nullptr;
    return collection && !collection->Database().isEmpty()
        && isSameDatabaseFile(collection->Database(), choice.fileName);
}

QString ExportPass::writeRichText(const ExportChoice &choice)
{
    if (overOpenCollection(choice))
        return text(kMsgOverOpen);
    WaitCursor wait;
    qCDebug(lcMaint) << "rich text export to" << choice.fileName;
    const QTextDocument *content = &m_records.richEditClipboard();
    if (choice.source != ExportSource::Copied) {
        if (choice.source == ExportSource::Selected)
            m_records.RenderSelected(choice.kind);
        else
            m_records.RenderAll(choice.kind);
        content = m_records.renderBuffer();
    }
    writeFileAtomically(choice.fileName, writeRtf(content));
    return {};
}

QString ExportPass::writeDatabase(const ExportChoice &choice, const std::function<bool()> &confirmOverwrite)
{
    if (choice.source == ExportSource::Copied)
        return text(kMsgCopiedToMdb);
    const ExportTemplate source = exportTemplate(choice.kind, m_templateFolder);
    if (!QFileInfo::exists(source.path))
        return withPath(kMsgNoTemplate, source.path);
    if (overOpenCollection(choice))
        return text(kMsgOverOpen);
    // The old file is replaced only by a complete export, never deleted before it.
    if (QFileInfo::exists(choice.fileName) && !confirmOverwrite())
        return {};
    const QList<TBookmark> selected = m_results.selectedRows(choice.kind);
    WaitCursor wait;
    qCDebug(lcMaint) << "database export to" << choice.fileName << "from" << source.path;
    const bool written = writeDatabaseExport(m_exportDatabase, m_exportTable, source, choice.fileName,
        *m_results.resultDataset(choice.kind), choice.source == ExportSource::Selected ? &selected : nullptr);
    return written ? QString() : withPath(kMsgCannotCreate, choice.fileName);
}
