#include "legacy/jetfile.h"
#include "legacy/legacycollection.h"
#include "legacy/mdb.h"
#include "legacy/processfiles.h"
#include "support/legacyfixtures.h"

#include "store/engine.h"
#include "store/errors.h"
#include "store/schema.h"
#include "store/tdaodatabase.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QString copyFixture(const QTemporaryDir &dir, const QString &fixture, const QString &name = QStringLiteral("vessa.mdb"))
{
    const QString path = dir.filePath(name);
    if (!QFile::copy(legacyFixture(fixture), path))
        return QString();
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return path;
}

QString writeBytes(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(bytes);
    return file.fileName();
}

// A Jet header of the given version (0 Jet 3, 1 Jet 4, 2 and later ACE), then random bytes.
QByteArray randomWithJetHeader(quint32 version, qsizetype size, quint32 seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator random(seed);
    for (char &c : bytes)
        c = char(random.bounded(256));
    const QByteArray head("\0\1\0\0Standard Jet DB\0", 20);
    bytes.replace(0, head.size(), head);
    for (int i = 0; i < 4; ++i)
        bytes[0x14 + i] = char((version >> (8 * i)) & 0xff);
    return bytes;
}

QByteArray collectionBytes()
{
    QFile fixture(legacyFixture(QStringLiteral("legacy-collection.mdb")));
    return fixture.open(QIODevice::ReadOnly) ? fixture.readAll() : QByteArray();
}

// A Jet 4 file's bytes with the one name `from` replaced by `to` of the same length (names are UTF-16 there);
// empty when the name is not there exactly once.
QByteArray renamedInJet(QByteArray bytes, const QString &from, const QString &to)
{
    const auto utf16
        = [](const QString &text) { return QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2); };
    const qsizetype at = bytes.indexOf(utf16(from));
    if (from.size() != to.size() || at < 0 || bytes.indexOf(utf16(from), at + 1) >= 0)
        return QByteArray();
    return bytes.replace(at, from.size() * 2, utf16(to));
}

// The page that holds a table's definition, as the library's catalogue gives it.
qint64 definitionPage(const QString &path, const QString &table)
{
    MdbHandle *mdb = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
    if (!mdb)
        return -1;
    qint64 page = -1;
    if (GPtrArray *catalog = mdb_read_catalog(mdb, MDB_TABLE)) {
        for (guint i = 0; i < catalog->len; ++i) {
            const auto *entry = static_cast<const MdbCatalogEntry *>(catalog->pdata[i]);
            if (QString::fromUtf8(entry->object_name) == table)
                page = qint64(entry->table_pg);
        }
    }
    mdb_close(mdb);
    return page;
}

// Where in the file the value of column `column` of `table` lies in each row, in stored order, as the library
// cracks the rows; -1 for a NULL. For column -1, where each row starts.
QList<qint64> valueOffsets(const QString &path, const QString &table, int column)
{
    MdbHandle *mdb = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
    if (!mdb)
        return {};
    QList<qint64> offsets;
    GPtrArray *catalog = mdb_read_catalog(mdb, MDB_TABLE);
    for (guint i = 0; catalog && i < catalog->len; ++i) {
        auto *entry = static_cast<MdbCatalogEntry *>(catalog->pdata[i]);
        if (QString::fromUtf8(entry->object_name) != table)
            continue;
        MdbTableDef *def = mdb_read_table(entry);
        if (!def || !mdb_read_columns(def))
            break;
        std::vector<MdbField> fields(def->num_cols);
        mdb_rewind_table(def);
        while (mdb_fetch_row(def)) {
            int start = 0;
            size_t length = 0;
            if (mdb_find_row(mdb, int(def->cur_row) - 1, &start, &length) != 0
                || mdb_crack_row(def, start & 0x1fff, length, fields.data()) < 0)
                break;
            const qint64 page = qint64(def->cur_phys_pg) * 4096;
            if (column < 0)
                offsets.append(page + (start & 0x1fff));
            else
                offsets.append(fields[column].is_null ? -1 : page + fields[column].start);
        }
        mdb_free_tabledef(def);
    }
    mdb_close(mdb);
    return offsets;
}

// Writes `bytes` into the file at `offset`.
bool patchFile(const QString &path, qint64 offset, const QByteArray &bytes)
{
    QFile file(path);
    return offset >= 0 && file.open(QIODevice::ReadWrite) && file.seek(offset) && file.write(bytes) == bytes.size();
}

// The id of a process that has ended, as a conversion killed in the middle leaves in its file's name.
qint64 endedProcessId()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

// Root writes to any file and folder: while this lives, the process acts as an ordinary user, as a person
// starting the program would, owning the `owned` paths. Nothing changes for an ordinary user.
struct RunAsOrdinaryUser
{
    explicit RunAsOrdinaryUser(const QStringList &owned = {})
    {
        if (previous != 0)
            return;
        for (const QString &path : owned)
            (void)::chown(QFile::encodeName(path).constData(), user, user);
        changed = ::seteuid(user) == 0;
    }
    ~RunAsOrdinaryUser()
    {
        if (changed)
            (void)::seteuid(previous);
    }
    RunAsOrdinaryUser(const RunAsOrdinaryUser &) = delete;
    RunAsOrdinaryUser &operator=(const RunAsOrdinaryUser &) = delete;

    static constexpr uid_t user = 65534;
    uid_t previous = ::geteuid();
    bool changed = false;
};

QStringList folderEntries(const QTemporaryDir &dir)
{
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

} // namespace

class TestLegacyCollection : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void recognisesJetFilesByHeader();
    void inspectNamesFormatAndCounts();
    void keptOriginalNameIsFree();
    void conversionStoppedBeforeTheRenameIsRepeatedUnderTheSameName_data();
    void conversionStoppedBeforeTheRenameIsRepeatedUnderTheSameName();
    void convertsEveryValue();
    void countersContinueAfterTheLargest();
    void programOpensTheConvertedFile();
    void progressCountsEveryRowAndCancelChangesNothing();
    void badInputChangesNothing_data();
    void badInputChangesNothing();
    void damagedPagesNeverCrash();
    void conversionFailingHalfwayChangesNothing();
    void conversionInReadOnlyFolderChangesNothing();
    void readOnlyOriginalIsConverted();
    void originalIsKeptAsACopyWhereNoSecondNameCanBeMade();
    void plansMatchColumnsIgnoringCaseAndKeepUnknownOnes();
    void unknownTablesAndColumnsAreKept();
    void rowCountDifferingFromTheDefinitionStopsTheConversion();
    void damagedValueOfAColumnWithoutANameIsNamedByItsPlace();
    void keyTwiceStopsTheConversionNamingTheRow();
    void rowThatCannotBeTakenApartIsNamed();
    void conversionKilledHalfwayLeavesAFileThatTheNextOneRemoves();
    void filesOfEndedConversionsAreRemovedAndNoOtherFile_data();
    void filesOfEndedConversionsAreRemovedAndNoOtherFile();
};

void TestLegacyCollection::initTestCase()
{
    if (!legacyFixturesPresent())
        QSKIP("The Access fixtures are not beside the repository (NUV_FIXTURES_DIR).");
}

void TestLegacyCollection::recognisesJetFilesByHeader()
{
    QTemporaryDir dir;
    QVERIFY(isJetFile(copyFixture(dir, QStringLiteral("legacy-collection.mdb"), QStringLiteral("named.txt"))));
    QVERIFY(isJetFile(writeBytes(
        dir, QStringLiteral("ace.bin"), QByteArray("\0\1\0\0Standard ACE DB\0", 20) + QByteArray(100, '\0'))));
    const QString native = dir.filePath(QStringLiteral("native.mdb"));
    Schema::createCollectionFile(native);
    QVERIFY(!isJetFile(native));
    QVERIFY(!isJetFile(writeBytes(dir, QStringLiteral("short.mdb"), QByteArray("\0\1\0\0Standard", 12))));
    QVERIFY(!isJetFile(dir.filePath(QStringLiteral("missing.mdb"))));
}

void TestLegacyCollection::inspectNamesFormatAndCounts()
{
    QTemporaryDir dir;
    const LegacyCollectionInfo info
        = inspectLegacyCollection(copyFixture(dir, QStringLiteral("legacy-collection.mdb")));
    QCOMPARE(info.format, QStringLiteral("Access 2000-2003 (Jet 4)"));
    QCOMPARE(info.illustrations, 12);
    QCOMPARE(info.sermons, 6);
}

void TestLegacyCollection::keptOriginalNameIsFree()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("vessa.mdb"));
    QCOMPARE(keptOriginalPath(path), dir.filePath(QStringLiteral("vessa.jet.mdb")));
    writeBytes(dir, QStringLiteral("vessa.jet.mdb"), "x");
    writeBytes(dir, QStringLiteral("vessa.jet-2.mdb"), "x");
    QCOMPARE(keptOriginalPath(path), dir.filePath(QStringLiteral("vessa.jet-3.mdb")));
    QCOMPARE(keptOriginalPath(dir.filePath(QStringLiteral("my.lib"))), dir.filePath(QStringLiteral("my.jet.lib")));
    QCOMPARE(keptOriginalPath(dir.filePath(QStringLiteral("plain"))), dir.filePath(QStringLiteral("plain.jet")));
}

void TestLegacyCollection::conversionStoppedBeforeTheRenameIsRepeatedUnderTheSameName_data()
{
    QTest::addColumn<bool>("hardLink");
    // What a conversion killed after keeping the original, before the converted file took its place, leaves.
    QTest::newRow("second name of the original") << true;
    // The same where the folder has no second names (FAT): a copy of the original.
    QTest::newRow("copy of the original") << false;
}

void TestLegacyCollection::conversionStoppedBeforeTheRenameIsRepeatedUnderTheSameName()
{
    QFETCH(bool, hardLink);
    QTemporaryDir dir;
    const QString path = copyFixture(dir, QStringLiteral("legacy-collection.mdb"));
    const QString kept = dir.filePath(QStringLiteral("vessa.jet.mdb"));
    if (hardLink)
        QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(kept).constData()), 0);
    else
        QVERIFY(QFile::copy(path, kept));
    const QByteArray before = fileSha256(path);

    QCOMPARE(keptOriginalPath(path), kept);
    const LegacyConversion done = convertLegacyCollection(path);
    QCOMPARE(done.originalPath, kept);
    QCOMPARE(fileSha256(kept), before);
    QCOMPARE(folderEntries(dir), (QStringList {QStringLiteral("vessa.jet.mdb"), QStringLiteral("vessa.mdb")}));
    EngineDatabase db;
    db.open(path, false, true);
    EngineStatement count = db.prepare(QStringLiteral("SELECT COUNT(*) FROM Illustrations"));
    QVERIFY(count.step());
    QCOMPARE(count.int64(0), 12);
}

void TestLegacyCollection::convertsEveryValue()
{
    QTemporaryDir dir;
    const QString path = copyFixture(dir, QStringLiteral("legacy-collection.mdb"));
    const QByteArray original = fileSha256(path);
    writeBytes(dir, QStringLiteral("vessa.jet.mdb"), "someone else's file");
    const QFileDevice::Permissions mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    QVERIFY(QFile::setPermissions(path, mode));
    // Left by a conversion that was cut off: not the new one's to take or remove.
    writeBytes(dir, QStringLiteral("vessa.mdb.converting"), "stale");

    const LegacyConversion done = convertLegacyCollection(path);
    QVERIFY(!done.cancelled);
    QCOMPARE(done.originalPath, dir.filePath(QStringLiteral("vessa.jet-2.mdb")));
    QCOMPARE(fileSha256(done.originalPath), original);
    QCOMPARE(folderEntries(dir),
        (QStringList {QStringLiteral("vessa.jet-2.mdb"), QStringLiteral("vessa.jet.mdb"), QStringLiteral("vessa.mdb"),
            QStringLiteral("vessa.mdb.converting")}));
    QVERIFY(!isJetFile(path));
    QCOMPARE(QFile::permissions(path), QFile::permissions(done.originalPath));
    QCOMPARE(QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), mode);

    EngineDatabase db;
    db.open(path, false, true);
    QCOMPARE(db.tableNames(),
        (QStringList {QStringLiteral("Illustrations"), QStringLiteral("Sermons"), QStringLiteral("tblIllTopics")}));
    for (const TableDef *table : {&Schema::illustrations(), &Schema::sermons(), &Schema::illustrationTopics()})
        QCOMPARE(db.columnNames(table->name), table->columnNames());
    // The indexes that the program's lookups rely on, as a new collection has them.
    const auto indexes = [](EngineDatabase &database) {
        EngineStatement list = database.prepare(QStringLiteral(
            "SELECT name, sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL ORDER BY name"));
        QStringList result;
        while (list.step())
            result.append(list.text(0) + QLatin1Char(' ') + list.text(1));
        return result;
    };
    const QString native = dir.filePath(QStringLiteral("native.mdb"));
    Schema::createCollectionFile(native);
    EngineDatabase nativeDb;
    nativeDb.open(native, false, true);
    QVERIFY(!indexes(nativeDb).isEmpty());
    QCOMPARE(indexes(db), indexes(nativeDb));
    nativeDb.close();
    QFile::remove(native);

    const auto expected = expectedContents().value(QStringLiteral("legacy-collection.mdb"));
    QVERIFY(expected.contains(QStringLiteral("Illustrations")));
    const QMap<QString, QString> keys {{QStringLiteral("Illustrations"), QStringLiteral("Number")},
        {QStringLiteral("Sermons"), QStringLiteral("SermAuto")}};
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        if (it->allRows) {
            compareAllRows(db, it.key(), *it);
            continue;
        }
        for (const QJsonObject &row : it->rows)
            compareRow(db, it.key(), keys.value(it.key()), row,
                QStringLiteral("%1 %2").arg(it.key()).arg(row.value(keys.value(it.key())).toInt()));
    }

    // The summary lines of EXPECTED.md.
    EngineStatement ids
        = db.prepare(QStringLiteral("SELECT Number, MorvaneID, do_not_update FROM Illustrations ORDER BY Number"));
    const QList<QVariant> morvane {
        10415, 10872, 11230, 12508, 13377, QVariant(), 14096, 0, 15120, 1000004, 15988, 16342};
    for (qsizetype i = 0; i < morvane.size(); ++i) {
        QVERIFY(ids.step());
        QCOMPARE(ids.int64(0), i + 1);
        QCOMPARE(ids.isNull(1), morvane.at(i).isNull());
        if (!morvane.at(i).isNull())
            QCOMPARE(ids.int64(1), morvane.at(i).toLongLong());
        QCOMPARE(ids.isNull(2), i + 1 != 3);
    }
    QVERIFY(!ids.step());
    EngineStatement bodies
        = db.prepare(QStringLiteral("SELECT SUM(Text LIKE '{\\rtf%'), SUM(Text IS NULL), MAX(LENGTH(Text)), COUNT(*) "
                                    "FROM Illustrations"));
    QVERIFY(bodies.step());
    QCOMPARE(bodies.int64(0), 6);
    QCOMPARE(bodies.int64(1), 0);
    QCOMPARE(bodies.int64(2), 5401);
    QCOMPARE(bodies.int64(3), 12);
    EngineStatement sermons
        = db.prepare(QStringLiteral("SELECT SermonID, \"Morv-serm-ID\", Do_not_update FROM Sermons ORDER BY SermAuto"));
    const QList<QVariant> sermonIds {501, 502, 1000002, QVariant(), 505, 0};
    for (qsizetype i = 0; i < sermonIds.size(); ++i) {
        QVERIFY(sermons.step());
        QCOMPARE(sermons.int64(0), 501 + i);
        QCOMPARE(sermons.isNull(1), sermonIds.at(i).isNull());
        if (!sermonIds.at(i).isNull())
            QCOMPARE(sermons.int64(1), sermonIds.at(i).toLongLong());
        QCOMPARE(sermons.isNull(2), 501 + i != 505);
    }
}

void TestLegacyCollection::countersContinueAfterTheLargest()
{
    QTemporaryDir dir;
    const QString path = copyFixture(dir, QStringLiteral("legacy-collection.mdb"));
    convertLegacyCollection(path);
    EngineDatabase db;
    db.open(path);
    db.execute(QStringLiteral("INSERT INTO [Illustrations] ([Title]) VALUES ('New')"));
    QCOMPARE(db.lastInsertRowId(), 13);
    db.execute(QStringLiteral("INSERT INTO [Sermons] ([Title], [Type]) VALUES ('New', 1)"));
    QCOMPARE(db.lastInsertRowId(), 7);
}

void TestLegacyCollection::programOpensTheConvertedFile()
{
    QTemporaryDir dir;
    const QString path = copyFixture(dir, QStringLiteral("legacy-collection.mdb"));
    convertLegacyCollection(path);
    TDaoDatabase db;
    db.F_Set_Database(path);
    db.Open();
    QVERIFY(db.tableNames().contains(QStringLiteral("Illustrations")));
    QCOMPARE(db.engineDatabase().execute(
                 QStringLiteral("UPDATE [Sermons] SET [Note] = 'seen' WHERE [Secondary text] = \"Micah 7:18-19\"")),
        1);
}

void TestLegacyCollection::progressCountsEveryRowAndCancelChangesNothing()
{
    QTemporaryDir dir;
    const QString path = copyFixture(dir, QStringLiteral("legacy-collection.mdb"));
    const QByteArray original = fileSha256(path);

    QList<QPair<qint64, qint64>> calls;
    const LegacyConversion cancelled = convertLegacyCollection(path, [&](qint64 done, qint64 total) {
        calls.append({done, total});
        return calls.size() < 3;
    });
    QVERIFY(cancelled.cancelled);
    QCOMPARE(calls.size(), 3);
    QCOMPARE(calls.first(), (QPair<qint64, qint64>(0, 28)));
    QCOMPARE(fileSha256(path), original);
    QCOMPARE(folderEntries(dir), QStringList {QStringLiteral("vessa.mdb")});

    calls.clear();
    QVERIFY(!convertLegacyCollection(path, [&](qint64 done, qint64 total) {
        calls.append({done, total});
        return true;
    }).cancelled);
    QCOMPARE(calls.last(), (QPair<qint64, qint64>(28, 28)));
    for (qsizetype i = 1; i < calls.size(); ++i)
        QVERIFY(calls.at(i).first >= calls.at(i - 1).first);
}

void TestLegacyCollection::badInputChangesNothing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    QFile fixture(legacyFixture(QStringLiteral("legacy-collection.mdb")));
    QVERIFY(fixture.open(QIODevice::ReadOnly));
    const QByteArray collection = fixture.readAll();
    QFile supplementFile(legacyFixture(QStringLiteral("legacy-supplement.mdb")));
    QVERIFY(supplementFile.open(QIODevice::ReadOnly));

    QTest::newRow("cut inside a page") << collection.left(100000) << QStringLiteral("incomplete");
    QTest::newRow("cut at a page boundary") << collection.left(40960) << QStringLiteral("vessa.mdb' cannot be read");
    QTest::newRow("header only") << collection.left(4096) << QStringLiteral("incomplete");
    QTest::newRow("random bytes with a Jet 4 header")
        << randomWithJetHeader(1, 184320, 7) << QStringLiteral("its list of tables is damaged");
    QTest::newRow("random bytes with a Jet 3 header")
        << randomWithJetHeader(0, 20480, 11) << QStringLiteral("its list of tables is damaged");
    QTest::newRow("an Access 2007 file") << randomWithJetHeader(2, 40960, 3) << QStringLiteral("Access 2007 or later");
    QTest::newRow("two columns of one name")
        << renamedInJet(collection, QStringLiteral("Source"), QStringLiteral("TOPICS"))
        << QStringLiteral("the definition of table 'Illustrations' is damaged (columns 1 and 5 have the same name)");
    QTest::newRow("a supplement, not a collection")
        << supplementFile.readAll() << QStringLiteral("holds no Illustrations table");
}

void TestLegacyCollection::badInputChangesNothing()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = writeBytes(dir, QStringLiteral("vessa.mdb"), bytes);
    const QByteArray before = fileSha256(path);
    QVERIFY(isJetFile(path));

    QString inspectError;
    try {
        inspectLegacyCollection(path);
    } catch (const EDatabaseError &error) {
        inspectError = error.message();
    }
    QVERIFY2(inspectError.contains(reason), qPrintable(inspectError));
    QVERIFY(inspectError.contains(QDir::toNativeSeparators(path)));

    QString convertError;
    try {
        convertLegacyCollection(path);
    } catch (const EDatabaseError &error) {
        convertError = error.message();
    }
    QVERIFY2(convertError.contains(reason), qPrintable(convertError));
    QVERIFY(convertError.contains(QStringLiteral("The original file has not been changed.")));
    QCOMPARE(fileSha256(path), before);
    QCOMPARE(folderEntries(dir), QStringList {QStringLiteral("vessa.mdb")});
}

void TestLegacyCollection::damagedPagesNeverCrash()
{
    QFile fixture(legacyFixture(QStringLiteral("legacy-collection.mdb")));
    QVERIFY(fixture.open(QIODevice::ReadOnly));
    const QByteArray collection = fixture.readAll();
    // Pages after the header overwritten with noise: a read either fails with a message or succeeds.
    for (quint32 seed = 1; seed <= 40; ++seed) {
        QRandomGenerator random(seed);
        QByteArray damaged = collection;
        const int page = 1 + int(random.bounded(quint32(collection.size() / 4096 - 1)));
        const int offset = page * 4096 + int(random.bounded(4096u - 64u));
        for (int i = 0; i < 64; ++i)
            damaged[offset + i] = char(random.bounded(256));
        QTemporaryDir dir;
        const QString path = writeBytes(dir, QStringLiteral("vessa.mdb"), damaged);
        const QByteArray before = fileSha256(path);
        try {
            convertLegacyCollection(path);
        } catch (const EDatabaseError &error) {
            QVERIFY(error.message().contains(QStringLiteral("vessa.mdb")));
            QCOMPARE(fileSha256(path), before);
            QCOMPARE(folderEntries(dir), QStringList {QStringLiteral("vessa.mdb")});
        }
    }
}

void TestLegacyCollection::conversionFailingHalfwayChangesNothing()
{
    QTemporaryDir dir;
    const QString path = copyFixture(dir, QStringLiteral("legacy-collection.mdb"));
    const QByteArray before = fileSha256(path);

    // A file-size limit lets the new file be created but stops its writes partway, as a full disk would.
    rlimit previous {};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &previous), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = previous;
    limited.rlim_cur = 16 * 1024;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
    QString message;
    try {
        convertLegacyCollection(path);
    } catch (const EDatabaseError &error) {
        message = error.message();
    }
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    QVERIFY2(message.contains(QStringLiteral("could not be converted")), qPrintable(message));
    QCOMPARE(fileSha256(path), before);
    QCOMPARE(folderEntries(dir), QStringList {QStringLiteral("vessa.mdb")});
}

void TestLegacyCollection::conversionInReadOnlyFolderChangesNothing()
{
    QTemporaryDir dir;
    const QString path = copyFixture(dir, QStringLiteral("legacy-collection.mdb"));
    const QByteArray before = fileSha256(path);
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    QVERIFY(QFile::setPermissions(dir.path(),
        QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::ExeGroup
            | QFileDevice::ReadOther | QFileDevice::ExeOther));
    QString message;
    bool writable = false;
    {
        const RunAsOrdinaryUser user;
        writable = ::faccessat(AT_FDCWD, QFile::encodeName(dir.path()).constData(), W_OK, AT_EACCESS) == 0;
        if (!writable) {
            try {
                convertLegacyCollection(path);
            } catch (const EDatabaseError &error) {
                message = error.message();
            }
        }
    }
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (writable)
        QSKIP("This user writes to read-only folders; the file-size limit test covers the failure.");
    QVERIFY2(message.contains(QStringLiteral("could not be converted")), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("A new file cannot be made")), qPrintable(message));
    QVERIFY(message.contains(QStringLiteral("The original file has not been changed.")));
    QCOMPARE(fileSha256(path), before);
    QCOMPARE(folderEntries(dir), QStringList {QStringLiteral("vessa.mdb")});
}

void TestLegacyCollection::readOnlyOriginalIsConverted()
{
    QTemporaryDir dir;
    const QString path = copyFixture(dir, QStringLiteral("legacy-collection.mdb"));
    const QByteArray before = fileSha256(path);
    const QFileDevice::Permissions readOnly = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    QVERIFY(QFile::setPermissions(path, readOnly));
    QString message;
    LegacyConversion done;
    {
        const RunAsOrdinaryUser user({dir.path(), path});
        try {
            done = convertLegacyCollection(path);
        } catch (const EDatabaseError &error) {
            message = error.message();
        }
    }
    QVERIFY2(message.isEmpty(), qPrintable(message));
    QCOMPARE(fileSha256(done.originalPath), before);
    QCOMPARE(QFile::permissions(path), QFile::permissions(done.originalPath));
    QVERIFY(!(QFile::permissions(path) & QFileDevice::WriteOwner));
    EngineDatabase db;
    db.open(path, false, true);
    EngineStatement count = db.prepare(QStringLiteral("SELECT COUNT(*) FROM Illustrations"));
    QVERIFY(count.step());
    QCOMPARE(count.int64(0), 12);
}

void TestLegacyCollection::originalIsKeptAsACopyWhereNoSecondNameCanBeMade()
{
    QTemporaryDir dir;
    const QString path = copyFixture(dir, QStringLiteral("legacy-collection.mdb"));
    QVERIFY(QFile::setPermissions(
        path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    const QByteArray before = fileSha256(path);
    const QString probe = dir.filePath(QStringLiteral("probe"));
    QString message;
    LegacyConversion done;
    bool linked = true;
    {
        // Another user's file that this one may read but not write gets no second name from it (the system's
        // protected hard links), as a folder on a FAT disk gives none.
        const RunAsOrdinaryUser user({dir.path()});
        linked = ::link(QFile::encodeName(path).constData(), QFile::encodeName(probe).constData()) == 0;
        if (!linked) {
            try {
                done = convertLegacyCollection(path);
            } catch (const EDatabaseError &error) {
                message = error.message();
            }
        }
    }
    if (linked)
        QSKIP("Hard links cannot be refused here (root only, with protected hard links).");
    QVERIFY2(message.isEmpty(), qPrintable(message));
    QCOMPARE(done.originalPath, dir.filePath(QStringLiteral("vessa.jet.mdb")));
    QCOMPARE(fileSha256(done.originalPath), before);
    QCOMPARE(folderEntries(dir), (QStringList {QStringLiteral("vessa.jet.mdb"), QStringLiteral("vessa.mdb")}));
    EngineDatabase db;
    db.open(path, false, true);
    EngineStatement count = db.prepare(QStringLiteral("SELECT COUNT(*) FROM Illustrations"));
    QVERIFY(count.step());
    QCOMPARE(count.int64(0), 12);
}

void TestLegacyCollection::plansMatchColumnsIgnoringCaseAndKeepUnknownOnes()
{
    const JetTable sermons {QStringLiteral("SERMONS"),
        {{QStringLiteral("Title"), JetColumnType::Text, 100, false},
            {QStringLiteral("Secondary Text"), JetColumnType::Text, 255, false},
            {QStringLiteral("Date Entered"), JetColumnType::DateTime, 0, false},
            {QStringLiteral("Sermauto"), JetColumnType::LongInteger, 0, true},
            {QStringLiteral("Weather"), JetColumnType::Memo, 0, false},
            {QStringLiteral("Old key"), JetColumnType::LongInteger, 0, true}},
        3};
    const JetTablePlan plan = planAsSchemaTable(sermons, Schema::sermons());
    QCOMPARE(plan.target.name, QStringLiteral("Sermons"));
    const qsizetype known = Schema::sermons().columns.size();
    QCOMPARE(plan.target.columns.size(), known + 2);
    QCOMPARE(plan.sourceColumns.at(std::size_t(Schema::sermons().indexOf(QStringLiteral("Secondary text")))), 1);
    QCOMPARE(plan.sourceColumns.at(std::size_t(Schema::sermons().indexOf(QStringLiteral("Date entered")))), 2);
    QCOMPARE(plan.sourceColumns.at(std::size_t(Schema::sermons().indexOf(QStringLiteral("SermAuto")))), 3);
    QCOMPARE(plan.sourceColumns.at(std::size_t(Schema::sermons().indexOf(QStringLiteral("Preacher")))), -1);
    QCOMPARE(plan.target.columns.at(known).name, QStringLiteral("Weather"));
    QCOMPARE(plan.target.columns.at(known).kind, ColumnKind::Memo);
    QCOMPARE(plan.target.columns.at(known + 1).kind, ColumnKind::Integer);
    QCOMPARE(plan.target.keyColumn(), QStringLiteral("SermAuto"));
    QCOMPARE(plan.target.columnNames().mid(0, known), Schema::sermons().columnNames());

    // Columns changed in Access keep what they hold: a widened text, a fractional number, a memo.
    const JetTable changed {QStringLiteral("Illustrations"),
        {{QStringLiteral("Title"), JetColumnType::Text, 255, false},
            {QStringLiteral("Rating"), JetColumnType::Double, 0, false},
            {QStringLiteral("Topics"), JetColumnType::Memo, 0, false},
            {QStringLiteral("Page"), JetColumnType::Text, 12, false},
            {QStringLiteral("Entered"), JetColumnType::Text, 40, false}},
        0};
    const JetTablePlan fitted = planAsSchemaTable(changed, Schema::illustrations());
    const auto columnOf = [&](const char *name) { return *fitted.target.column(QString::fromLatin1(name)); };
    QCOMPARE(columnOf("Title").kind, ColumnKind::Text);
    QCOMPARE(columnOf("Title").size, 255);
    QCOMPARE(columnOf("Rating").kind, ColumnKind::Real);
    QCOMPARE(columnOf("Topics").kind, ColumnKind::Memo);
    QCOMPARE(columnOf("Page").size, 20);
    QCOMPARE(columnOf("Entered").kind, ColumnKind::Text);
    QCOMPARE(fitted.target.columnNames(), Schema::illustrations().columnNames());

    const JetTable other {QStringLiteral("Hymns"),
        {{QStringLiteral("ID"), JetColumnType::LongInteger, 0, true},
            {QStringLiteral("Name"), JetColumnType::Text, 80, false},
            {QStringLiteral("Verses"), JetColumnType::Integer, 0, false},
            {QStringLiteral("Sung"), JetColumnType::Boolean, 0, false},
            {QStringLiteral("Tune"), JetColumnType::OleObject, 0, false}},
        0};
    const JetTablePlan asIs = planAsItStands(other);
    QCOMPARE(asIs.target.name, QStringLiteral("Hymns"));
    QCOMPARE(asIs.target.columnNames(),
        (QStringList {QStringLiteral("ID"), QStringLiteral("Name"), QStringLiteral("Verses"), QStringLiteral("Sung"),
            QStringLiteral("Tune")}));
    QCOMPARE(asIs.target.keyColumn(), QStringLiteral("ID"));
    QCOMPARE(asIs.target.columns.at(1).size, 80);
    QCOMPARE(asIs.target.columns.at(2).kind, ColumnKind::SmallInteger);
    QCOMPARE(asIs.target.columns.at(4).kind, ColumnKind::Blob);
}

void TestLegacyCollection::unknownTablesAndColumnsAreKept()
{
    QTemporaryDir dir;
    const QByteArray renamed
        = renamedInJet(renamedInJet(collectionBytes(), QStringLiteral("tblIllTopics"), QStringLiteral("tblOldTopics")),
            QStringLiteral("Rating"), QStringLiteral("Weight"));
    QVERIFY(!renamed.isEmpty());
    const QString path = writeBytes(dir, QStringLiteral("vessa.mdb"), renamed);

    convertLegacyCollection(path);
    EngineDatabase db;
    db.open(path, false, true);
    QCOMPARE(db.tableNames(),
        (QStringList {QStringLiteral("Illustrations"), QStringLiteral("Sermons"), QStringLiteral("tblIllTopics"),
            QStringLiteral("tblOldTopics")}));
    // The program's topics table is there, empty; the one it does not know is copied as it stands.
    EngineStatement topics = db.prepare(QStringLiteral("SELECT COUNT(*) FROM tblIllTopics"));
    QVERIFY(topics.step());
    QCOMPARE(topics.int64(0), 0);
    const auto expected = expectedContents().value(QStringLiteral("legacy-collection.mdb"));
    compareAllRows(db, QStringLiteral("tblOldTopics"), expected.value(QStringLiteral("tblIllTopics")));

    // A column of its own keeps its values under its name, after the program's columns.
    const QStringList columns = db.columnNames(QStringLiteral("Illustrations"));
    QCOMPARE(columns.mid(0, Schema::illustrations().columns.size()), Schema::illustrations().columnNames());
    QCOMPARE(columns.last(), QStringLiteral("Weight"));
    EngineStatement ratings
        = db.prepare(QStringLiteral("SELECT Number, Rating, Weight FROM Illustrations ORDER BY Number"));
    QMap<qint64, QVariant> weights;
    while (ratings.step()) {
        QVERIFY(ratings.isNull(1));
        weights.insert(ratings.int64(0), ratings.value(2));
    }
    QCOMPARE(weights.size(), 12);
    for (const QJsonObject &row : expected.value(QStringLiteral("Illustrations")).rows) {
        const QJsonValue rating = row.value(QStringLiteral("Rating"));
        const QVariant weight = weights.value(row.value(QStringLiteral("Number")).toInteger());
        QCOMPARE(weight.isNull(), rating.isNull());
        if (!rating.isNull())
            QCOMPARE(weight.toLongLong(), rating.toInteger());
    }
}

void TestLegacyCollection::rowCountDifferingFromTheDefinitionStopsTheConversion()
{
    QTemporaryDir dir;
    const QString path = copyFixture(dir, QStringLiteral("legacy-collection.mdb"));
    const qint64 page = definitionPage(path, QStringLiteral("tblIllTopics"));
    QVERIFY(page > 0);
    // The definition claims one topic more than its pages hold.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.seek(page * 4096 + 16));
    QCOMPARE(file.write(QByteArray("\x0b\0\0\0", 4)), 4);
    file.close();
    QCOMPARE(JetFile(path).table(QStringLiteral("tblIllTopics"))->rowCount, 11);
    const QByteArray before = fileSha256(path);

    QString message;
    try {
        convertLegacyCollection(path);
    } catch (const EDatabaseError &error) {
        message = error.message();
    }
    QVERIFY2(message.contains(QStringLiteral("table 'tblIllTopics' holds 11 rows, but 10 could be read")),
        qPrintable(message));
    QVERIFY(message.contains(QStringLiteral("The original file has not been changed.")));
    QCOMPARE(fileSha256(path), before);
    QCOMPARE(folderEntries(dir), QStringList {QStringLiteral("vessa.mdb")});
}

void TestLegacyCollection::damagedValueOfAColumnWithoutANameIsNamedByItsPlace()
{
    const auto utf16 = [](const QString &text) {
        const QByteArray length(1, char(text.size() * 2));
        return length + QByteArray(1, '\0') + QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    };
    // The names of the 17th and 18th columns, Mod_illust and Replaced, as a name of no characters and one
    // that takes the room of both, so that the names after them stay in place.
    QByteArray bytes = collectionBytes();
    const QByteArray names = utf16(QStringLiteral("Mod_illust")) + utf16(QStringLiteral("Replaced"));
    const qsizetype at = bytes.indexOf(names);
    QVERIFY(at > 0);
    const QByteArray unnamed = QByteArray(2, '\0') + utf16(QStringLiteral("Replaced and more!"));
    QCOMPARE(unnamed.size(), names.size());
    bytes.replace(at, names.size(), unnamed);
    QTemporaryDir dir;
    const QString path = writeBytes(dir, QStringLiteral("vessa.mdb"), bytes);
    QCOMPARE(JetFile(path).table(QStringLiteral("Illustrations"))->columns.at(16).name, QString());

    // The column is a date: a value of NaN is no date.
    QVERIFY(
        patchFile(path, valueOffsets(path, QStringLiteral("Illustrations"), 16).value(0, -1), QByteArray(8, '\xff')));

    QString message;
    try {
        convertLegacyCollection(path);
    } catch (const EDatabaseError &error) {
        message = error.message();
    }
    QVERIFY2(message.contains(QStringLiteral("column 17 in row 1 of table 'Illustrations' is damaged")),
        qPrintable(message));
    QVERIFY(!message.contains(QStringLiteral("column ''")));
}

void TestLegacyCollection::keyTwiceStopsTheConversionNamingTheRow()
{
    QTemporaryDir dir;
    const QString path = copyFixture(dir, QStringLiteral("legacy-collection.mdb"));
    // The third illustration gets the number of the first.
    QCOMPARE(JetFile(path).table(QStringLiteral("Illustrations"))->columns.at(2).name, QStringLiteral("Number"));
    const QList<qint64> offsets = valueOffsets(path, QStringLiteral("Illustrations"), 2);
    QCOMPARE(offsets.size(), 12);
    QVERIFY(patchFile(path, offsets.at(2), QByteArray("\1\0\0\0", 4)));
    const QByteArray before = fileSha256(path);

    QString message;
    try {
        convertLegacyCollection(path);
    } catch (const EDatabaseError &error) {
        message = error.message();
    }
    QVERIFY2(message.contains(QStringLiteral("row 3 of table 'Illustrations' does not fit its table (UNIQUE")),
        qPrintable(message));
    QVERIFY(message.contains(QDir::toNativeSeparators(path)));
    QCOMPARE(fileSha256(path), before);
    QCOMPARE(folderEntries(dir), QStringList {QStringLiteral("vessa.mdb")});
}

void TestLegacyCollection::conversionKilledHalfwayLeavesAFileThatTheNextOneRemoves()
{
    QTemporaryDir dir;
    const QString path = copyFixture(dir, QStringLiteral("legacy-collection.mdb"));
    const QByteArray before = fileSha256(path);
    // A conversion killed once its first table is copied.
    const pid_t child = ::fork();
    if (child == 0) {
        convertLegacyCollection(path, [](qint64 done, qint64) {
            if (done > 0)
                ::raise(SIGKILL);
            return true;
        });
        ::_exit(0);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFSIGNALED(status));
    const QStringList left = folderEntries(dir);
    QCOMPARE(left.size(), 2);
    QVERIFY2(left.first().startsWith(QStringLiteral(".vessa.mdb.nuv-%1-").arg(child)), qPrintable(left.first()));
    QCOMPARE(fileSha256(path), before);

    QCOMPARE(convertLegacyCollection(path).originalPath, dir.filePath(QStringLiteral("vessa.jet.mdb")));
    QCOMPARE(folderEntries(dir), (QStringList {QStringLiteral("vessa.jet.mdb"), QStringLiteral("vessa.mdb")}));
}

void TestLegacyCollection::filesOfEndedConversionsAreRemovedAndNoOtherFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    // "locked": a process holds the file's lock; "foreign": another user owns it.
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("atStartUp");
    QTest::addColumn<bool>("removed");
    const QString ended = QString::number(endedProcessId());
    const QString own = QStringLiteral(".vessa.mdb.nuv-%1-0a1b2c3d.converting");
    const QByteArray database = QByteArray("SQLite format 3\0", 16) + QByteArray(84, '\0');
    for (const bool atStartUp : {true, false}) {
        const QString when = atStartUp ? QStringLiteral("at start-up: ") : QStringLiteral("by the next conversion: ");
        const auto row
            = [&](const char *what) -> QTestData & { return QTest::newRow(qPrintable(when + QLatin1String(what))); };
        row("an ended process's empty file") << own.arg(ended) << QByteArray() << QString() << atStartUp << true;
        row("an ended process's database") << own.arg(ended) << database << QString() << atStartUp << true;
        row("an ended process's database before its first page")
            << own.arg(ended) << QByteArray(8192, '\0') + database << QString() << atStartUp << true;
        row("a file of that name holding something else")
            << own.arg(ended) << QByteArray("my notes") << QString() << atStartUp << false;
        row("a file of a process that runs") << own.arg(1) << database << QString() << atStartUp << false;
        row("a file still locked") << own.arg(ended) << database << QStringLiteral("locked") << atStartUp << false;
        row("a file of another user") << own.arg(ended) << database << QStringLiteral("foreign") << atStartUp << false;
        row("a conversion of another collection") << QStringLiteral(".other.mdb.nuv-%1-0a1b2c3d.converting").arg(ended)
                                                  << database << QString() << atStartUp << false;
        row("a file of an earlier version's name")
            << QStringLiteral("vessa.mdb.converting") << database << QString() << atStartUp << false;
    }
}

void TestLegacyCollection::filesOfEndedConversionsAreRemovedAndNoOtherFile()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, state);
    QFETCH(bool, atStartUp);
    QFETCH(bool, removed);
    QTemporaryDir dir;
    const QString path = copyFixture(dir, QStringLiteral("legacy-collection.mdb"));
    const QString file = writeBytes(dir, name, content);
    QVERIFY(!file.isEmpty());
    if (state == QLatin1String("foreign")
        && (::geteuid() != 0 || ::chown(QFile::encodeName(file).constData(), 65534, 65534) != 0))
        QSKIP("Only root can give a file to another user.");
    const int lock
        = state == QLatin1String("locked") ? ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC) : -1;
    if (lock >= 0)
        QCOMPARE(::flock(lock, LOCK_EX | LOCK_NB), 0);

    if (atStartUp)
        removeStaleConversionFiles(path);
    else
        convertLegacyCollection(path);
    if (lock >= 0)
        ::close(lock);
    QCOMPARE(QFileInfo::exists(file), !removed);
    if (!removed)
        QCOMPARE(fileSha256(file), QCryptographicHash::hash(content, QCryptographicHash::Sha256));
}

void TestLegacyCollection::rowThatCannotBeTakenApartIsNamed()
{
    QTemporaryDir dir;
    const QString path = copyFixture(dir, QStringLiteral("legacy-collection.mdb"));
    // The fifth sermon claims more columns than its row has bytes for their null mask.
    QVERIFY(patchFile(path, valueOffsets(path, QStringLiteral("Sermons"), -1).value(4, -1), QByteArray("\xff\xff", 2)));
    const QByteArray before = fileSha256(path);

    QString message;
    try {
        convertLegacyCollection(path);
    } catch (const EDatabaseError &error) {
        message = error.message();
    }
    QVERIFY2(
        message.contains(QStringLiteral("cannot be read: row 5 of table 'Sermons' is damaged.")), qPrintable(message));
    QCOMPARE(fileSha256(path), before);
    QCOMPARE(folderEntries(dir), QStringList {QStringLiteral("vessa.mdb")});
}

QTEST_GUILESS_MAIN(TestLegacyCollection)
#include "tst_legacycollection.moc"
