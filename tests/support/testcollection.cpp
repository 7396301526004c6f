#include "testcollection.h"

#include "servertest.h"

#include "store/engine.h"
#include "store/errors.h"
#include "store/serverengine.h"
#include "store/textcollation.h"

#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

namespace {

QString quoted(QString identifier)
{
    identifier.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + identifier + QLatin1Char('"');
}

// Bytes given by a test are stored as text, as the collection keeps bodies.
void bindValue(sqlite3_stmt *stmt, int index, const QVariant &value)
{
    if (value.typeId() == QMetaType::QByteArray && !value.isNull()) {
        const QByteArray text = value.toByteArray();
        sqlite3_bind_text(stmt, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        return;
    }
    bindEngineValue(stmt, index, value);
}

void insertRow(sqlite3 *db, const QString &table, const QVariantMap &values)
{
    QStringList columns;
    QStringList marks;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        columns.append(quoted(it.key()));
        marks.append(QStringLiteral("?"));
    }
    const QString sql = values.isEmpty()
        ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoted(table))
        : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
              .arg(quoted(table), columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK)
        throw EEngineError(QStringLiteral("%1: %2").arg(sql, QString::fromUtf8(sqlite3_errmsg(db))));
    int index = 1;
    for (const QVariant &value : values)
        bindValue(stmt, index++, value);
    const int rc = sqlite3_step(stmt);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE)
        throw EEngineError(QStringLiteral("%1: %2").arg(sql, QString::fromUtf8(sqlite3_errmsg(db))));
}

} // namespace

TestDatabase::TestDatabase(unsigned tableSets)
    : m_tableSets(tableSets)
{ }

TestDatabase &TestDatabase::addTable(const TableDef &like, const QString &name)
{
    m_tables.append({like, name.isEmpty() ? like.name : name});
    return *this;
}

TestDatabase &TestDatabase::addRow(const QString &table, const QVariantMap &values)
{
    m_rows.append({table, values});
    return *this;
}

bool TestDatabase::hasTable(const QString &name) const
{
    for (const auto &table : m_tables) {
        if (table.second.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString TestDatabase::writeFile(const QString &path) const
{
    Schema::buildDatabaseFile(path, [this](sqlite3 *db) {
        Schema::createTables(db, m_tableSets);
        for (const auto &table : m_tables)
            Schema::createTable(db, table.first, table.second);
        Schema::executeSql(db, QStringLiteral("BEGIN"));
        for (const auto &row : m_rows)
            insertRow(db, row.first, row.second);
        Schema::executeSql(db, QStringLiteral("COMMIT"));
    });
    return path;
}

QString TestDatabase::write(const QTemporaryDir &dir, const QString &fileName) const
{
    return writeFile(dir.filePath(fileName));
}

TestCollection::TestCollection()
    : TestDatabase(Schema::CollectionTables)
{ }

TestCollection &TestCollection::addIllustration(const QVariantMap &values)
{
    addRow(Schema::illustrations().name, values);
    return *this;
}

TestCollection &TestCollection::addSermon(const QVariantMap &values)
{
    QVariantMap row = values;
    bool hasType = false;
    for (auto it = row.cbegin(); it != row.cend(); ++it)
        hasType = hasType || it.key().compare(QLatin1String("Type"), Qt::CaseInsensitive) == 0;
    if (!hasType)
        row.insert(QStringLiteral("Type"), 1);
    addRow(Schema::sermons().name, row);
    return *this;
}

TestCollection &TestCollection::addTopic(const QString &name)
{
    addRow(Schema::illustrationTopics().name, {{QStringLiteral("Name"), name}});
    return *this;
}

QString TestCollection::write(const QTemporaryDir &dir, const QString &fileName) const
{
    const QString path = TestDatabase::write(dir, fileName);
    return testsOnServer() ? serverCopyOf(path, furtherTables()) : path;
}

TestSupplement::TestSupplement()
    : TestDatabase(Schema::SupplementTables)
{ }

TestSupplement &TestSupplement::addCommand(
    const QString &command, const QString &srcName, const QString &destName, const QString &comments)
{
    addRow(Schema::command().name,
        {{QStringLiteral("Command"), command}, {QStringLiteral("srcName"), srcName},
            {QStringLiteral("destName"), destName}, {QStringLiteral("Comments"), comments}});
    return *this;
}

TestSupplement &TestSupplement::addSourceRow(const QString &srcName, RecordKind kind, const QVariantMap &values)
{
    if (!hasTable(srcName))
        addTable(Schema::recordTable(kind), srcName);
    addRow(srcName, values);
    return *this;
}

QString TestSupplement::write(const QTemporaryDir &dir, const QString &fileName) const
{
    return TestDatabase::write(dir, fileName);
}

QList<QVariantList> queryFile(const QString &path, const QString &sql)
{
    if (isServerAddress(path))
        return queryServer(path, sql);
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close(db);
        throw EEngineError(QStringLiteral("%1: %2").arg(path, message));
    }
    // The text columns compare by the collection's collation, which a file's reader must provide.
    registerTextCollation(db);
    sqlite3_stmt *stmt = nullptr;
    QList<QVariantList> rows;
    int rc = sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        QVariantList row;
        for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
            switch (sqlite3_column_type(stmt, i)) {
            case SQLITE_NULL:
                row.append(QVariant());
                break;
            case SQLITE_INTEGER:
                row.append(qint64(sqlite3_column_int64(stmt, i)));
                break;
            case SQLITE_FLOAT:
                row.append(sqlite3_column_double(stmt, i));
                break;
            default:
                row.append(QString::fromUtf8(
                    reinterpret_cast<const char *>(sqlite3_column_text(stmt, i)), sqlite3_column_bytes(stmt, i)));
            }
        }
        rows.append(row);
        rc = SQLITE_OK;
    }
    const QString message = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    if (rc != SQLITE_DONE)
        throw EEngineError(QStringLiteral("%1: %2").arg(sql, message));
    return rows;
}
