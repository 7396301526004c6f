#include "exportdatabase.h"

#include "platform/fileservices.h"
#include "platform/offwindowthread.h"
#include "store/tdaotable.h"

#include <QFile>

#include <vector>

namespace {

// The export table is closed and the connection let go on every way out of an export.
class ExportConnection
{
public:
    ExportConnection(TDaoDatabase &database, TDaoTable &table)
        : m_database(database)
        , m_table(table)
    { }
    ~ExportConnection()
    {
        m_table.Close();
        m_database.Close();
    }
    ExportConnection(const ExportConnection &) = delete;
    ExportConnection &operator=(const ExportConnection &) = delete;

private:
    TDaoDatabase &m_database;
    TDaoTable &m_table;
};

} // namespace

ExportTemplate exportTemplate(RecordKind kind, const QString &folder)
{
    if (kind == RecordKind::Illustrations)
        return {
            folder + localPathFromStored(QStringLiteral("\\dummy-export-I.mdb")), QStringLiteral("IllustrationExport")};
    return {folder + localPathFromStored(QStringLiteral("\\dummy-export-S.mdb")), QStringLiteral("SermonExport")};
}

int appendExportRows(TDaoTable &exportTable, TDaoTable &source, const QList<TBookmark> *rows, LongWork *work)
{
    // Records read per visit to the window's thread: cheap visits, and the window answers between them.
    constexpr int batchSize = 256;
    QList<TField *> targets;
    QList<TField *> sources;
    int total = 0;
    onWindowThread([&] {
        for (int i = 0; i + 1 < exportTable.FieldCount(); ++i) {
            targets.append(&exportTable.Fields(i));
            sources.append(&source.FieldByName(targets.last()->FieldName()));
        }
        total = rows ? int(rows->size()) : (source.IsEmpty() ? 0 : source.RecordCount());
        source.DisableControls();
    });
    // The window's dataset is moved on the window's thread only; its bound controls follow once, at the end.
    struct ControlsBack
    {
        TDaoTable &source;
        ~ControlsBack()
        {
            onWindowThread([this] { source.EnableControls(); });
        }
    } controlsBack {source};

    EngineTransaction transaction(exportTable.Database()->engineDatabase());
    std::vector<QVariantList> batch;
    int appended = 0;
    bool atEnd = false;
    while (!atEnd && !(rows && appended >= total)) {
        batch.clear();
        onWindowThread([&] {
            for (int i = appended; int(batch.size()) < batchSize; ++i) {
                if (rows) {
                    if (i >= total)
                        break;
                    source.GotoBookmark(rows->at(i));
                } else if (i == 0) {
                    source.First();
                } else {
                    source.Next();
                }
                if (source.Eof()) {
                    atEnd = true;
                    return;
                }
                QVariantList values;
                values.reserve(sources.size());
                for (TField *field : sources)
                    values.append(field->Value());
                batch.push_back(std::move(values));
            }
        });
        for (const QVariantList &values : batch) {
            exportTable.Append();
            for (int i = 0; i < targets.size(); ++i)
                targets.at(i)->setValue(values.at(i));
            exportTable.Post();
        }
        appended += int(batch.size());
        if (work)
            work->advance(appended, total);
    }
    transaction.commit();
    return appended;
}

bool writeDatabaseExport(TDaoDatabase &exportDatabase, TDaoTable &exportTable, const ExportTemplate &source,
    const QString &target, TDaoTable &records, const QList<TBookmark> *rows, LongWork *work)
{
    ExportFile file(target);
    if (!file.copyFrom(source.path))
        return false;
    {
        ExportConnection connection(exportDatabase, exportTable);
        exportDatabase.F_Set_Database(file.temporaryPath());
        exportDatabase.Open();
        exportTable.F_Set_TableName(source.tableName);
        exportTable.Open();
        exportTable.EmptyTable();
        appendExportRows(exportTable, records, rows, work);
    }
    file.commit();
    return true;
}

ExportFile::ExportFile(const QString &target)
    : m_target(target)
{ }

ExportFile::~ExportFile() = default;

bool ExportFile::copyFrom(const QString &templatePath)
{
    QFile from(templatePath);
    if (!from.open(QIODevice::ReadOnly))
        return false;
    try {
        m_file.emplace(m_target);
        constexpr qint64 chunk = 1 << 20;
        while (!from.atEnd()) {
            const QByteArray block = from.read(chunk);
            if (block.isEmpty())
                return false;
            m_file->write(block);
        }
    } catch (const EFileError &) {
        m_file.reset();
        return false;
    }
    return from.error() == QFileDevice::NoError;
}

QString ExportFile::temporaryPath() const
{
    return m_file ? m_file->path() : QString();
}

void ExportFile::commit()
{
    try {
        m_file->commit();
    } catch (const EFileError &error) {
        throw EEngineError(QString::fromUtf8(error.what()));
    }
    m_file.reset();
}
