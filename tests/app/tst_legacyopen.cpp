#include "app/appwindows.h"
#include "app/legacyopen.h"
#include "app/startuplogic.h"
#include "app/tdialogoptions.h"
#include "app/tformmain.h"
#include "support/appfixture.h"
#include "support/formmainparts.h"
#include "support/legacyfixtures.h"
#include "support/nuvtestmain.h"
#include "support/testcollection.h"

#include "legacy/jetfile.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>

#include <utility>

#include <sys/wait.h>
#include <unistd.h>

namespace {

const auto kIni = "[App]\nVersion=2.01\nDatabase=.\\Data\\vessa.mdb\n[View]\nShowSplashScreen=0\n";

qint64 illustrationCount(TFormMain &main)
{
    EngineStatement count
        = main.mainDatabase().engineDatabase().prepare(QStringLiteral("SELECT COUNT(*) FROM Illustrations"));
    return count.step() ? count.int64(0) : -1;
}

} // namespace

class TestLegacyOpen : public QObject, AppTestFolder
{
    Q_OBJECT

private:
    QString m_jet;
    QByteArray m_jetSha;
    QString m_native;

    void start()
    {
        createApplicationWindows(m_dir->path(), 0);
        FormMain->show();
    }

    QString question() const
    {
        return QStringLiteral("'%1' is an Access 2000-2003 (Jet 4) database with 12 illustrations and 6 sermons.\n\n"
                              "NUV keeps its collections in a file format of its own. Convert this collection now?\n\n"
                              "The original file is kept unchanged as 'vessa.jet.mdb'.")
            .arg(QDir::toNativeSeparators(m_jet));
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!legacyFixturesPresent())
            QSKIP("The Access fixtures are not beside the repository (NUV_FIXTURES_DIR).");
    }

    void init()
    {
        openFolder();
        QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("Data")));
        m_jet = m_dir->filePath(QStringLiteral("Data/vessa.mdb"));
        QVERIFY(QFile::copy(legacyFixture(QStringLiteral("legacy-collection.mdb")), m_jet));
        QFile::setPermissions(m_jet, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        m_jetSha = fileSha256(m_jet);
        TestCollection native;
        native.addIllustration({{QStringLiteral("Title"), QStringLiteral("Native")}});
        m_native = native.write(*m_dir, QStringLiteral("native.mdb"));
        writeIni(QString::fromLatin1(kIni));
    }

    void cleanup() { closeFolder(); }

    void yesAtStartUpConvertsAndOpensTheCollection()
    {
        m_scripted->answerYes();
        start();

        QCOMPARE(m_scripted->texts(), QStringList {question()});
        QCOMPARE(m_scripted->records().first().icon, MessageIcon::Confirmation);
        QVERIFY(FormMain->mainDatabase().Connected());
        QCOMPARE(FormMain->mainDatabase().Database(), m_jet);
        QCOMPARE(statusPanelText(0), QStringLiteral("Connected: vessa.mdb"));
        QCOMPARE(illustrationCount(*FormMain), 12);
        QVERIFY(!isJetFile(m_jet));
        // The converted collection has its text index, as any collection opened without one.
        QCOMPARE(queryFile(m_jet, "SELECT count(*) FROM sqlite_schema WHERE type = 'trigger' AND name LIKE 'nuvindex%'")
                     .value(0)
                     .value(0)
                     .toLongLong(),
            6);
        QCOMPARE(fileSha256(m_dir->filePath(QStringLiteral("Data/vessa.jet.mdb"))), m_jetSha);
    }

    void noAtStartUpGoesOnAsForAFileThatCannotBeOpened()
    {
        m_scripted->answerNo();
        m_scripted->answerModal([](QDialog *) {
            DialogOptions->BtnOpenDatabse->click();
            return int(QDialog::Rejected);
        });
        m_scripted->answerOpenFile(m_native);
        start();

        // The options dialog that follows says first why it opens.
        QCOMPARE(m_scripted->texts(), (QStringList {question(), QString::fromLatin1(kMsgNotConverted)}));
        QCOMPARE(FormMain->mainDatabase().Database(), m_native);
        QCOMPARE(statusPanelText(0), QStringLiteral("Connected: native.mdb"));
        QCOMPARE(fileSha256(m_jet), m_jetSha);
        QCOMPARE(QDir(m_dir->filePath(QStringLiteral("Data"))).entryList(QDir::Files),
            QStringList {QStringLiteral("vessa.mdb")});
    }

    void optionsDialogConvertsAChosenJetFile()
    {
        writeIni(QString::fromLatin1(kIni).replace(QStringLiteral(".\\Data\\vessa.mdb"), m_native));
        start();
        QCOMPARE(FormMain->mainDatabase().Database(), m_native);

        m_scripted->answerOpenFile(m_jet);
        m_scripted->answerYes();
        DialogOptions->EditDatabaseName->setText(m_native);
        DialogOptions->BtnOpenDatabseClick();

        QCOMPARE(m_scripted->texts(), QStringList {question()});
        QCOMPARE(FormMain->mainDatabase().Database(), m_jet);
        QCOMPARE(DialogOptions->EditDatabaseName->text(), m_jet);
        QCOMPARE(statusPanelText(0), QStringLiteral("Connected: vessa.mdb"));
        QCOMPARE(illustrationCount(*FormMain), 12);
    }

    void noInTheOptionsDialogReopensThePreviousCollection()
    {
        writeIni(QString::fromLatin1(kIni).replace(QStringLiteral(".\\Data\\vessa.mdb"), m_native));
        start();

        m_scripted->answerOpenFile(m_jet);
        m_scripted->answerNo();
        DialogOptions->EditDatabaseName->setText(m_native);
        DialogOptions->BtnOpenDatabseClick();

        QCOMPARE(m_scripted->texts(), (QStringList {question(), QString::fromLatin1(kMsgNotConverted)}));
        QCOMPARE(FormMain->mainDatabase().Database(), m_native);
        QVERIFY(FormMain->mainDatabase().Connected());
        QCOMPARE(statusPanelText(0), QStringLiteral("Connected: native.mdb"));
        QCOMPARE(fileSha256(m_jet), m_jetSha);
    }

    void damagedJetFileIsReportedAndTheProgramGoesOn()
    {
        QFile file(m_jet);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.resize(100000));
        file.close();
        const QByteArray damaged = fileSha256(m_jet);
        m_scripted->answerModal([](QDialog *) {
            DialogOptions->BtnOpenDatabse->click();
            return int(QDialog::Rejected);
        });
        m_scripted->answerOpenFile(m_native);
        start();

        QCOMPARE(m_scripted->records().first().kind, PromptKind::Error);
        QVERIFY2(m_scripted->records().first().text.contains(QDir::toNativeSeparators(m_jet)),
            qPrintable(m_scripted->records().first().text));
        QVERIFY(m_scripted->records().first().text.contains(QStringLiteral("incomplete")));
        QCOMPARE(FormMain->mainDatabase().Database(), m_native);
        QCOMPARE(fileSha256(m_jet), damaged);
    }

    void filesOfAnEndedConversionAreRemovedAtStartUp()
    {
        // A conversion killed before its end; the collection was converted by a later run.
        QVERIFY(QFile::remove(m_jet));
        QVERIFY(QFile::copy(m_native, m_jet));
        const pid_t ended = ::fork();
        if (ended == 0)
            ::_exit(0);
        ::waitpid(ended, nullptr, 0);
        const QDir data(m_dir->filePath(QStringLiteral("Data")));
        const QString stale = QStringLiteral(".vessa.mdb.nuv-%1-0a1b2c3d.converting").arg(ended);
        const QString notOurs = QStringLiteral(".vessa.mdb.nuv-%1-0a1b2c3e.converting").arg(ended);
        for (const auto &[name, content] : {std::pair {stale, QByteArray("SQLite format 3\0", 16)},
                 std::pair {notOurs, QByteArray("a note of the user's")}}) {
            QFile file(data.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        start();

        QVERIFY(FormMain->mainDatabase().Connected());
        QCOMPARE(data.entryList(QDir::Files | QDir::Hidden), (QStringList {notOurs, QStringLiteral("vessa.mdb")}));
    }

    void progressDialogOffersCancel()
    {
        QWidget parent;
        const std::unique_ptr<QProgressDialog> progress(createConversionProgress(&parent, m_jet));
        QCOMPARE(progress->windowTitle(), QStringLiteral("NUV - Convert Database"));
        QCOMPARE(progress->labelText(), QStringLiteral("Converting 'vessa.mdb'..."));
        progress->setMaximum(28);
        progress->setValue(0);
        progress->show();
        QPushButton *cancel = progress->findChild<QPushButton *>();
        QVERIFY(cancel);
        QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
        cancel->click();
        QVERIFY(progress->wasCanceled());
    }
};

NUV_TEST_MAIN(TestLegacyOpen)
#include "tst_legacyopen.moc"
