#include "legacysupplement.h"

#include "jetcopy.h"
#include "legacylog.h"
#include "processfiles.h"

#include "store/errors.h"
#include "store/schema.h"

#include <QDir>
#include <QFile>

#include <utility>

#include <unistd.h>

namespace {

// "nuv-supplement-4242-0a1b2c3d.mdb" in the temporary folder.
const QString kCopyPrefix = QStringLiteral("nuv-supplement-");
const QString kCopySuffix = QStringLiteral(".mdb");

} // namespace

TemporarySupplement::TemporarySupplement(const QString &path)
    : m_path(path)
{ }

TemporarySupplement::~TemporarySupplement()
{
    reset();
}

TemporarySupplement::TemporarySupplement(TemporarySupplement &&other) noexcept
    : m_path(std::exchange(other.m_path, QString()))
{ }

TemporarySupplement &TemporarySupplement::operator=(TemporarySupplement &&other) noexcept
{
    if (this != &other) {
        reset();
        m_path = std::exchange(other.m_path, QString());
    }
    return *this;
}

void TemporarySupplement::reset()
{
    if (!m_path.isEmpty())
        QFile::remove(m_path);
    m_path.clear();
}

TemporarySupplement prepareSupplement(const QString &path)
{
    if (!isJetFile(path))
        return TemporarySupplement();

    JetFile file(path);
    const JetTable *commands = file.table(Schema::command().name);
    if (!commands)
        throw EDatabaseError(file.errorText(QStringLiteral("it holds no tblCommand table, so it is no supplement")));

    // The destination of each source table, as tblCommand names it, gives the source's column kinds.
    std::vector<JetTablePlan> plans {planAsItStands(*commands, &Schema::command())};
    std::vector<std::pair<QString, QString>> destinations;
    {
        const int src = Schema::command().indexOf(QStringLiteral("srcName"));
        const int dest = Schema::command().indexOf(QStringLiteral("destName"));
        const int srcColumn = plans.front().target.indexOf(Schema::command().columns.at(src).name);
        const int destColumn = plans.front().target.indexOf(Schema::command().columns.at(dest).name);
        if (srcColumn >= 0 && destColumn >= 0) {
            JetRowReader rows(file, *commands);
            while (rows.next()) {
                destinations.emplace_back(rows.values()[std::size_t(srcColumn)].toString(),
                    rows.values()[std::size_t(destColumn)].toString());
            }
        }
    }
    for (const JetTable &table : file.tables()) {
        if (&table == commands)
            continue;
        const TableDef *like = nullptr;
        for (const auto &[source, destination] : destinations) {
            if (source.compare(table.name, Qt::CaseInsensitive) != 0)
                continue;
            for (const TableDef *records : {&Schema::illustrations(), &Schema::sermons()}) {
                if (records->name.compare(destination, Qt::CaseInsensitive) == 0)
                    like = records;
            }
        }
        plans.push_back(planAsItStands(table, like));
    }

    // Named after this process, so that the next import removes what an import killed before its end left.
    const QString folder = QDir::tempPath();
    removeStaleProcessFiles(folder, kCopyPrefix, kCopySuffix);
    int fd = -1;
    TemporarySupplement owner(createProcessFile(folder, kCopyPrefix, kCopySuffix, &fd));
    ::close(fd);
    qCDebug(lcLegacy) << "reading the supplement" << path << "," << plans.size() << "tables, into" << owner.path();
    writeJetTablesToFile(file, owner.path(), plans, {},
        QStringLiteral("No temporary copy of '%1' can be made").arg(QDir::toNativeSeparators(path)));
    return owner;
}

QString supplementFileToOpen(const QString &path, const TemporarySupplement &owner)
{
    return owner.isEmpty() ? path : owner.path();
}
