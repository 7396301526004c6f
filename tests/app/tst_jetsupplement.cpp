// A supplement that is a legacy Access file, imported into a converted legacy collection through the main
// window's import dialog.

#include "app/appwindows.h"
#include "app/tformmain.h"
#include "legacy/legacycollection.h"
#include "maint/tdialogimport.h"
#include "support/appfixture.h"
#include "support/legacyfixtures.h"
#include "support/nuvtestmain.h"
#include "support/testcollection.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const auto kIni = "[App]\nVersion=2.01\nDatabase=.\\Data\\vessa.mdb\n[View]\nShowSplashScreen=0\n";

// The columns an update of an illustration writes, and those an addition copies.
const QStringList kUpdatedColumns {u"Topics"_s, u"Text"_s, u"Hard copy"_s, u"Source"_s, u"Title"_s, u"Author"_s,
    u"Page"_s, u"Date"_s, u"Typist"_s, u"Entered"_s, u"Last Modified"_s, u"Illustration"_s, u"Typist2"_s,
    u"Mod_illust"_s, u"Replaced"_s};
const QStringList kAddedColumns = kUpdatedColumns + QStringList {u"MorvaneID"_s};

using Rows = QMap<qint64, QVariantMap>;

// Every illustration by its Number, every column by name.
Rows illustrationsOf(const QString &path)
{
    EngineDatabase db;
    db.open(path, false, true);
    const QStringList columns = db.columnNames(u"Illustrations"_s);
    Rows rows;
    for (const QVariantList &row : queryFile(path, u"SELECT * FROM Illustrations"_s)) {
        QVariantMap values;
        for (int c = 0; c < columns.size(); ++c)
            values.insert(columns.at(c), row.at(c));
        rows.insert(values.value(u"Number"_s).toLongLong(), values);
    }
    return rows;
}

QStringList topicsOf(const QString &path)
{
    QStringList names;
    for (const QVariantList &row : queryFile(path, u"SELECT Name FROM tblIllTopics ORDER BY Name"_s))
        names.append(row.value(0).toString());
    return names;
}

// A value as EXPECTED.md writes it next to one read from the file.
QVariant expectedValue(const QJsonObject &row, const QString &column)
{
    const QJsonValue value = row.value(column);
    if (value.isNull())
        return QVariant();
    if (value.isDouble())
        return qint64(value.toDouble());
    return value.toString();
}

QJsonObject expectedRow(const QString &table, const QString &key, qint64 id)
{
    const ExpectedTable expected = expectedContents().value(u"legacy-supplement.mdb"_s).value(table);
    for (const QJsonObject &row : expected.rows) {
        if (qint64(row.value(key).toDouble()) == id)
            return row;
    }
    return {};
}

} // namespace

class TestJetSupplement : public QObject, AppTestFolder
{
    Q_OBJECT

private:
    QString m_collection;
    QString m_supplement;
    QByteArray m_supplementSha;
    QString m_temp;
    QByteArray m_savedTmpDir;

    QStringList temporaryFiles() const { return QDir(m_temp).entryList(QDir::Files | QDir::Hidden | QDir::System); }

    TDialogImport *import() const { return DialogImport; }

private Q_SLOTS:
    void initTestCase()
    {
        if (!legacyFixturesPresent())
            QSKIP("The Access fixtures are not beside the repository (NUV_FIXTURES_DIR).");
    }

    void init()
    {
        openFolder();
        QVERIFY(QDir(m_dir->path()).mkpath(u"Data"_s));
        QVERIFY(QDir(m_dir->path()).mkpath(u"tmp"_s));
        // A temporary folder of this test alone, so that a copy left behind shows.
        m_temp = m_dir->filePath(u"tmp"_s);
        m_savedTmpDir = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(m_temp));
        QCOMPARE(QDir::tempPath(), m_temp);

        m_collection = m_dir->filePath(u"Data/vessa.mdb"_s);
        QVERIFY(QFile::copy(legacyFixture(u"legacy-collection.mdb"_s), m_collection));
        QFile::setPermissions(m_collection, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QVERIFY(!convertLegacyCollection(m_collection).cancelled);
        QFile::remove(m_dir->filePath(u"Data/vessa.jet.mdb"_s));

        // Read-only, as a supplement from a CD is: the import only ever reads it.
        m_supplement = m_dir->filePath(u"supplement.mdb"_s);
        QVERIFY(QFile::copy(legacyFixture(u"legacy-supplement.mdb"_s), m_supplement));
        QFile::setPermissions(m_supplement, QFileDevice::ReadOwner);
        m_supplementSha = fileSha256(m_supplement);

        writeIni(QString::fromLatin1(kIni));
        createApplicationWindows(m_dir->path(), 0);
        FormMain->show();
        QVERIFY(QTest::qWaitForWindowExposed(FormMain));
        QVERIFY(temporaryFiles().isEmpty());
    }

    void cleanup()
    {
        destroyApplicationWindows();
        QVERIFY(temporaryFiles().isEmpty());
        if (m_savedTmpDir.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_savedTmpDir);
        closeFolder();
    }

    void importEndState_data()
    {
        QTest::addColumn<bool>("topics");
        QTest::newRow("topics box unchecked") << false;
        QTest::newRow("topics box checked") << true;
    }

    void importEndState()
    {
        QFETCH(bool, topics);
        const Rows before = illustrationsOf(m_collection);
        const QStringList topicsBefore = topicsOf(m_collection);
        QCOMPARE(before.size(), 12);

        QStringList log;
        QStringList whileOpen;
        m_scripted->answerModal([&](QDialog *dialog) {
            if (topics)
                import()->CheckBoxUpdateTopics->click();
            m_scripted->answerOpenFile(m_supplement);
            import()->BtnOpenDatabse->click();
            whileOpen = temporaryFiles();
            [&] { QCOMPARE(import()->EditDatabaseName->text(), m_supplement); }();
            import()->BtnInstall->click();
            log = import()->MemoImportEvents->toPlainText().split(u'\n');
            import()->OKBtn->click();
            return dialog->result();
        });
        FormMain->commands().MMTImportDatabase->trigger();

        QCOMPARE(whileOpen.size(), 1);
        QVERIFY(temporaryFiles().isEmpty());
        QCOMPARE(fileSha256(m_supplement), m_supplementSha);
        const QStringList tasks {u"TASK: Add new illustrations"_s, u"TASK: Update changed illustrations"_s,
            u"TASK: Remove withdrawn illustrations"_s, u"TASK: Add new sermons"_s};
        QStringList expectedLog = tasks;
        const auto task = [&](const QString &topicLine, const QStringList &lines) {
            if (topics && !topicLine.isEmpty())
                expectedLog.append(topicLine);
            expectedLog += lines;
        };
        task(u"EVENT: Updating Topic records"_s, {u"EVENT: Updating records"_s, u"RESULT: Updated 1 records"_s});
        task(u"EVENT: Deleting Topic records"_s, {u"EVENT: Deleting records"_s, u"RESULT: Deleted 1 records"_s});
        task(u"EVENT: Adding Topic records"_s, {u"EVENT: Adding records"_s, u"RESULT: Added 3 records"_s});
        task(QString(), {u"EVENT: Adding records"_s, u"RESULT: Added 2 records"_s});
        QCOMPARE(log, expectedLog);

        const Rows after = illustrationsOf(m_collection);
        QCOMPARE(after.size(), 14);
        QStringList changed;
        for (auto it = before.begin(); it != before.end(); ++it) {
            const qint64 morvaneId = it->value(u"MorvaneID"_s).toLongLong();
            if (morvaneId == 15120) {
                QVERIFY(!after.contains(it.key()));
                continue;
            }
            if (after.value(it.key()) != *it)
                changed.append(QString::number(morvaneId));
        }
        QCOMPARE(changed, QStringList {u"12508"_s});

        // The changed record takes the supplement's values and keeps its own key, mark and the user's columns.
        const qint64 changedNumber = [&] {
            for (auto it = before.begin(); it != before.end(); ++it) {
                if (it->value(u"MorvaneID"_s).toLongLong() == 12508)
                    return it.key();
            }
            return qint64(-1);
        }();
        const QVariantMap updated = after.value(changedNumber);
        const QJsonObject incoming = expectedRow(u"ChangedIll"_s, u"MorvaneID"_s, 12508);
        for (const QString &column : kUpdatedColumns)
            QCOMPARE(updated.value(column), expectedValue(incoming, column));
        for (const QString &column : {u"Number"_s, u"MorvaneID"_s, u"Date used"_s, u"Rating"_s, u"do_not_update"_s})
            QCOMPARE(updated.value(column), before.value(changedNumber).value(column));

        // The additions follow the largest Number, with the supplement's values.
        QList<qint64> addedIds;
        for (auto it = after.begin(); it != after.end(); ++it) {
            if (before.contains(it.key()))
                continue;
            QVERIFY(it.key() > before.lastKey());
            const qint64 id = it->value(u"MorvaneID"_s).toLongLong();
            addedIds.append(id);
            const QJsonObject row = expectedRow(u"NewIll"_s, u"MorvaneID"_s, id);
            for (const QString &column : kAddedColumns)
                QCOMPARE(it->value(column), expectedValue(row, column));
            QCOMPARE(it->value(u"Date used"_s), QVariant());
            QCOMPARE(it->value(u"Rating"_s), QVariant());
        }
        QCOMPARE(addedIds, (QList<qint64> {17015, 17016, 17020}));

        QCOMPARE(queryFile(m_collection, u"SELECT count(*) FROM Sermons"_s).value(0).value(0).toLongLong(), 8);
        QCOMPARE(queryFile(m_collection,
                     u"SELECT Title FROM Sermons WHERE [Morv-serm-ID] IN (507, 508) "
                     "ORDER BY [Morv-serm-ID]"_s),
            (QList<QVariantList> {{u"Where You Go"_s}, {u"Sowing Generously"_s}}));

        // The names are the supplement's Topics texts, which separate their names by semicolons: one name each.
        QStringList expectedTopics = topicsBefore;
        if (topics) {
            expectedTopics += {u"Contentment; Simplicity"_s, u"Hope; Grief"_s, u"Grace; Children"_s,
                u"Forgiveness; Reconciliation; Neighbors"_s};
            expectedTopics.sort(Qt::CaseInsensitive);
        }
        QCOMPARE(topicsOf(m_collection), expectedTopics);
    }

    void theCopyGoesOnEveryWayOut_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("Close") << u"close"_s;
        QTest::newRow("Escape") << u"escape"_s;
        QTest::newRow("another file chosen") << u"another file"_s;
        QTest::newRow("a file that is no supplement") << u"no supplement"_s;
        QTest::newRow("an engine error in a task") << u"engine error"_s;
    }

    void theCopyGoesOnEveryWayOut()
    {
        QFETCH(QString, way);
        TestSupplement native;
        native.addCommand(u"AddRecords"_s, u"NewIll"_s, u"Illustrations"_s, u"Native"_s);
        const QString nativePath = native.write(*m_dir, u"native.mdb"_s);

        QStringList whileOpen;
        QStringList afterWay;
        m_scripted->answerModal([&](QDialog *dialog) {
            m_scripted->answerOpenFile(m_supplement);
            import()->BtnOpenDatabse->click();
            whileOpen = temporaryFiles();
            if (way == u"close"_s) {
                import()->OKBtn->click();
            } else if (way == u"escape"_s) {
                QTest::keyClick(dialog, Qt::Key_Escape);
            } else if (way == u"another file"_s) {
                m_scripted->answerOpenFile(nativePath);
                import()->BtnOpenDatabse->click();
                afterWay = temporaryFiles();
                [&] { QCOMPARE(import()->MemoImportEvents->toPlainText(), u"TASK: Native"_s); }();
            } else if (way == u"no supplement"_s) {
                m_scripted->answerOpenFile(legacyFixture(u"legacy-collection.mdb"_s));
                import()->BtnOpenDatabse->click();
                afterWay = temporaryFiles();
            } else {
                // The collection's link of NewIll cannot be made while a table of that name is in the way.
                FormMain->mainDatabase().engineDatabase().executeNative(u"CREATE TABLE NewIll (x)"_s);
                import()->BtnInstall->click();
                afterWay = temporaryFiles();
            }
            if (dialog->isVisible())
                import()->OKBtn->click();
            return dialog->result();
        });
        FormMain->commands().MMTImportDatabase->trigger();

        QCOMPARE(whileOpen.size(), 1);
        if (way == u"another file"_s || way == u"no supplement"_s)
            QVERIFY(afterWay.isEmpty());
        if (way == u"engine error"_s)
            QCOMPARE(afterWay, whileOpen);
        if (way == u"no supplement"_s)
            QCOMPARE(m_scripted->texts().last(), u"Invalid import database - please select a valid database"_s);
        if (way == u"engine error"_s)
            QCOMPARE(m_scripted->records().last().kind, PromptKind::Error);
        QVERIFY(temporaryFiles().isEmpty());
        QCOMPARE(fileSha256(m_supplement), m_supplementSha);
    }

    void aDamagedSupplementIsNamedAndLeavesNothing()
    {
        QFile source(m_supplement);
        QVERIFY(source.open(QIODevice::ReadOnly));
        const QString damaged = m_dir->filePath(u"damaged.mdb"_s);
        QFile file(damaged);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(source.read(50000));
        file.close();

        bool installEnabled = true;
        m_scripted->answerModal([&](QDialog *dialog) {
            m_scripted->answerOpenFile(damaged);
            import()->BtnOpenDatabse->click();
            installEnabled = import()->BtnInstall->isEnabled();
            import()->OKBtn->click();
            return dialog->result();
        });
        FormMain->commands().MMTImportDatabase->trigger();

        QCOMPARE(m_scripted->records().last().kind, PromptKind::Error);
        QVERIFY2(m_scripted->records().last().text.contains(u"damaged.mdb"_s),
            qPrintable(m_scripted->records().last().text));
        QVERIFY(!installEnabled);
        QVERIFY(temporaryFiles().isEmpty());
        QCOMPARE(illustrationsOf(m_collection).size(), 12);
    }
};

NUV_TEST_MAIN(TestJetSupplement)
#include "tst_jetsupplement.moc"
