#include "legacycollection.h"
#include "legacylog.h"

#include "store/errors.h"
#include "store/schema.h"
#include "store/textcollation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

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

// The converted collection while it is written: a new file of its own in the same folder, so that it can
// take the original's place in one rename. It gets the original's permissions once written, and is removed
// again unless it was put in place.
class StagedFile
{
public:
    explicit StagedFile(const QString &path)
    {
        const QFileInfo info(path);
        struct stat original
        { };
        const QByteArray encoded = QFile::encodeName(path);
        const mode_t mode = ::stat(encoded.constData(), &original) == 0 ? (original.st_mode & 07777) : 0644;
        for (int n = 1; m_fd < 0; ++n) {
            m_path = info.absoluteFilePath()
                + QStringLiteral(".converting%1").arg(n == 1 ? QString() : QString::number(n));
            m_fd = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (m_fd < 0 && errno != EEXIST)
                throw EDatabaseError(QStringLiteral("A new file cannot be made in '%1': %2.")
                                         .arg(QDir::toNativeSeparators(info.absolutePath()), qt_error_string(errno)));
        }
        m_mode = mode;
    }
    ~StagedFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_placed)
            ::unlink(QFile::encodeName(m_path).constData());
    }
    StagedFile(const StagedFile &) = delete;
    StagedFile &operator=(const StagedFile &) = delete;

    QString path() const { return m_path; }

    // The one flush of the conversion: the rename must not overtake the data, or a crash could leave
    // a partial file under the collection's name. The original's permissions come only now, when the file
    // is written: a read-only original would make it read-only to the writer too. They are not narrowed by
    // the umask, since the converted file is the user's collection as the original was.
    void flush()
    {
        ::fchmod(m_fd, m_mode);
        if (::fsync(m_fd) != 0)
            throw EDatabaseError(
                QStringLiteral("The converted file cannot be written: %1.").arg(qt_error_string(errno)));
    }
    void placed() { m_placed = true; }

private:
    QString m_path;
    int m_fd = -1;
    mode_t m_mode = 0644;
    bool m_placed = false;
};

// Writes the planned tables into the staged file; the connection is closed before it returns.
void writeConverted(
    JetFile &file, const StagedFile &staged, const std::vector<JetTablePlan> &plans, const JetCopyProgress &progress)
{
    sqlite3 *db = nullptr;
    const auto failed = [&] {
        const QString reason = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
        sqlite3_close_v2(db);
        throw EDatabaseError(QStringLiteral("The converted file cannot be written: %1.").arg(reason));
    };
    if (sqlite3_open_v2(QFile::encodeName(staged.path()).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        failed();
    // The text columns are declared with it, and their indexes are ordered by it.
    if (registerTextCollation(db) != SQLITE_OK)
        failed();
    try {
        copyJetTables(file, db, plans, progress);
    } catch (...) {
        sqlite3_close_v2(db);
        throw;
    }
    if (sqlite3_close(db) != SQLITE_OK)
        failed();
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
        if (!QFileInfo::exists(candidate))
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
        StagedFile staged(path);
        writeConverted(file, staged, plans, progress);
        staged.flush();
        qCDebug(lcLegacy) << "converted into" << staged.path();

        // The original keeps its bytes under a second name (a hard link, so there is no moment without a
        // file at `path`), then the converted file replaces it in one rename.
        const QString kept = keptOriginalPath(path);
        std::error_code error;
        std::filesystem::create_hard_link(fsPath(path), fsPath(kept), error);
        const bool linked = !error;
        if (!linked) {
            error.clear();
            std::filesystem::rename(fsPath(path), fsPath(kept), error);
            if (error)
                fail(QStringLiteral("The original cannot be renamed to '%1': %2.")
                         .arg(QDir::toNativeSeparators(kept), QString::fromLocal8Bit(error.message())));
        }
        std::filesystem::rename(fsPath(staged.path()), fsPath(path), error);
        if (error) {
            const QString reason = QString::fromLocal8Bit(error.message());
            std::error_code undo;
            if (linked)
                std::filesystem::remove(fsPath(kept), undo);
            else
                std::filesystem::rename(fsPath(kept), fsPath(path), undo);
            fail(QStringLiteral("The converted file cannot take its place: %1.").arg(reason));
        }
        staged.placed();
        qCDebug(lcLegacy) << "converted file in place; the original kept as" << kept << (linked ? "(a link)" : "");
        return {false, kept};
    } catch (const JetCopyCancelled &) {
        qCDebug(lcLegacy) << "conversion of" << path << "cancelled";
        return {true, QString()};
    } catch (const EDatabaseError &error) {
        throw EDatabaseError(conversionError(path, error.message()));
    }
}
