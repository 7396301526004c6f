#include "legacycollection.h"
#include "legacylog.h"

#include "processfiles.h"

#include "store/errors.h"
#include "store/schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::filesystem::path fsPath(const QString &path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

QString conversionError(const QString &path, const QString &reason)
{
    return QStringLiteral("'%1' could not be converted.\n%2\nThe original file has not been changed.")
        .arg(QDir::toNativeSeparators(path), reason);
}

// Whether the files hold the same bytes; false when either cannot be read.
bool sameBytes(const QString &a, const QString &b)
{
    QFile first(a);
    QFile second(b);
    if (!first.open(QIODevice::ReadOnly) || !second.open(QIODevice::ReadOnly) || first.size() != second.size())
        return false;
    constexpr qint64 chunk = 1 << 16;
    while (!first.atEnd()) {
        const QByteArray bytes = first.read(chunk);
        if (bytes.isEmpty() || bytes != second.read(chunk))
            return false;
    }
    return true;
}

// Whether `kept` is the original at `path` already: its second name, or a copy of the same bytes where the
// folder has no second names.
bool holdsOriginal(const QString &kept, const QString &path)
{
    struct stat keptInfo
    { };
    struct stat original
    { };
    if (::stat(QFile::encodeName(kept).constData(), &keptInfo) != 0
        || ::stat(QFile::encodeName(path).constData(), &original) != 0)
        return false;
    if (keptInfo.st_dev == original.st_dev && keptInfo.st_ino == original.st_ino)
        return true;
    return S_ISREG(keptInfo.st_mode) && keptInfo.st_size == original.st_size && sameBytes(kept, path);
}

// Gives the original at `path` the name `kept` as well: a hard link, or where the folder has none (FAT) a
// copy flushed to disk. True when it was made now, false when `kept` held the original already.
bool keepOriginal(const QString &path, const QString &kept)
{
    if (holdsOriginal(kept, path))
        return false;
    std::error_code error;
    std::filesystem::create_hard_link(fsPath(path), fsPath(kept), error);
    if (!error)
        return true;
    error.clear();
    std::filesystem::copy_file(fsPath(path), fsPath(kept), std::filesystem::copy_options::none, error);
    if (!error) {
        const int fd = ::open(QFile::encodeName(kept).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 || ::fsync(fd) != 0)
            error = std::error_code(errno, std::generic_category());
        if (fd >= 0)
            ::close(fd);
    }
    // A part of a copy goes again; a file that took the name meanwhile is somebody else's.
    if (error && error != std::errc::file_exists) {
        std::error_code undo;
        std::filesystem::remove(fsPath(kept), undo);
    }
    if (error)
        throw EDatabaseError(QStringLiteral("The original cannot be kept as '%1': %2.")
                                 .arg(QDir::toNativeSeparators(kept), QString::fromLocal8Bit(error.message())));
    return true;
}

// A file without the Illustrations table is no collection the program could open after converting it.
const JetTable &illustrationsOf(const JetFile &file)
{
    const JetTable *illustrations = file.table(Schema::illustrations().name);
    if (!illustrations)
        throw EDatabaseError(file.errorText(QStringLiteral("it holds no Illustrations table, so it is no collection")));
    return *illustrations;
}

} // namespace

LegacyCollectionInfo inspectLegacyCollection(const QString &path)
{
    return inspectLegacyCollection(JetFile(path));
}

LegacyCollectionInfo inspectLegacyCollection(const JetFile &file)
{
    const qint64 illustrations = illustrationsOf(file).rowCount;
    const JetTable *sermons = file.table(Schema::sermons().name);
    return {file.formatName(), illustrations, sermons ? sermons->rowCount : 0};
}

QString keptOriginalPath(const QString &path)
{
    const QFileInfo info(path);
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    const QString stem = info.absolutePath() + QLatin1Char('/') + info.completeBaseName();
    for (int n = 1;; ++n) {
        const QString candidate
            = stem + QStringLiteral(".jet") + (n == 1 ? QString() : QStringLiteral("-%1").arg(n)) + suffix;
        if (!QFileInfo::exists(candidate) || holdsOriginal(candidate, path))
            return candidate;
    }
}

LegacyConversion convertLegacyCollection(const QString &path, const JetCopyProgress &progress)
{
    std::unique_ptr<JetFile> file;
    try {
        file = std::make_unique<JetFile>(path);
    } catch (const EDatabaseError &error) {
        throw EDatabaseError(conversionError(path, error.message()));
    }
    return convertLegacyCollection(*file, progress);
}

LegacyConversion convertLegacyCollection(JetFile &file, const JetCopyProgress &progress)
{
    const QString path = file.path();
    const auto fail = [](const QString &reason) { throw EDatabaseError(reason); };
    try {
        const QList<const TableDef *> collection
            = {&Schema::illustrations(), &Schema::sermons(), &Schema::illustrationTopics()};
        illustrationsOf(file);

        std::vector<JetTablePlan> plans;
        for (const TableDef *schema : collection) {
            if (const JetTable *source = file.table(schema->name))
                plans.push_back(planAsSchemaTable(*source, *schema));
            else
                plans.push_back({nullptr, *schema, std::vector<int>(std::size_t(schema->columns.size()), -1)});
        }
        for (const JetTable &table : file.tables()) {
            const bool known = std::any_of(collection.begin(), collection.end(),
                [&](const TableDef *t) { return t->name.compare(table.name, Qt::CaseInsensitive) == 0; });
            if (!known)
                plans.push_back(planAsItStands(table));
        }

        qCDebug(lcLegacy) << "converting" << path << "," << plans.size() << "tables";
        ConversionFile staged(path);
        writeJetTablesToFile(
            file, staged.path(), plans, progress, QStringLiteral("The converted file cannot be written"));
        staged.flush();
        qCDebug(lcLegacy) << "converted into" << staged.path();

        // The original keeps its bytes under a second name, then the converted file replaces it in one
        // rename, so that there is no moment without a file at `path`. A second name left by a conversion that
        // stopped between the two steps is taken as it is.
        const QString kept = keptOriginalPath(path);
        const bool madeNow = keepOriginal(path, kept);
        std::error_code error;
        std::filesystem::rename(fsPath(staged.path()), fsPath(path), error);
        if (error) {
            const QString reason = QString::fromLocal8Bit(error.message());
            std::error_code undo;
            if (madeNow)
                std::filesystem::remove(fsPath(kept), undo);
            fail(QStringLiteral("The converted file cannot take its place: %1.").arg(reason));
        }
        staged.placed();
        qCDebug(lcLegacy) << "converted file in place; the original kept as" << kept;
        return {false, kept};
    } catch (const JetCopyCancelled &) {
        qCDebug(lcLegacy) << "conversion of" << path << "cancelled";
        return {true, QString()};
    } catch (const EDatabaseError &error) {
        throw EDatabaseError(conversionError(path, error.message()));
    }
}
