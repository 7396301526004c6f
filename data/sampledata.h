#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// The sample collection and supplement of the program folder, built from the seed SQL kept in the
// program's resources and the shared schema.
namespace SampleData {

QString collectionSql();
QString supplementCommandsSql();
QString supplementRecordsSql();

// Both throw EDatabaseError (EEngineError for SQL failures); neither leaves a partial file.
void buildSampleCollection(const QString &path, bool replace = false);
// tblCommand first; each table it names is then made like its destination, and filled.
void buildSampleSupplement(const QString &path, bool replace = false);

// Brings the files of the program folder up to date and returns the paths it wrote: Data/vessa.mdb
// only when missing (it is the user's collection once it exists); the export templates and
// Data/sample-supplement.mdb when missing or older than `sourceTime`.
QStringList updateSampleFiles(const QString &binDir, const QDateTime &sourceTime);

} // namespace SampleData
