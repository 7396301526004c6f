#include "app/appwindows.h"
#include "app/startuplogic.h"
#include "app/tdialogoptions.h"
#include "app/tformmain.h"
#include "app/toolbardock.h"
#include "platform/prompts.h"
#include "store/engine.h"
#include "store/tdaotable.h"
#include "support/appfixture.h"
#include "support/formmainparts.h"
#include "support/nuvtestmain.h"
#include "support/scriptedprompts.h"
#include "support/servertest.h"
#include "support/testcollection.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolBar>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

using DialogAction = std::function<void(TDialogOptions *)>;

QString writeCollection(const QTemporaryDir &dir, const QString &fileName)
{
    TestCollection c;
    c.addIllustration({{"Number", 7}, {"Title", "Manual"}, {"MorvaneID", 1000007}});
    c.addIllustration({{"Number", 8}, {"Title", "Collection"}, {"MorvaneID", 345}});
    c.addSermon({{"SermAuto", 2}, {"Title", "Manual"}, {"Morv-serm-ID", 1000002}});
    c.addSermon({{"SermAuto", 3}, {"Title", "Collection"}, {"Morv-serm-ID", 999999}});
    return c.write(dir, fileName);
}

QList<qint64> column(const QString &path, const QString &sql)
{
    QList<qint64> result;
    for (const QVariantList &row : queryFile(path, sql))
        result.append(row.at(0).toLongLong());
    return result;
}

} // namespace

class TestOptions : public QObject, AppTestFolder
{
    Q_OBJECT

private:
    QString m_collection;

    // Opens the options dialog from the File menu, does what a person would inside it and closes it with
    // the button named (OKBtn or CancelBtn).
    void runDialog(const DialogAction &action, const char *closeWith = "OKBtn")
    {
        m_scripted->answerModal([action, closeWith](QDialog *dialog) {
            auto *options = qobject_cast<TDialogOptions *>(dialog);
            action(options);
            options->findChild<QPushButton *>(QString::fromLatin1(closeWith))->click();
            return dialog->result();
        });
        FormMain->commands().MMFOptions->trigger();
    }

private Q_SLOTS:
    void init()
    {
        openFolder();
        m_collection = writeCollection(*m_dir, "vessa.mdb");
        writeIni(QStringLiteral("[App]\nVersion=2.01\nDatabase=%1\n[View]\nShowSplashScreen=0\n").arg(m_collection));
        createApplicationWindows(m_dir->path(), 0);
        FormMain->show();
        QCOMPARE(m_scripted->texts(), QStringList());
    }

    void cleanup() { closeFolder(); }

    void showReadsTheMainWindow()
    {
        FormMain->setTreeToolBarAlignment(AlignRight);
        FormMain->setGridAlignment(2);
        FormMain->SetTreeToolBarCaptions(false);
        FormMain->panelTreeView()->hide();
        runDialog(
            [this](TDialogOptions *d) {
                QCOMPARE(d->windowTitle(), QStringLiteral("NUV - Options"));
                QCOMPARE(d->ComboBoxTreeToolBarAlign->currentText(), QStringLiteral("Right"));
                QCOMPARE(d->ComboBoxEditToolBarAlign->currentText(), QStringLiteral("Top"));
                QCOMPARE(d->ComboBoxResultsGridAlign->currentText(), QStringLiteral("Left"));
                QVERIFY(!d->CheckBoxShowTreeToolBarCaptions->isChecked());
                QVERIFY(d->CheckBoxShowEditToolBarCaptions->isChecked());
                QVERIFY(!d->CheckBoxShowSearchTree->isChecked());
                QVERIFY(d->CheckBoxShowSearchTabs->isChecked());
                QCOMPARE(d->EditDatabaseName->text(), m_collection);
                // Typed into, it takes a server address.
                QVERIFY(!d->EditDatabaseName->isReadOnly());
                QVERIFY(d->LabelDatabaseNote->text().contains(QLatin1String("postgresql://")));
                QCOMPARE(d->LabelGridFont->text(), fontLabelText(FormMain->gridFont()));
                QCOMPARE(d->LabelMemoFont->text(), fontLabelText(*FormMain->memoFontSetting()));
            },
            "CancelBtn");
    }

    void dockingWithoutAnEdgeLeavesTheListAsItWas()
    {
        runDialog([](TDialogOptions *d) { d->ComboBoxTreeToolBarAlign->setCurrentIndex(2); }, "CancelBtn");
        FormMain->setTreeToolBarAlignment(AlignClient);
        runDialog([](TDialogOptions *d) { QCOMPARE(d->ComboBoxTreeToolBarAlign->currentText(), "Left"); }, "CancelBtn");
        QCOMPARE(FormMain->treeToolBarAlignment(), int(AlignClient));
    }

    void okAppliesTheOptions()
    {
        runDialog([](TDialogOptions *d) {
            d->CheckBoxShowSearchTree->setChecked(false);
            d->CheckBoxShowSearchTabs->setChecked(false);
            d->ComboBoxTreeToolBarAlign->setCurrentText("Left");
            d->ComboBoxEditToolBarAlign->setCurrentText("Bottom");
            d->CheckBoxShowEditToolBarCaptions->setChecked(false);
            d->CheckBoxShowTreeToolBarCaptions->setChecked(false);
            d->ComboBoxResultsGridAlign->setCurrentText("Top");
        });

        QVERIFY(FormMain->panelTreeView()->isHidden());
        QVERIFY(formPart<QTabWidget>("PageControlSearch")->tabBar()->isHidden());
        QCOMPARE(FormMain->treeToolBarAlignment(), int(AlignLeft));
        QCOMPARE(qobject_cast<ToolBarDock *>(formPart<TRecordToolBar>("ToolBarEditI")->parentWidget())->alignment(),
            int(AlignBottom));
        QCOMPARE(qobject_cast<ToolBarDock *>(formPart<TRecordToolBar>("ToolBarEditS")->parentWidget())->alignment(),
            int(AlignBottom));
        QVERIFY(!FormMain->editToolBarCaptions());
        QCOMPARE(formPart<TRecordToolBar>("ToolBarEditS")->toolButtonStyle(), Qt::ToolButtonIconOnly);
        QVERIFY(!FormMain->treeToolBarCaptions());
        QCOMPARE(FormMain->gridAlignment(), 0);

        // The next show reads back what OK set.
        runDialog(
            [](TDialogOptions *d) {
                QCOMPARE(d->ComboBoxTreeToolBarAlign->currentText(), QStringLiteral("Left"));
                QVERIFY(!d->CheckBoxShowSearchTree->isChecked());
                QVERIFY(!d->CheckBoxShowSearchTabs->isChecked());
            },
            "CancelBtn");
    }

    void okKeepsTheResultsViewType()
    {
        FormMain->SetResultsViewType(1);
        runDialog([](TDialogOptions *) {});
        QVERIFY(!FormMain->isSimpleViewDown());
        FormMain->SetResultsViewType(0);
        runDialog([](TDialogOptions *) {});
        QVERIFY(FormMain->isSimpleViewDown());
    }

    void cancelDropsEditsButKeepsHeldValues()
    {
        runDialog(
            [](TDialogOptions *d) {
                d->CheckBoxShowSearchTree->setChecked(false);
                d->ComboBoxTreeToolBarAlign->setCurrentText("Top");
                d->CheckBoxShowSplash->setChecked(false);
                d->CheckBoxShowSimpleInfo->setChecked(false);
                d->EditManualStartID->setValue(1500000);
            },
            "CancelBtn");
        QVERIFY(!FormMain->panelTreeView()->isHidden());
        QCOMPARE(FormMain->treeToolBarAlignment(), int(AlignBottom));

        runDialog(
            [](TDialogOptions *d) {
                QVERIFY(d->CheckBoxShowSearchTree->isChecked());
                QCOMPARE(d->ComboBoxTreeToolBarAlign->currentText(), QStringLiteral("Bottom"));
                QVERIFY(!d->CheckBoxShowSplash->isChecked());
                QVERIFY(!d->CheckBoxShowSimpleInfo->isChecked());
                QCOMPARE(d->EditManualStartID->value(), 1500000);
            },
            "CancelBtn");

        FormMain->close();
        QFile ini(m_dir->filePath("NUV.INI"));
        QVERIFY(ini.open(QIODevice::ReadOnly));
        const QByteArray text = ini.readAll();
        QVERIFY(text.contains("ShowSplashScreen=0"));
        QVERIFY(text.contains("ShowSimpleInfoPanel=0"));
        QVERIFY(text.contains("ManualStartID=1500000"));
    }

    void manualStartIdStaysInRange()
    {
        DialogOptions->setManualStartId(42);
        QCOMPARE(DialogOptions->manualStartId(), kManualStartIdMin);
        DialogOptions->setManualStartId(12345678);
        QCOMPARE(DialogOptions->manualStartId(), kManualStartIdMax);
    }

    void browseForADatabase_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("switched");

        QTest::newRow("a collection") << "other.mdb" << QString() << true;
        QTest::newRow("a missing file") << "gone.mdb" << QString::fromLatin1(kMsgNoDatabase) << false;
        QTest::newRow("a file without illustrations")
            << "sermons.mdb" << QString::fromLatin1(kMsgNoIllustrationTable) << false;
        QTest::newRow("cancelled") << "" << QString() << false;
    }

    void browseForADatabase()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, message);
        QFETCH(bool, switched);
        writeCollection(*m_dir, "other.mdb");
        TestDatabase sermonsOnly(0);
        sermonsOnly.addTable(Schema::sermons());
        sermonsOnly.write(*m_dir, "sermons.mdb");
        const QString chosenPath = chosen.isEmpty() ? QString() : m_dir->filePath(chosen);

        QString shown;
        runDialog(
            [&](TDialogOptions *d) {
                m_scripted->answerOpenFile(chosenPath);
                d->BtnOpenDatabse->click();
                shown = d->EditDatabaseName->text();
            },
            "CancelBtn");

        const PromptRecord &request = m_scripted->records().at(1);
        QCOMPARE(request.kind, PromptKind::OpenFile);
        QCOMPARE(request.file.title, QStringLiteral("NUV - Open Database"));
        QCOMPARE(request.file.filter, QStringLiteral("Access database (*.mdb)|*.mdb|All Files (*.*)|*.*"));
        QCOMPARE(request.file.defaultExtension, QStringLiteral("*.mdb"));
        QCOMPARE(request.file.initialDir, m_dir->path());

        QCOMPARE(m_scripted->texts(), message.isEmpty() ? QStringList() : QStringList {message});
        const QString expected = switched ? chosenPath : m_collection;
        QCOMPARE(shown, expected);
        QCOMPARE(FormMain->mainDatabase().Database(), expected);
        QVERIFY(FormMain->mainDatabase().Connected());
        QCOMPARE(statusPanelText(0), connectedStatusText(expected));
    }

    // A server address is typed into the field and opened with Enter. One that holds a password is refused
    // before any connection, the collection open before stays, and the password reaches no file.
    void typedServerAddressWithAPassword()
    {
        runDialog(
            [&](TDialogOptions *d) {
                d->EditDatabaseName->setText(u"postgresql://pastor:sola-gratia@db.example.org/vessa"_s);
                QTest::keyClick(d->EditDatabaseName, Qt::Key_Return);
                QCOMPARE(d->EditDatabaseName->text(), m_collection);
            },
            "OKBtn");
        QCOMPARE(m_scripted->texts().size(), 1);
        QVERIFY(m_scripted->texts().first().startsWith(u"The server address holds a password."_s));
        QCOMPARE(FormMain->mainDatabase().Database(), m_collection);
        QVERIFY(FormMain->mainDatabase().Connected());
        FormMain->close();
        QFile ini(m_dir->filePath("NUV.INI"));
        QVERIFY(ini.open(QIODevice::ReadOnly));
        QVERIFY(!ini.readAll().contains("sola-gratia"));
    }

    // An empty database on the server becomes the collection after the person agrees, and stays the setting.
    void typedServerAddressOfAnEmptyDatabase()
    {
        NUV_NEEDS_TEST_SERVER();
        const QString address = createServerDatabase();
        runDialog(
            [&](TDialogOptions *d) {
                m_scripted->answerYes();
                m_scripted->answerNo();
                d->EditDatabaseName->setText(address);
                QTest::keyClick(d->EditDatabaseName, Qt::Key_Return);
                QCOMPARE(d->EditDatabaseName->text(), address);
            },
            "OKBtn");
        QCOMPARE(m_scripted->texts().size(), 2);
        QVERIFY(m_scripted->texts().first().endsWith(u"holds no collection yet. Make it a NUV collection now?"_s));
        QVERIFY(FormMain->mainDatabase().Connected());
        QVERIFY(statusPanelText(0).startsWith(u"Connected: nuv_tests on "_s));
        FormMain->close();
        QFile ini(m_dir->filePath("NUV.INI"));
        QVERIFY(ini.open(QIODevice::ReadOnly));
        QVERIFY(ini.readAll().contains(("Database=" + address).toUtf8()));
    }

    // Made a collection, the empty database may take the records of a collection file, which stays as it was.
    void emptyServerDatabaseTakesACopyOfAFile()
    {
        NUV_NEEDS_TEST_SERVER();
        const QString address = createServerDatabase();
        const QList<QVariantList> fileRows = queryFile(m_collection, u"SELECT * FROM Illustrations ORDER BY Number"_s);
        QVERIFY(!fileRows.isEmpty());
        runDialog(
            [&](TDialogOptions *d) {
                m_scripted->answerYes();
                m_scripted->answerYes();
                m_scripted->answerOpenFile(m_collection);
                d->EditDatabaseName->setText(address);
                QTest::keyClick(d->EditDatabaseName, Qt::Key_Return);
                QCOMPARE(d->EditDatabaseName->text(), address);
            },
            "OKBtn");
        QCOMPARE(m_scripted->texts().size(), 2);
        QCOMPARE(m_scripted->texts().last(), u"Copy the records of a collection file into it? No leaves it empty."_s);
        QCOMPARE(queryServer(address, u"SELECT * FROM Illustrations ORDER BY Number"_s), fileRows);
        QCOMPARE(queryFile(m_collection, u"SELECT * FROM Illustrations ORDER BY Number"_s), fileRows);
        QVERIFY(FormMain->mainDatabase().Connected());
        QCOMPARE(FormMain->mainDatabase().Database(), address);
        // The copy's notices are not another desk's: a statement's round trip brings any that were sent.
        EngineDatabase &desk = FormMain->mainDatabase().engineDatabase();
        EngineStatement count = desk.prepareJet(u"SELECT count(*) FROM Illustrations"_s);
        QVERIFY(count.step());
        QVERIFY(!desk.changedElsewhere());
    }

    void fontButtons()
    {
        QFont chosen(QStringLiteral("Liberation Serif"));
        chosen.setPointSize(14);
        chosen.setBold(true);
        const QFont memoBefore = *FormMain->memoFontSetting();
        QString gridLabel;
        QString memoLabel;
        runDialog(
            [&](TDialogOptions *d) {
                m_scripted->answerFont(chosen);
                d->BtnGridFont->click();
                m_scripted->cancelFont();
                d->BtnMemoFont->click();
                gridLabel = d->LabelGridFont->text();
                memoLabel = d->LabelMemoFont->text();
            },
            "CancelBtn");

        QCOMPARE(FormMain->gridFont(), chosen);
        QCOMPARE(gridLabel, QStringLiteral("Font: \"Liberation Serif\"   Size: 14"));
        QCOMPARE(*FormMain->memoFontSetting(), memoBefore);
        QCOMPARE(memoLabel, fontLabelText(memoBefore));

        runDialog(
            [&](TDialogOptions *d) {
                m_scripted->answerFont(chosen);
                d->BtnMemoFont->click();
                memoLabel = d->LabelMemoFont->text();
            },
            "CancelBtn");
        QCOMPARE(*FormMain->memoFontSetting(), chosen);
        QCOMPARE(memoLabel, QStringLiteral("Font: \"Liberation Serif\"   Size: 14"));
    }

    // A screen reader names the alignment lists by their captions, also when it was listening while the
    // dialog was made, and hears the current fonts with their buttons, which Tab reaches.
    void listsAndFontsAreReadByTheirCaptions()
    {
        destroyApplicationWindows();
        QAccessible::setActive(true);
        createApplicationWindows(m_dir->path(), 0);
        FormMain->show();
        QStringList names;
        QString gridFont;
        QString described;
        runDialog([&](TDialogOptions *d) {
            for (QComboBox *list :
                {d->ComboBoxResultsGridAlign, d->ComboBoxEditToolBarAlign, d->ComboBoxTreeToolBarAlign})
                names << QAccessible::queryAccessibleInterface(list)->text(QAccessible::Name);
            gridFont = d->LabelGridFont->text();
            described = QAccessible::queryAccessibleInterface(d->BtnGridFont)->text(QAccessible::Description);
        });
        QAccessible::setActive(false);
        QCOMPARE(names,
            QStringList({QStringLiteral("Show result grid in detail view aligned"),
                QStringLiteral("Show edit toolbar aligned"), QStringLiteral("Show tree toolbar aligned")}));
        QVERIFY(!gridFont.isEmpty());
        QCOMPARE(described, gridFont);
    }

    void fontLabelOfAPixelHeightFont()
    {
        QFont font(QStringLiteral("Ms Sans Serif"));
        font.setPixelSize(16);
        QCOMPARE(fontLabelText(font), QStringLiteral("Font: \"Ms Sans Serif\"   Size: 12"));
    }

    void renumberManualRecords_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("Yes renumbers") << true;
        QTest::newRow("No leaves the IDs") << false;
    }

    void renumberManualRecords()
    {
        QFETCH(bool, yes);
        // The statement of the search shown stays with its dataset for a later re-opening.
        const QString search = QStringLiteral("SELECT * FROM [Illustrations] WHERE [Title] Like :searchText1");
        formPart<TDaoTable>("TableIllustrations")->SQL().Add(search);
        formPart<TDaoTable>("TableIllustrations")->Params().ParamByName("searchText1").setAsString("*Man*");
        formPart<TDaoTable>("TableIllustrations")->Open();
        runDialog(
            [&](TDialogOptions *d) {
                d->EditManualStartID->setValue(1500000);
                yes ? m_scripted->answerYes() : m_scripted->answerNo();
                d->BtnUpdate->click();
            },
            "CancelBtn");

        QCOMPARE(m_scripted->texts(), QStringList {QString::fromLatin1(kMsgRenumber)});
        QCOMPARE(m_scripted->records().at(1).icon, MessageIcon::Warning);
        const QList<qint64> illustrations = column(m_collection, "SELECT MorvaneID FROM Illustrations ORDER BY Number");
        const QList<qint64> sermons = column(m_collection, "SELECT [Morv-serm-ID] FROM Sermons ORDER BY SermAuto");
        QCOMPARE(illustrations, yes ? QList<qint64>({1500007, 345}) : QList<qint64>({1000007, 345}));
        QCOMPARE(sermons, yes ? QList<qint64>({1500002, 999999}) : QList<qint64>({1000002, 999999}));

        TDaoTable *table = formPart<TDaoTable>("TableIllustrations");
        QCOMPARE(table->SQL().lines(), QStringList {search});
        QCOMPARE(table->Params().ParamByName("searchText1").AsString(), QStringLiteral("*Man*"));
        QVERIFY(table->Active());
        table->Sort();
        QCOMPARE(table->RecordCount(), 1);
        QCOMPARE(formPart<TDaoTable>("TableSermons")->SQL().Count(), 0);
        QCOMPARE(formPart<TDaoTable>("TableSermons")->TableName(), QStringLiteral("Sermons"));
    }

    void renumberingIsOneTransaction()
    {
        // The illustrations' statement fails after the sermons' has run.
        {
            EngineDatabase other;
            other.open(m_collection);
            other.executeNative(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON Illustrations "
                                               "BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END"));
        }
        TDaoTable *sermons = formPart<TDaoTable>("TableSermons");
        sermons->Open();
        QCOMPARE(sermons->FieldByName("Morv-serm-ID").AsInteger(), 1000002);
        runDialog(
            [&](TDialogOptions *d) {
                d->EditManualStartID->setValue(1500000);
                m_scripted->answerYes();
                d->BtnUpdate->click();
            },
            "CancelBtn");

        QCOMPARE(m_scripted->texts(), QStringList({QString::fromLatin1(kMsgRenumber), "disk I/O error"}));
        QCOMPARE(
            column(m_collection, "SELECT MorvaneID FROM Illustrations ORDER BY Number"), QList<qint64>({1000007, 345}));
        QCOMPARE(column(m_collection, "SELECT [Morv-serm-ID] FROM Sermons ORDER BY SermAuto"),
            QList<qint64>({1000002, 999999}));
        QVERIFY(!FormMain->mainDatabase().engineDatabase().inTransaction());
        // What the datasets show was rolled back too.
        sermons->First();
        QCOMPARE(sermons->FieldByName("Morv-serm-ID").AsInteger(), 1000002);
    }
};

NUV_TEST_MAIN(TestOptions)
#include "tst_options.moc"
