#include "exportpass.h"

#include "backupcommand.h"
#include "exportdatabase.h"
#include "maintlog.h"

#include "platform/offwindowthread.h"
#include "records/recordoutput.h"
#include "rtf/rtfwriter.h"
#include "search/searchresults.h"
#include "store/filesync.h"
#include "store/tdaodatabase.h"
#include "store/tdaotable.h"

#include <QFileInfo>
#include <QTextDocument>

namespace {

constexpr char kMsgNoSelected[] = "Unable to export data - no selected records";
constexpr char kMsgNoRecords[] = "Unable to export data - no records";
constexpr char kMsgNoCopied[] = "Unable to export data - no records copied to Clipboard";
constexpr char kMsgCopiedToMdb[] = "Unable to export copieds records to a MDB";
constexpr char kMsgNoTemplate[] = "Unable to find file '%s'";
constexpr char kMsgCannotCreate[] = "Unable to create file '%s'";
constexpr char kMsgOverOpen[] = "Unable to export data over currently used database";
constexpr char kExporting[] = "Exporting records...";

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
    // The file is written whole at the end: a Cancel before leaves no file and an older one as it was.
    qCDebug(lcMaint) << "rich text export to" << choice.fileName;
    LongWork work(text(kExporting), LongWork::Cancel::Offered);
    try {
        const QTextDocument *content = &m_records.richEditClipboard();
        if (choice.source != ExportSource::Copied) {
            if (choice.source == ExportSource::Selected)
                m_records.RenderSelected(choice.kind, &work);
            else
                m_records.RenderAll(choice.kind, &work);
            content = m_records.renderBuffer();
        }
        // Only reading the document, which nothing else touches meanwhile. Its root frame, made when first
        // asked for, is made here, on the document's own thread.
        content->rootFrame();
        work.run([&] {
            const QByteArray rtf = writeRtf(content);
            work.throwIfCancelled();
            writeFileAtomically(choice.fileName, rtf);
        });
    } catch (const EWorkCancelled &) { }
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
    qCDebug(lcMaint) << "database export to" << choice.fileName << "from" << source.path;
    TDaoTable &records = *m_results.resultDataset(choice.kind);
    LongWork work(text(kExporting), LongWork::Cancel::Offered);
    bool written = false;
    try {
        work.run([&] {
            written = writeDatabaseExport(m_exportDatabase, m_exportTable, source, choice.fileName, records,
                choice.source == ExportSource::Selected ? &selected : nullptr, &work);
        });
    } catch (const EWorkCancelled &) {
        return {};
    }
    return written ? QString() : withPath(kMsgCannotCreate, choice.fileName);
}
