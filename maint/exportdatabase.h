#pragma once

#include "store/filesync.h"
#include "store/recordkind.h"
#include "store/tbookmark.h"

#include <QList>
#include <QString>

#include <optional>

class LongWork;
class TDaoDatabase;
class TDaoTable;

// The template a database export copies and the table of the copy it fills.
struct ExportTemplate
{
    QString path;
    QString tableName;
};

// "dummy-export-I.mdb" with IllustrationExport, or "dummy-export-S.mdb" with SermonExport, in `folder`.
ExportTemplate exportTemplate(RecordKind kind, const QString &folder);

// Appends records of `source` to the open `exportTable`, in one transaction: the fields of the export
// table from the first to the last but one, each given the value of the source field of the same name as
// it is (a null stays null). Without `rows` every record from the first to the end, leaving the source at
// its end; with them the rows of those bookmarks in their order, leaving the source on the last. Returns
// the number of rows appended. A field without namesake fails before any row is written. With `work` it may
// run off the window's thread: `source` is the window's and is read on that thread in small batches, the
// count goes to `work`, and a Cancel there (EWorkCancelled) writes nothing.
int appendExportRows(TDaoTable &exportTable, TDaoTable &source, const QList<TBookmark> *rows, LongWork *work = nullptr);

// The database export pass: the template copied beside `target`, the export table of the copy opened on
// `exportDatabase` and emptied of the template's rows, the records appended (appendExportRows), the table
// and the connection closed, and the copy put in place of `target`. Returns false, having written
// nothing, when the template cannot be copied there. Any error, and a Cancel in `work`, leaves `target` as
// it was.
bool writeDatabaseExport(TDaoDatabase &exportDatabase, TDaoTable &exportTable, const ExportTemplate &source,
    const QString &target, TDaoTable &records, const QList<TBookmark> *rows, LongWork *work = nullptr);

// A copy of a template made beside its target under a temporary name, which takes the target's name only
// when commit() succeeds; otherwise the destructor removes it, and the target stays as it was.
class ExportFile
{
public:
    explicit ExportFile(const QString &target);
    ~ExportFile();
    ExportFile(const ExportFile &) = delete;
    ExportFile &operator=(const ExportFile &) = delete;

    // False when the copy could not be made.
    bool copyFrom(const QString &templatePath);
    // The file to fill.
    QString temporaryPath() const;
    // Flushes the filled file to disk and renames it over the target; throws EEngineError.
    void commit();

private:
    QString m_target;
    std::optional<TemporaryFileBeside> m_file;
};
