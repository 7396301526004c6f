#include "legacycollection.h"

#include "store/errors.h"
#include "store/schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <filesystem>
#include <system_error>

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

// A free name in the same folder for the finished copy, until it takes the original's place.
QString stagingPath(const QString &path)
{
    const QFileInfo info(path);
    for (int n = 1;; ++n) {
        const QString candidate = info.absolutePath() + QLatin1Char('/') + info.fileName()
            + QStringLiteral(".converting%1").arg(n == 1 ? QString() : QString::number(n));
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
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
    const JetFile file(path);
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
    const QString staged = stagingPath(path);
    try {
        JetFile file(path);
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
        Schema::buildDatabaseFile(staged, [&](sqlite3 *db) { copyJetTables(file, db, plans, progress); });
        QFile::setPermissions(staged, QFileInfo(path).permissions());
    } catch (const JetCopyCancelled &) {
        return {true, QString()};
    } catch (const EDatabaseError &error) {
        throw EDatabaseError(conversionError(path, error.message()));
    }

    // The original keeps its bytes under a second name (a hard link, so there is no moment without a
    // file at `path`), then the converted file replaces it in one rename.
    const QString kept = keptOriginalPath(path);
    std::error_code error;
    std::filesystem::create_hard_link(fsPath(path), fsPath(kept), error);
    const bool linked = !error;
    if (!linked) {
        error.clear();
        std::filesystem::rename(fsPath(path), fsPath(kept), error);
        if (error) {
            QFile::remove(staged);
            throw EDatabaseError(conversionError(path,
                QStringLiteral("The original cannot be renamed to '%1': %2.")
                    .arg(QDir::toNativeSeparators(kept), QString::fromLocal8Bit(error.message()))));
        }
    }
    std::filesystem::rename(fsPath(staged), fsPath(path), error);
    if (error) {
        const QString reason = QString::fromLocal8Bit(error.message());
        std::error_code undo;
        if (linked)
            std::filesystem::remove(fsPath(kept), undo);
        else
            std::filesystem::rename(fsPath(kept), fsPath(path), undo);
        QFile::remove(staged);
        throw EDatabaseError(
            conversionError(path, QStringLiteral("The converted file cannot take its place: %1.").arg(reason)));
    }
    return {false, kept};
}
