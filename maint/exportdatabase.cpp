#include "exportdatabase.h"

#include "platform/fileservices.h"
#include "store/tdaotable.h"

#include <QFile>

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

int appendExportRows(TDaoTable &exportTable, TDaoTable &source, const QList<TBookmark> *rows)
{
    QList<std::pair<TField *, TField *>> copies;
    for (int i = 0; i + 1 < exportTable.FieldCount(); ++i) {
        TField &target = exportTable.Fields(i);
        copies.append(std::pair {&target, &source.FieldByName(target.FieldName())});
    }
    auto appendCurrent = [&] {
        for (const auto &[target, from] : copies)
            target->setValue(from->Value());
        exportTable.Post();
    };

    TDaoControlsDisabled quiet(source);
    EngineTransaction transaction(exportTable.Database()->engineDatabase());
    int appended = 0;
    if (rows) {
        for (const TBookmark &bookmark : *rows) {
            exportTable.Append();
            source.GotoBookmark(bookmark);
            appendCurrent();
            ++appended;
        }
    } else {
        source.First();
        while (!source.Eof()) {
            exportTable.Append();
            appendCurrent();
            ++appended;
            source.Next();
        }
    }
    transaction.commit();
    return appended;
}

bool writeDatabaseExport(TDaoDatabase &exportDatabase, TDaoTable &exportTable, const ExportTemplate &source,
    const QString &target, TDaoTable &records, const QList<TBookmark> *rows)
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
        appendExportRows(exportTable, records, rows);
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
