#include "maintcollections.h"
#include "support/mainwindowhost.h"

#include "maint/exportdatabase.h"
#include "maint/exportpass.h"
#include "maint/tdialogexport.h"
#include "rtf/rtfreader.h"
#include "store/engine.h"
#include "store/errors.h"
#include "store/filesync.h"
#include "support/filesizelimit.h"
#include "support/servertest.h"
#include "support/strayfiles.h"

#include "platform/accessiblenames.h"
#include "platform/offwindowthread.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStandardPaths>

#include <QAccessible>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

constexpr int kRichText = 0;
constexpr int kDatabase = 1;

enum Source
{
    Selected,
    All,
    Copied
};

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeText(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Every row of a table without its last column, in the order written.
QList<QVariantList> rowsWithoutLast(const QString &file, const QString &table, const QString &order)
{
    QList<QVariantList> rows
        = queryFile(file, QStringLiteral("SELECT * FROM \"%1\" ORDER BY \"%2\"").arg(table, order));
    for (QVariantList &row : rows)
        row.removeLast();
    return rows;
}

QString plainTextOfRtf(const QString &path)
{
    QTextDocument doc;
    readRtf(readAll(path), &doc);
    return doc.toPlainText();
}

} // namespace

// The export dialog over a host whose program folder holds both templates.
class ExportFixture
{
public:
    explicit ExportFixture(const TestCollection &collection = smallCollection())
        : host(collection)
        , dialog(host.output, host, host.dir.path())
    {
        Schema::createExportTemplate(templatePath(RecordKind::Illustrations), RecordKind::Illustrations);
        Schema::createExportTemplate(templatePath(RecordKind::Sermons), RecordKind::Sermons);
    }

    QString templatePath(RecordKind kind) const { return exportTemplate(kind, host.dir.path()).path; }
    QString file(const QString &name) const { return host.dir.filePath(name); }

    void choose(Source source)
    {
        QRadioButton *buttons[] = {dialog.BtnExportSelected, dialog.BtnExportAll, dialog.BtnExportCopied};
        buttons[source]->setChecked(true);
    }
    // Chooses the source, answers the save dialog with the name and type, and runs OKBtnClick.
    void exportTo(Source source, const QString &name, int fileType)
    {
        choose(source);
        host.scripted.answerSaveFile(file(name), fileType);
        dialog.OKBtnClick();
    }
    // Names in the folder besides the collection, the templates and the ones given.
    QStringList stray(const QStringList &expected = {}) const
    {
        return strayFiles(host.dir.path(),
            QStringList {
                QStringLiteral("vessa.mdb"), QStringLiteral("dummy-export-I.mdb"), QStringLiteral("dummy-export-S.mdb")}
                + expected);
    }
    QString problems() const { return host.scripted.problems(); }

    MainWindowHost host;
    TDialogExport dialog;
};

class TestExport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dialogControls()
    {
        ExportFixture f;
        QCOMPARE(f.dialog.windowTitle(), QStringLiteral("NUV - Export"));
        QVERIFY(f.dialog.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!f.dialog.windowFlags().testAnyFlags(Qt::WindowMinMaxButtonsHint | Qt::WindowContextHelpButtonHint));
        QCOMPARE(f.dialog.BtnExportSelected->text(), QStringLiteral("Export Selected Search Records"));
        QCOMPARE(f.dialog.BtnExportAll->text(), QStringLiteral("Export All Search Records"));
        QCOMPARE(f.dialog.BtnExportCopied->text(), QStringLiteral("Export Copied Records"));
        QVERIFY(f.dialog.BtnExportSelected->isChecked());
        QCOMPARE(f.dialog.OKBtn->text(), QStringLiteral("Export..."));
        QVERIFY(f.dialog.OKBtn->isDefault());
        QCOMPARE(f.dialog.CancelBtn->text(), QStringLiteral("Close"));
        QCOMPARE(f.dialog.DialogExportTypes,
            FileDialogRequest(QStringLiteral("NUV - Export Types"),
                QStringLiteral("Rich Text (*.rtf)|*.rtf|Database (*.mdb)|*.mdb"), QStringLiteral("*.txt")));
        QCOMPARE(f.dialog.ExportDatabase.Version(), QStringLiteral("3.5"));
        QVERIFY(!f.dialog.ExportDatabase.MdbVersionAutoDetect());
    }

    // Each opening starts on the chosen source, in a group a screen reader names.
    void theFocusStartsOnTheChosenSource()
    {
        installAccessibleRoles();
        ExportFixture f;
        f.choose(All);
        f.dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.dialog));
        f.dialog.CancelBtn->setFocus();
        f.dialog.hide();
        f.dialog.show();
        QCOMPARE(f.dialog.focusWidget(), f.dialog.BtnExportAll);
        QAccessibleInterface *group = QAccessible::queryAccessibleInterface(f.dialog.BtnExportAll->parentWidget());
        QCOMPARE(group->role(), QAccessible::Grouping);
        QCOMPARE(group->text(QAccessible::Name), QStringLiteral("Records to export"));
    }

    void nothingToExport_data()
    {
        QTest::addColumn<int>("source");
        QTest::addColumn<bool>("searched");
        QTest::addColumn<QString>("message");
        QTest::newRow("Selected without checked rows")
            << int(Selected) << true << QStringLiteral("Unable to export data - no selected records");
        QTest::newRow("All of an empty result")
            << int(All) << true << QStringLiteral("Unable to export data - no records");
        QTest::newRow("All before any search")
            << int(All) << false << QStringLiteral("Unable to export data - no records");
        QTest::newRow("Copied with an empty record clipboard")
            << int(Copied) << true << QStringLiteral("Unable to export data - no records copied to Clipboard");
    }

    void nothingToExport()
    {
        QFETCH(int, source);
        QFETCH(bool, searched);
        QFETCH(QString, message);
        ExportFixture f;
        if (searched)
            f.host.search(RecordKind::Illustrations, QStringLiteral(" WHERE [Title] = 'none'"));
        f.choose(Source(source));
        f.dialog.OKBtnClick();
        QCOMPARE(f.host.scripted.texts(), QStringList {message});
        QCOMPARE(f.host.scripted.records().size(), 1);
        QCOMPARE(f.host.scripted.records().first().icon, MessageIcon::None);
        QCOMPARE(f.stray(), QStringList());
        QVERIFY2(f.problems().isEmpty(), qPrintable(f.problems()));
    }

    void allIntoANewDatabaseHoldsExactlyThoseRows()
    {
        ExportFixture f;
        // Rows the template carries are not exported.
        {
            EngineDatabase t;
            t.open(f.templatePath(RecordKind::Illustrations));
            t.executeNative(
                QStringLiteral("INSERT INTO IllustrationExport (Title) VALUES ('template row 1'), ('template row 2')"));
        }
        const QByteArray templateBefore = readAll(f.templatePath(RecordKind::Illustrations));
        f.host.search(RecordKind::Illustrations);
        f.exportTo(All, QStringLiteral("out.mdb"), kDatabase);

        const QString out = f.file(QStringLiteral("out.mdb"));
        QVERIFY(f.host.scripted.texts().isEmpty());
        QCOMPARE(rowsWithoutLast(out, QStringLiteral("IllustrationExport"), QStringLiteral("ExportNumber")),
            queryFile(f.host.path, QStringLiteral("SELECT * FROM Illustrations ORDER BY Number")));
        // Null, date and body values as they were; the last column fills itself.
        const QList<QVariantList> check = queryFile(out,
            QStringLiteral("SELECT Author IS NULL, Entered, Illustration, ExportNumber IS NOT NULL FROM "
                           "IllustrationExport ORDER BY ExportNumber"));
        QCOMPARE(check.size(), 3);
        QCOMPARE(check[1][0].toInt(), 1);
        QCOMPARE(check[0][1].toString(), QStringLiteral("2001-02-03 04:05:06"));
        QCOMPARE(check[1][2].toString(), QStringLiteral("{\\rtf1\\ansi {\\b Bold} dog\\par}"));
        QCOMPARE(check[2][2].toString(), QStringLiteral("Slippery \u00e9l\u00e8ve"));
        for (const QVariantList &row : check)
            QCOMPARE(row[3].toInt(), 1);
        QCOMPARE(readAll(f.templatePath(RecordKind::Illustrations)), templateBefore);
        // The result set is left at its end, on its last record.
        QVERIFY(f.host.TableIllustrations.Eof());
        QCOMPARE(f.host.TableIllustrations.currentRow(), 2);
        QVERIFY(!f.dialog.ExportDatabase.Connected());
        QVERIFY(!f.dialog.ExportTable.Active());
        QCOMPARE(f.stray({QStringLiteral("out.mdb")}), QStringList());
        QVERIFY2(f.problems().isEmpty(), qPrintable(f.problems()));
    }

    void theLastColumnKeepsItsDefault()
    {
        ExportFixture f;
        // A template whose last column has a namesake: the copy stops before it all the same.
        const QString templatePath = f.templatePath(RecordKind::Illustrations);
        QVERIFY(QFile::remove(templatePath));
        {
            EngineDatabase t;
            t.create(templatePath);
            t.executeNative(QStringLiteral(
                "CREATE TABLE IllustrationExport (Title TEXT, MorvaneID INTEGER, Topics TEXT DEFAULT 'kept')"));
        }
        f.host.search(RecordKind::Illustrations);
        f.exportTo(All, QStringLiteral("out.mdb"), kDatabase);
        QCOMPARE(queryFile(f.file(QStringLiteral("out.mdb")),
                     QStringLiteral("SELECT Title, MorvaneID, Topics FROM IllustrationExport ORDER BY rowid")),
            (QList<QVariantList> {{QStringLiteral("Cat"), 11, QStringLiteral("kept")},
                {QStringLiteral("Dog"), 12, QStringLiteral("kept")},
                {QStringLiteral("Eel"), 13, QStringLiteral("kept")}}));
        QVERIFY2(f.problems().isEmpty(), qPrintable(f.problems()));
    }

    void selectedInTheOrderChecked()
    {
        ExportFixture f;
        f.host.search(RecordKind::Illustrations);
        f.host.check(RecordKind::Illustrations, 2);
        f.host.check(RecordKind::Illustrations, 0);
        f.host.TableIllustrations.moveToRow(1);
        f.exportTo(Selected, QStringLiteral("out.mdb"), kDatabase);
        QCOMPARE(queryFile(f.file(QStringLiteral("out.mdb")),
                     QStringLiteral("SELECT Title FROM IllustrationExport ORDER BY ExportNumber")),
            (QList<QVariantList> {{QStringLiteral("Eel")}, {QStringLiteral("Cat")}}));
        // On the last selected row.
        QCOMPARE(f.host.TableIllustrations.currentRow(), 0);
        QVERIFY2(f.problems().isEmpty(), qPrintable(f.problems()));
    }

    void sermonsFromTheSermonPage()
    {
        ExportFixture f;
        f.host.search(RecordKind::Illustrations);
        f.host.search(RecordKind::Sermons);
        f.exportTo(All, QStringLiteral("sermons.mdb"), kDatabase);
        const QString out = f.file(QStringLiteral("sermons.mdb"));
        QCOMPARE(rowsWithoutLast(out, QStringLiteral("SermonExport"), QStringLiteral("ExportNumber")),
            queryFile(f.host.path, QStringLiteral("SELECT * FROM Sermons ORDER BY SermAuto")));
        const QString dates = QStringLiteral("SELECT DatePreached FROM %1 ORDER BY %2");
        QCOMPARE(queryFile(out, dates.arg(QStringLiteral("SermonExport"), QStringLiteral("ExportNumber"))),
            queryFile(f.host.path, dates.arg(QStringLiteral("Sermons"), QStringLiteral("SermAuto"))));
        QVERIFY2(f.problems().isEmpty(), qPrintable(f.problems()));
    }

    void theFileTypeDecidesTheFormat_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("fileType");
        QTest::addColumn<bool>("database");
        QTest::newRow("a .rtf name with the Database type") << QStringLiteral("a.rtf") << kDatabase << true;
        QTest::newRow("a .mdb name with the Rich Text type") << QStringLiteral("a.mdb") << kRichText << false;
        QTest::newRow("a name without extension, Rich Text") << QStringLiteral("a") << kRichText << false;
    }

    void theFileTypeDecidesTheFormat()
    {
        QFETCH(QString, name);
        QFETCH(int, fileType);
        QFETCH(bool, database);
        ExportFixture f;
        f.host.search(RecordKind::Illustrations);
        f.exportTo(All, name, fileType);
        const QByteArray written = readAll(f.file(name));
        QCOMPARE(written.startsWith("SQLite format 3"), database);
        QCOMPARE(written.startsWith("{\\rtf"), !database);
        QVERIFY2(f.problems().isEmpty(), qPrintable(f.problems()));
    }

    void copiedWithTheDatabaseType()
    {
        ExportFixture f;
        f.host.search(RecordKind::Illustrations);
        f.host.copyRecord(RecordKind::Illustrations);
        f.exportTo(Copied, QStringLiteral("out.mdb"), kDatabase);
        QCOMPARE(f.host.scripted.records().first().kind, PromptKind::SaveFile);
        QCOMPARE(f.host.scripted.texts(), QStringList {QStringLiteral("Unable to export copieds records to a MDB")});
        QCOMPARE(f.stray(), QStringList());
        QVERIFY2(f.problems().isEmpty(), qPrintable(f.problems()));
    }

    void cancellingTheSaveDialogExportsNothing()
    {
        ExportFixture f;
        f.host.search(RecordKind::Illustrations);
        f.choose(All);
        f.host.scripted.answerSaveFile(QString());
        f.dialog.OKBtnClick();
        QVERIFY(f.host.scripted.texts().isEmpty());
        QCOMPARE(f.stray(), QStringList());
        QVERIFY(f.dialog.OKBtn->isEnabled());
        QVERIFY(f.dialog.CancelBtn->isEnabled());
        QVERIFY2(f.problems().isEmpty(), qPrintable(f.problems()));
    }

    void existingDatabase_data()
    {
        QTest::addColumn<bool>("overwrite");
        QTest::newRow("No leaves it untouched") << false;
        QTest::newRow("Yes replaces it") << true;
    }

    void existingDatabase()
    {
        QFETCH(bool, overwrite);
        ExportFixture f;
        const QString out = f.file(QStringLiteral("old.mdb"));
        writeText(out, "an older export");
        QFile::setPermissions(out, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        const QFileDevice::Permissions permissions = QFile::permissions(out);
        f.host.search(RecordKind::Illustrations);
        f.choose(All);
        f.host.scripted.answerSaveFile(out, kDatabase);
        overwrite ? f.host.scripted.answerYes() : f.host.scripted.answerNo();
        f.dialog.OKBtnClick();
        QCOMPARE(f.host.scripted.texts(), QStringList {QStringLiteral("Destination file exists - overwrite ?")});
        QCOMPARE(f.host.scripted.records().last().icon, MessageIcon::Information);
        if (overwrite)
            QCOMPARE(countRows(out, QStringLiteral("IllustrationExport")), 3);
        else
            QCOMPARE(readAll(out), QByteArray("an older export"));
        QCOMPARE(QFile::permissions(out), permissions);
        QCOMPARE(f.stray({QStringLiteral("old.mdb")}), QStringList());
        QVERIFY2(f.problems().isEmpty(), qPrintable(f.problems()));
    }

    void templateMissing()
    {
        ExportFixture f;
        QVERIFY(QFile::remove(f.templatePath(RecordKind::Sermons)));
        f.host.search(RecordKind::Sermons);
        f.exportTo(All, QStringLiteral("out.mdb"), kDatabase);
        QCOMPARE(f.host.scripted.texts(),
            QStringList {QStringLiteral("Unable to find file '%1'").arg(f.templatePath(RecordKind::Sermons))});
        QVERIFY(!QFileInfo::exists(f.file(QStringLiteral("out.mdb"))));
        QVERIFY2(f.problems().isEmpty(), qPrintable(f.problems()));
    }

    void templateCannotBeCopied()
    {
        ExportFixture f;
        f.host.search(RecordKind::Illustrations);
        const QString out = f.file(QStringLiteral("missing folder/out.mdb"));
        f.choose(All);
        f.host.scripted.answerSaveFile(out, kDatabase);
        f.dialog.OKBtnClick();
        QCOMPARE(f.host.scripted.texts(), QStringList {QStringLiteral("Unable to create file '%1'").arg(out)});
        QCOMPARE(f.stray(), QStringList());
        QVERIFY2(f.problems().isEmpty(), qPrintable(f.problems()));
    }

    // A disk that fills while the copy is filled leaves the older export as it was.
    void aFullDiskKeepsTheOlderExport()
    {
        TestCollection collection = smallCollection();
        for (int i = 0; i < 3; ++i)
            collection.addIllustration({{u"Title"_s, u"Long %1"_s.arg(i)}, {u"Illustration"_s, QString(30000, u'x')}});
        ExportFixture f(collection);
        const qint64 templateSize = QFileInfo(f.templatePath(RecordKind::Illustrations)).size();
        const QString out = f.file(u"old.mdb"_s);
        writeText(out, "an older export");
        f.host.search(RecordKind::Illustrations);
        f.choose(All);
        f.host.scripted.answerSaveFile(out, kDatabase);
        f.host.scripted.answerYes();
        {
            FileSizeLimit fullDisk(templateSize + 4 * 4096);
            QVERIFY_THROWS_EXCEPTION(EDatabaseError, f.dialog.OKBtnClick());
        }
        QCOMPARE(readAll(out), QByteArray("an older export"));
        QCOMPARE(f.stray({u"old.mdb"_s}), QStringList());
        QVERIFY(!f.dialog.ExportDatabase.Connected());
        QVERIFY(f.host.db.Connected());
        QVERIFY2(f.problems().isEmpty(), qPrintable(f.problems()));
    }

    // The pass hands its texts back for the dialog to show, and asks nothing itself but the overwrite
    // question it is given.
    void thePassReturnsItsMessages_data()
    {
        QTest::addColumn<int>("source");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("templateThere");
        QTest::addColumn<bool>("existing");
        QTest::addColumn<bool>("overwrite");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("written");
        QTest::newRow("Copied") << int(Copied) << u"out.mdb"_s << true << false << true
                                << u"Unable to export copieds records to a MDB"_s << false;
        QTest::newRow("no template") << int(All) << u"out.mdb"_s << false << false << true
                                     << u"Unable to find file '<template>'"_s << false;
        QTest::newRow("no folder for the file") << int(All) << u"missing/out.mdb"_s << true << false << true
                                                << u"Unable to create file '<file>'"_s << false;
        QTest::newRow("a new file") << int(Selected) << u"out.mdb"_s << true << false << true << QString() << true;
        QTest::newRow("an existing file, No")
            << int(All) << u"out.mdb"_s << true << true << false << QString() << false;
        QTest::newRow("an existing file, Yes") << int(All) << u"out.mdb"_s << true << true << true << QString() << true;
    }

    void thePassReturnsItsMessages()
    {
        QFETCH(int, source);
        QFETCH(QString, name);
        QFETCH(bool, templateThere);
        QFETCH(bool, existing);
        QFETCH(bool, overwrite);
        QFETCH(QString, message);
        QFETCH(bool, written);
        ExportFixture f;
        f.host.search(RecordKind::Illustrations);
        f.host.check(RecordKind::Illustrations, 1);
        f.host.copyRecord(RecordKind::Illustrations);
        f.host.scripted.clear();
        if (!templateThere)
            QVERIFY(QFile::remove(f.templatePath(RecordKind::Illustrations)));
        const QString out = f.file(name);
        if (existing)
            writeText(out, "an older export");
        ExportPass pass(f.host.output, f.host, f.dialog.ExportDatabase, f.dialog.ExportTable, f.host.dir.path());
        int asked = 0;
        const QString shown = pass.writeDatabase({ExportSource(source), RecordKind::Illustrations, out}, [&] {
            ++asked;
            return overwrite;
        });
        message.replace(u"<template>"_s, f.templatePath(RecordKind::Illustrations)).replace(u"<file>"_s, out);
        QCOMPARE(shown, message);
        QCOMPARE(asked, existing ? 1 : 0);
        QVERIFY(f.host.scripted.records().isEmpty());
        if (written)
            QCOMPARE(countRows(out, u"IllustrationExport"_s), source == int(Selected) ? 1 : 3);
        else if (existing)
            QCOMPARE(readAll(out), QByteArray("an older export"));
        else
            QVERIFY(!QFileInfo::exists(out));
        QVERIFY(!f.dialog.ExportDatabase.Connected());
        QVERIFY2(f.problems().isEmpty(), qPrintable(f.problems()));
    }

    // Neither format replaces the collection the results come from, however its name is spelt.
    void neverOverTheOpenCollection_data()
    {
        QTest::addColumn<int>("fileType");
        QTest::addColumn<QString>("name");
        QTest::newRow("rich text, its own name") << kRichText << u"vessa.mdb"_s;
        QTest::newRow("database, its own name") << kDatabase << u"vessa.mdb"_s;
        QTest::newRow("rich text, another name of it") << kRichText << u"sub/../vessa.mdb"_s;
        QTest::newRow("database, another name of it") << kDatabase << u"sub/../vessa.mdb"_s;
    }

    void neverOverTheOpenCollection()
    {
        NUV_FILE_ONLY("it writes over the collection's own file");
        QFETCH(int, fileType);
        QFETCH(QString, name);
        ExportFixture f;
        QVERIFY(QDir(f.host.dir.path()).mkdir(u"sub"_s));
        QCOMPARE(f.file(u"vessa.mdb"_s), f.host.path);
        f.host.search(RecordKind::Illustrations);
        const QByteArray before = readAll(f.host.path);
        f.exportTo(All, name, fileType);
        QCOMPARE(f.host.scripted.texts(), QStringList {u"Unable to export data over currently used database"_s});
        QCOMPARE(readAll(f.host.path), before);
        QVERIFY(f.host.db.Connected());
        QCOMPARE(f.stray(), QStringList());
        QVERIFY2(f.problems().isEmpty(), qPrintable(f.problems()));
    }

    void aFailedExportLeavesNoHalfFile_data()
    {
        QTest::addColumn<QString>("templateSql");
        QTest::newRow("a template without the export table") << QStringLiteral("CREATE TABLE Other (Title TEXT)");
        QTest::newRow("a field without namesake in the results")
            << QStringLiteral("CREATE TABLE IllustrationExport (Title TEXT, Nonesuch TEXT, Last TEXT)");
    }

    void aFailedExportLeavesNoHalfFile()
    {
        QFETCH(QString, templateSql);
        ExportFixture f;
        const QString templatePath = f.templatePath(RecordKind::Illustrations);
        QVERIFY(QFile::remove(templatePath));
        {
            EngineDatabase t;
            t.create(templatePath);
            t.executeNative(templateSql);
        }
        const QString out = f.file(QStringLiteral("old.mdb"));
        writeText(out, "an older export");
        f.host.search(RecordKind::Illustrations);
        f.choose(All);
        f.host.scripted.answerSaveFile(out, kDatabase);
        f.host.scripted.answerYes();
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, f.dialog.OKBtnClick());
        // The old file is replaced only by a complete export.
        QCOMPARE(readAll(out), QByteArray("an older export"));
        QCOMPARE(f.stray({QStringLiteral("old.mdb")}), QStringList());
        QVERIFY(!f.dialog.ExportDatabase.Connected());
        QVERIFY(f.dialog.OKBtn->isEnabled());
        QVERIFY(QGuiApplication::overrideCursor() == nullptr);
        QVERIFY2(f.problems().isEmpty(), qPrintable(f.problems()));
    }

    void aCancelledExportWritesNothing_data()
    {
        QTest::addColumn<int>("fileType");
        QTest::addColumn<bool>("older");
        QTest::newRow("rich text, a new file") << kRichText << false;
        QTest::newRow("rich text over an older file") << kRichText << true;
        QTest::newRow("database, a new file") << kDatabase << false;
        QTest::newRow("database over an older file") << kDatabase << true;
    }

    // The export shows its progress with Cancel; the window goes on with its events meanwhile, and a Cancel
    // leaves no file and an older one as it was.
    void aCancelledExportWritesNothing()
    {
        QFETCH(int, fileType);
        QFETCH(bool, older);
        ExportFixture f;
        f.host.search(RecordKind::Illustrations);
        const QString out = f.file(fileType == kRichText ? QStringLiteral("out.rtf") : QStringLiteral("out.mdb"));
        if (older)
            writeText(out, "an older export");
        LongWork::setShowDelay(0);
        QString label;
        bool cancelButton = false;
        LongWork::setOnShown([&](QProgressDialog &dialog) {
            label = dialog.labelText();
            auto *cancel = dialog.findChild<QPushButton *>();
            cancelButton = cancel && cancel->text() == QStringLiteral("Cancel");
            if (cancel)
                cancel->click();
        });
        bool timerDuringExport = false;
        QTimer::singleShot(0, this, [&] { timerDuringExport = LongWork::shownDialog() != nullptr; });
        f.choose(All);
        f.host.scripted.answerSaveFile(out, fileType);
        if (older && fileType == kDatabase)
            f.host.scripted.answerYes();
        f.dialog.OKBtnClick();
        LongWork::setOnShown({});
        LongWork::setShowDelay(1000);
        QVERIFY(label.startsWith(QStringLiteral("Exporting records...")));
        QVERIFY(cancelButton);
        QVERIFY(timerDuringExport);
        QCOMPARE(QFileInfo::exists(out), older);
        if (older)
            QCOMPARE(readAll(out), QByteArray("an older export"));
        QCOMPARE(f.stray(older ? QStringList {QFileInfo(out).fileName()} : QStringList()), QStringList());
        QVERIFY(!f.dialog.ExportDatabase.Connected());
        QVERIFY(QGuiApplication::overrideCursor() == nullptr);
        // A Cancel is the person's own choice: no message follows it.
        QCOMPARE(f.host.scripted.texts(),
            QStringList(older && fileType == kDatabase
                    ? QStringList {QStringLiteral("Destination file exists - overwrite ?")}
                    : QStringList()));
        QVERIFY2(f.problems().isEmpty(), qPrintable(f.problems()));
    }

    // Not cancelled, the export with its progress writes every record.
    void anExportWithItsProgressWritesEveryRecord()
    {
        ExportFixture f;
        f.host.search(RecordKind::Illustrations);
        LongWork::setShowDelay(0);
        bool shown = false;
        LongWork::setOnShown([&](QProgressDialog &) { shown = true; });
        f.exportTo(All, QStringLiteral("all.mdb"), kDatabase);
        f.exportTo(All, QStringLiteral("all.rtf"), kRichText);
        LongWork::setOnShown({});
        LongWork::setShowDelay(1000);
        QVERIFY(shown);
        QCOMPARE(queryFile(f.file(QStringLiteral("all.mdb")), QStringLiteral("SELECT COUNT(*) FROM IllustrationExport"))
                     .value(0)
                     .value(0)
                     .toInt(),
            3);
        QCOMPARE(plainTextOfRtf(f.file(QStringLiteral("all.rtf"))).count(QString(52, u'_')), 3);
        QVERIFY2(f.problems().isEmpty(), qPrintable(f.problems()));
    }

    void richTextReadsBack_data()
    {
        QTest::addColumn<int>("source");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("All") << int(All) << QStringList {u"Cat"_s, u"Dog"_s, u"Eel"_s};
        QTest::newRow("Selected, in the order checked") << int(Selected) << QStringList {u"Eel"_s, u"Cat"_s};
        QTest::newRow("Copied") << int(Copied) << QStringList {u"Dog"_s};
    }

    void richTextReadsBack()
    {
        QFETCH(int, source);
        QFETCH(QStringList, titles);
        ExportFixture f;
        f.host.search(RecordKind::Illustrations);
        f.host.TableIllustrations.moveToRow(1);
        f.host.copyRecord(RecordKind::Illustrations);
        f.host.check(RecordKind::Illustrations, 2);
        f.host.check(RecordKind::Illustrations, 0);
        f.exportTo(Source(source), QStringLiteral("out.rtf"), kRichText);

        QTextDocument doc;
        const RtfReadResult read = readRtf(readAll(f.file(QStringLiteral("out.rtf"))), &doc);
        QVERIFY(read.isRich());
        const QString text = doc.toPlainText();
        qsizetype at = -1;
        for (const QString &title : titles) {
            const qsizetype next = text.indexOf(title, at + 1);
            QVERIFY2(next > at, qPrintable(title + QStringLiteral(" missing or out of order in:\n") + text));
            at = next;
        }
        for (const QString &other : {QStringLiteral("Cat"), QStringLiteral("Dog"), QStringLiteral("Eel")}) {
            if (!titles.contains(other))
                QVERIFY2(!text.contains(other), qPrintable(other));
        }
        if (titles.contains(QStringLiteral("Dog"))) {
            // The body's own formatting comes through.
            const QTextCursor bold = doc.find(QStringLiteral("Bold"));
            QVERIFY(!bold.isNull());
            QVERIFY(bold.charFormat().fontWeight() >= QFont::Bold);
        }
        if (titles.contains(QStringLiteral("Eel")))
            QVERIFY(text.contains(QStringLiteral("Slippery \u00e9l\u00e8ve")));
        QCOMPARE(f.stray({QStringLiteral("out.rtf")}), QStringList());
        QVERIFY2(f.problems().isEmpty(), qPrintable(f.problems()));
    }

    void aRichTextFileThatCannotBeWrittenLeavesNothing()
    {
        ExportFixture f;
        f.host.search(RecordKind::Illustrations);
        f.choose(All);
        const QString out = f.file(u"missing/out.rtf"_s);
        f.host.scripted.answerSaveFile(out, kRichText);
        QVERIFY_THROWS_EXCEPTION(EFileError, f.dialog.OKBtnClick());
        QVERIFY(!QFileInfo::exists(out));
        QCOMPARE(f.stray(), QStringList());
        QVERIFY(f.dialog.OKBtn->isEnabled());
        QVERIFY(QGuiApplication::overrideCursor() == nullptr);
        QVERIFY2(f.problems().isEmpty(), qPrintable(f.problems()));
    }

    // A disk that fills while the rich text is written keeps the older file and says why.
    void aFullDiskKeepsTheOlderRichText()
    {
        ExportFixture f;
        const QString out = f.file(u"old.rtf"_s);
        writeText(out, "an older export");
        f.host.search(RecordKind::Illustrations);
        f.choose(All);
        f.host.scripted.answerSaveFile(out, kRichText);
        try {
            const FileSizeLimit fullDisk(64);
            f.dialog.OKBtnClick();
            QFAIL("no error");
        } catch (const EFileError &error) {
            QCOMPARE(QString::fromUtf8(error.what()),
                u"Unable to write file '%1': %2"_s.arg(out, QString::fromLocal8Bit(std::strerror(EFBIG))));
        }
        QCOMPARE(readAll(out), QByteArray("an older export"));
        QCOMPARE(f.stray({u"old.rtf"_s}), QStringList());
        QVERIFY2(f.problems().isEmpty(), qPrintable(f.problems()));
    }

    // The next export into a folder clears what a killed export left there, and nothing else.
    void anExportRemovesWhatAKilledExportLeft_data()
    {
        QTest::addColumn<int>("fileType");
        QTest::addColumn<QString>("name");
        QTest::newRow("rich text") << kRichText << u"out.rtf"_s;
        QTest::newRow("database") << kDatabase << u"out.mdb"_s;
    }

    void anExportRemovesWhatAKilledExportLeft()
    {
        QFETCH(int, fileType);
        QFETCH(QString, name);
        ExportFixture f;
        const QString stale = temporaryNameOf(name, endedProcessId());
        const QStringList others {u".%1.0a1b2c3d.tmp"_s.arg(name), name + u".Ab12Cd"_s};
        placeFiles(f.host.dir.path(), QStringList {stale, stale + u"-journal"_s} + others);
        f.host.search(RecordKind::Illustrations);
        f.exportTo(All, name, fileType);
        QCOMPARE(f.stray(QStringList {name} + others), QStringList());
        QVERIFY2(f.problems().isEmpty(), qPrintable(f.problems()));
    }

    void richTextReplacesAFileWithoutAsking()
    {
        ExportFixture f;
        const QString out = f.file(QStringLiteral("out.rtf"));
        writeText(out, "old text");
        f.host.search(RecordKind::Illustrations);
        f.exportTo(All, QStringLiteral("out.rtf"), kRichText);
        QVERIFY(f.host.scripted.texts().isEmpty());
        QVERIFY(plainTextOfRtf(out).contains(QStringLiteral("Eel")));
        QVERIFY2(f.problems().isEmpty(), qPrintable(f.problems()));
    }

    void exportLeavesTheRecordClipboardAlone()
    {
        ExportFixture f;
        f.host.search(RecordKind::Illustrations);
        f.host.copyRecord(RecordKind::Illustrations);
        const QString before = f.host.clipboard.document().toHtml();
        f.exportTo(All, QStringLiteral("out.rtf"), kRichText);
        QCOMPARE(f.host.clipboard.count(), 1);
        QCOMPARE(f.host.clipboard.document().toHtml(), before);
        f.host.TableIllustrations.moveToRow(2);
        f.host.copyRecord(RecordKind::Illustrations);
        QCOMPARE(f.host.clipboard.count(), 2);
        f.exportTo(Copied, QStringLiteral("copied.rtf"), kRichText);
        const QString copied = plainTextOfRtf(f.file(QStringLiteral("copied.rtf")));
        QVERIFY(copied.contains(QStringLiteral("Cat")) && copied.contains(QStringLiteral("Eel")));
        QVERIFY(!copied.contains(QStringLiteral("Dog")));
        QVERIFY2(f.problems().isEmpty(), qPrintable(f.problems()));
    }

    // What a word processor makes of the file: unrtf or LibreOffice turn it into text on their own.
    void aWordProcessorReadsTheRichText()
    {
        const QString unrtf = QStandardPaths::findExecutable(QStringLiteral("unrtf"));
        const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        if (unrtf.isEmpty() && soffice.isEmpty())
            QSKIP("neither unrtf nor LibreOffice (soffice) is installed: the RTF is checked by reading it back only");
        ExportFixture f;
        f.host.search(RecordKind::Illustrations);
        f.exportTo(All, QStringLiteral("out.rtf"), kRichText);
        const QString out = f.file(QStringLiteral("out.rtf"));

        // As HTML, which shows the formatting the word processor took from the document.
        QProcess process;
        QString html;
        if (!unrtf.isEmpty()) {
            process.start(unrtf, {QStringLiteral("--html"), out});
            QVERIFY(process.waitForFinished(60000));
            html = QString::fromUtf8(process.readAllStandardOutput());
        } else {
            process.setWorkingDirectory(f.host.dir.path());
            process.start(soffice,
                {QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("html"),
                    QStringLiteral("--outdir"), f.host.dir.path(), out});
            QVERIFY(process.waitForFinished(120000));
            html = QString::fromUtf8(readAll(f.file(QStringLiteral("out.html"))));
        }
        QCOMPARE(process.exitCode(), 0);
        QTextDocument read;
        read.setHtml(html);
        const QString text = read.toPlainText();
        for (const QString &expected : {QStringLiteral("Cat"), QStringLiteral("A cat sat on the mat."),
                 QStringLiteral("Bold dog"), QStringLiteral("Eel")})
            QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" not in:\n") + text));
        const QTextCursor bold = read.find(QStringLiteral("Bold"));
        QVERIFY(!bold.isNull());
        QVERIFY2(bold.charFormat().fontWeight() >= QFont::Bold, qPrintable(html));
        QVERIFY(read.find(QStringLiteral("dog"), bold).charFormat().fontWeight() < QFont::Bold);
    }

    void theDialogIsCentredOnTheScreen()
    {
        ExportFixture f;
        QPoint centre;
        QPoint screenCentre;
        f.host.scripted.answerModal([&](QDialog *dialog) {
            centre = dialog->frameGeometry().center();
            screenCentre = dialog->screen()->availableGeometry().center();
            return int(QDialog::Rejected);
        });
        f.dialog.ToolBtnExportClick();
        QVERIFY((centre - screenCentre).manhattanLength() <= 2);
        QVERIFY2(f.problems().isEmpty(), qPrintable(f.problems()));
    }

    void theDialogRunsAndClosesAfterAnExport()
    {
        ExportFixture f;
        f.host.search(RecordKind::Illustrations);
        f.host.scripted.answerModal([](QDialog *dialog) {
            dialog->findChild<QRadioButton *>(QStringLiteral("BtnExportAll"))->click();
            dialog->findChild<QPushButton *>(QStringLiteral("OKBtn"))->click();
            return dialog->isVisible() ? -1 : dialog->result();
        });
        f.host.scripted.answerSaveFile(f.file(QStringLiteral("out.rtf")), kRichText);
        f.dialog.ToolBtnExportClick();
        QCOMPARE(f.dialog.result(), int(QDialog::Accepted));
        QVERIFY(plainTextOfRtf(f.file(QStringLiteral("out.rtf"))).contains(QStringLiteral("Eel")));

        // The choice stays; a refusal closes the dialog too.
        f.host.search(RecordKind::Illustrations, QStringLiteral(" WHERE [Title] = 'none'"));
        f.host.scripted.answerModal([](QDialog *dialog) {
            dialog->findChild<QPushButton *>(QStringLiteral("OKBtn"))->click();
            return dialog->isVisible() ? -1 : dialog->result();
        });
        f.dialog.ToolBtnExportClick();
        QVERIFY(f.dialog.BtnExportAll->isChecked());
        QCOMPARE(f.host.scripted.texts(), QStringList {QStringLiteral("Unable to export data - no records")});
        QCOMPARE(f.dialog.result(), int(QDialog::Accepted));
        QVERIFY2(f.problems().isEmpty(), qPrintable(f.problems()));
    }
};

QTEST_MAIN(TestExport)
#include "tst_export.moc"
