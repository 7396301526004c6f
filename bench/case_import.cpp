#include "benchcase.h"
#include "gen/collectiongen.h"

#include "maint/importrun.h"
#include "search/searchresults.h"
#include "store/tdaodatabase.h"
#include "store/tdaotable.h"
#include "store/textcollation.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <sqlite3.h>

#include <stdexcept>

namespace {

constexpr SupplementSize supplementSize {100000, 10000, 5000, 1000};
constexpr int repeats = 3;

// No search has run: there are no result sets to close.
class NoResults : public SearchResults
{
public:
    TDaoTable *resultDataset(RecordKind) const override { return nullptr; }
    QList<TBookmark> selectedRows(RecordKind) const override { return {}; }
    RecordKind shownResultKind() const override { return RecordKind::Illustrations; }
    void closeResults() override { }
};

// The three statements of the supplement's tasks in SQLite's own words, each its own transaction as the
// import's tasks are.
const char *const referenceStatements[] = {
    "UPDATE Illustrations SET Topics = u.Topics, Text = u.Text, \"Hard copy\" = u.\"Hard copy\", Source = u.Source, "
    "Title = u.Title, Author = u.Author, Page = u.Page, Date = u.Date, Typist = u.Typist, Entered = u.Entered, "
    "\"Last Modified\" = u.\"Last Modified\", Illustration = u.Illustration, Typist2 = u.Typist2, "
    "Mod_illust = u.Mod_illust, Replaced = u.Replaced FROM sup.UpdIll AS u "
    "WHERE Illustrations.MorvaneID = u.MorvaneID AND Illustrations.do_not_update IS NULL",
    "DELETE FROM Illustrations WHERE MorvaneID IN (SELECT i.MorvaneID FROM sup.OldIll AS o JOIN Illustrations AS i "
    "ON o.MorvaneID = i.MorvaneID WHERE i.do_not_update IS NULL)",
    "INSERT INTO Illustrations (Topics, Text, \"Hard copy\", Source, Title, Author, Page, Date, Typist, Entered, "
    "\"Last Modified\", Illustration, MorvaneID, Typist2, Mod_illust, Replaced) SELECT Topics, Text, \"Hard copy\", "
    "Source, Title, Author, Page, Date, Typist, Entered, \"Last Modified\", Illustration, MorvaneID, Typist2, "
    "Mod_illust, Replaced FROM sup.NewIll WHERE MorvaneID NOT IN (SELECT i.MorvaneID FROM sup.NewIll AS n "
    "JOIN Illustrations AS i ON n.MorvaneID = i.MorvaneID)",
};

qint64 runReference(const QString &collection, const QString &supplement)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(collection).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        throw std::runtime_error("cannot open the reference's collection");
    }
    // The record tables' text columns compare by the collection's own collation.
    if (registerTextCollation(db) != SQLITE_OK) {
        sqlite3_close(db);
        throw std::runtime_error("cannot register the text collation");
    }
    const QByteArray attach = "ATTACH DATABASE '" + QFile::encodeName(supplement) + "' AS sup";
    auto exec = [db](const char *sql) {
        if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
            const std::string message = sqlite3_errmsg(db);
            sqlite3_close(db);
            throw std::runtime_error(message);
        }
    };
    exec(attach.constData());
    qint64 changed = 0;
    for (const char *sql : referenceStatements) {
        exec(sql);
        changed += sqlite3_changes(db);
    }
    exec("DETACH DATABASE sup");
    sqlite3_close(db);
    return changed;
}

qint64 runOurs(const QString &collection, const QString &supplement)
{
    TDaoDatabase db;
    db.F_Set_Database(collection);
    db.Open();
    TDaoDatabase import;
    import.F_Set_Database(supplement);
    import.Open();
    TDaoTable commands;
    commands.setDatabase(&import);
    commands.F_Set_TableName(QStringLiteral("tblCommand"));
    commands.Open();
    NoResults results;
    qint64 changed = 0;
    ImportRun run(db, results, [&changed](const QString &line) {
        if (line.startsWith(QLatin1String("RESULT: ")))
            changed += line.section(QLatin1Char(' '), 2, 2).toLongLong();
    });
    run.setSupplementPath(import.Database());
    run.runCommands(commands);
    return changed;
}

double runImport(const QStringList &)
{
    QTextStream out(stdout);
    // With its text index, which the import keeps in step, as the program's collections have it.
    const QString collection = cachedIndexedCollection(supplementSize.collection, 0);
    const QString supplement = cachedSupplement(supplementSize);
    QTemporaryDir dir(benchCacheDir() + QStringLiteral("/import-XXXXXX"));
    const QString oursPath = dir.filePath(QStringLiteral("ours.mdb"));
    const QString referencePath = dir.filePath(QStringLiteral("reference.mdb"));

    auto freshCopy = [&](const QString &path) {
        QFile::remove(path);
        if (!QFile::copy(collection, path))
            throw std::runtime_error("cannot copy the collection");
    };
    double oursMs = 1e300;
    double referenceMs = 1e300;
    qint64 oursChanged = 0;
    qint64 referenceChanged = 0;
    for (int round = 0; round < repeats; ++round) {
        freshCopy(referencePath);
        referenceMs = std::min(
            referenceMs, benchBestMs(1, [&] { referenceChanged = runReference(referencePath, supplement); }));
        freshCopy(oursPath);
        oursMs = std::min(oursMs, benchBestMs(1, [&] { oursChanged = runOurs(oursPath, supplement); }));
    }
    if (oursChanged != referenceChanged)
        throw std::runtime_error(QStringLiteral("changed rows differ: import %1, SQLite %2")
                                     .arg(oursChanged)
                                     .arg(referenceChanged)
                                     .toStdString());

    out << "collection: " << supplementSize.collection << " illustrations; supplement: " << supplementSize.added
        << " added, " << supplementSize.updated << " updated, " << supplementSize.deleted
        << " deleted; rows changed: " << oursChanged << "\n";
    out << "import (three tasks, topics box unchecked): " << QString::number(oursMs, 'f', 1) << " ms\n";
    out << "SQLite, the same statements on an attached copy: " << QString::number(referenceMs, 'f', 1) << " ms\n";
    out.flush();
    return oursMs / referenceMs;
}

const BenchRegistrar registrar(QStringLiteral("import"),
    QStringLiteral("Import of a supplement adding 10,000, updating 5,000 and deleting 1,000 illustrations into "
                   "100,000 with their text index, against the same statements run by SQLite alone on an attached "
                   "copy"),
    runImport);

} // namespace
