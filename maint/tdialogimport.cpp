#include "tdialogimport.h"
#include "topics.h"

#include "dbui/tdatasource.h"
#include "platform/dialogplacement.h"
#include "platform/errordisplay.h"
#include "platform/offwindowthread.h"
#include "platform/prompts.h"
#include "platform/waitcursor.h"

#include <QAccessible>
#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TDialogImport *DialogImport = nullptr;

namespace {

constexpr char16_t kTopicsWarning[]
    = u"Warning: Please be aware that updating the topics is very time intensive\n and can take several minutes!";

template<typename Widget> Widget *named(Widget *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

TDialogImport::TDialogImport(
    TDaoDatabase &collection, SearchResults &results, std::unique_ptr<SupplementFiles> files, QWidget *parent)
    : QDialog(parent)
    , m_collection(collection)
    , m_run(collection, results, [this](const QString &line) { addLogLine(line); })
    , m_files(std::move(files))
{
    setObjectName(QStringLiteral("DialogImport"));
    setWindowTitle(QStringLiteral("NUV - Import Database"));
    // A dialog border: a title and a close button, no size of its own to choose.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
        | Qt::MSWindowsFixedSizeDialogHint);

    auto *layout = new QVBoxLayout(this);
    GroupBoxDatabase = named(new QGroupBox(QStringLiteral("Import Database"), this), "GroupBoxDatabase");
    auto *databaseRow = new QHBoxLayout(GroupBoxDatabase);
    EditDatabaseName = named(new QLineEdit(GroupBoxDatabase), "EditDatabaseName");
    EditDatabaseName->setReadOnly(true);
    EditDatabaseName->setAccessibleName(QStringLiteral("Import Database"));
    BtnOpenDatabse = named(new QPushButton(QStringLiteral("Browse..."), GroupBoxDatabase), "BtnOpenDatabse");
    databaseRow->addWidget(EditDatabaseName, 1);
    databaseRow->addWidget(BtnOpenDatabse);
    layout->addWidget(GroupBoxDatabase);

    Label1 = named(new QLabel(QStringLiteral("Import database events:"), this), "Label1");
    MemoImportEvents = named(new QPlainTextEdit(this), "MemoImportEvents");
    MemoImportEvents->setReadOnly(true);
    MemoImportEvents->setLineWrapMode(QPlainTextEdit::NoWrap);
    MemoImportEvents->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MemoImportEvents->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Label1->setBuddy(MemoImportEvents);
    layout->addWidget(Label1);
    layout->addWidget(MemoImportEvents, 1);

    CheckBoxUpdateTopics
        = named(new QCheckBox(QStringLiteral("Update Illustration Topics"), this), "CheckBoxUpdateTopics");
    layout->addWidget(CheckBoxUpdateTopics);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    BtnInstall = named(new QPushButton(QStringLiteral("Import"), this), "BtnInstall");
    BtnInstall->setToolTip(QStringLiteral("Install Imported database records"));
    BtnInstall->setEnabled(false);
    OKBtn = named(new QPushButton(QStringLiteral("&Close"), this), "OKBtn");
    OKBtn->setDefault(true);
    buttons->addWidget(BtnInstall);
    buttons->addWidget(OKBtn);
    layout->addLayout(buttons);

    // Room for the tasks of a supplement and the events of a run without scrolling.
    resize(520, 460);
    setFixedSize(size());

    ImportDatabase.F_Set_DaoVersion(QStringLiteral("3.6"));
    ImportDatabase.setMdbVersionAutoDetect(true);
    TableImportCommand = named(new TDaoTable(this), "TableImportCommand");
    TableImportCommand->setDatabase(&ImportDatabase);
    DataSourceImportCommand = named(new TDataSource(this), "DataSourceImportCommand");
    DataSourceImportCommand->setAutoEdit(false);
    DataSourceImportCommand->setDataSet(TableImportCommand);

    m_run.setTaskRunning([this](bool running) {
        // Disabling the focused button would hand the focus on to the next control; it comes back after.
        if (running)
            m_focusBeforeTask = focusWidget();
        BtnInstall->setEnabled(!running);
        OKBtn->setEnabled(!running);
        if (!running && m_focusBeforeTask)
            m_focusBeforeTask->setFocus();
    });

    connect(BtnOpenDatabse, &QPushButton::clicked, this, guarded([this] { BtnOpenDatabseClick(); }));
    connect(BtnInstall, &QPushButton::clicked, this, guarded([this] { BtnInstallClick(); }));
    connect(CheckBoxUpdateTopics, &QCheckBox::clicked, this, guarded([this] { CheckBoxUpdateTopicsClick(); }));
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
}

TDialogImport::~TDialogImport()
{
    DataSourceImportCommand->setDataSet(nullptr);
    closeImportDatabase();
}

void TDialogImport::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The first thing to do here is to choose a file.
    BtnOpenDatabse->setFocus();
    centreOnScreen(*this);
}

void TDialogImport::done(int result)
{
    FormClose();
    QDialog::done(result);
}

void TDialogImport::BtnOpenDatabseClick()
{
    const QString current = EditDatabaseName->text();
    const FileDialogRequest request(QStringLiteral("NUV - Open Database"),
        QStringLiteral("Access database (*.mdb)|*.mdb|All Files (*.*)|*.*"), QStringLiteral("*.mdb"),
        current.isEmpty() ? (m_dataFolder.isEmpty() ? QStringLiteral(".//Data") : m_dataFolder)
                          : QFileInfo(current).path());
    const QString chosen = prompts().getOpenFileName(request);
    if (chosen.isEmpty())
        return;
    if (!QFileInfo::exists(chosen)) {
        prompts().showMessage(QStringLiteral("Unable to locate import database - please select a valid database"));
        return;
    }
    OpenImportDatabase(chosen);
}

void TDialogImport::OpenImportDatabase(const QString &path)
{
    closeImportDatabase();
    BtnInstall->setEnabled(false);
    std::optional<QString> file;
    try {
        if (m_files) {
            // A file in another format is read whole into a copy first.
            const WaitCursor wait;
            file = m_files->open(path);
        } else {
            file = path;
        }
        if (file) {
            ImportDatabase.F_Set_Database(*file);
            ImportDatabase.Open();
        }
        if (!file || !ImportDatabase.tableNames().contains(QStringLiteral("tblCommand"), Qt::CaseInsensitive)) {
            closeImportDatabase();
            prompts().showMessage(QStringLiteral("Invalid import database - please select a valid database"));
            return;
        }
        TableImportCommand->F_Set_TableName(QStringLiteral("tblCommand"));
        TableImportCommand->Open();
        ListImportTasks();
    } catch (...) {
        closeImportDatabase();
        throw;
    }
    // A copy made for reading stands for the file the user chose.
    EditDatabaseName->setText(*file == path ? ImportDatabase.Database() : path);
    BtnInstall->setEnabled(true);
}

void TDialogImport::ListImportTasks()
{
    MemoImportEvents->clear();
    for (TableImportCommand->First(); !TableImportCommand->Eof(); TableImportCommand->Next())
        addLogLine(QString::asprintf(
            "TASK: %s", TableImportCommand->FieldByName(QStringLiteral("Comments")).AsString().toUtf8().constData()));
}

void TDialogImport::BtnInstallClick()
{
    const int firstLine = MemoImportEvents->document()->blockCount();
    {
        const WaitCursor wait;
        m_run.setUpdateTopics(CheckBoxUpdateTopics->isChecked());
        m_run.setSupplementPath(ImportDatabase.Database());
        m_run.setSupplementName(EditDatabaseName->text());
        const QList<ImportTask> tasks = ImportRun::tasksOf(*TableImportCommand);
        // The window repaints and shows each log line as its step ends.
        runOffWindowThread([&] { m_run.runTasks(tasks); });
    }
    announceImportEnd(firstLine);
}

void TDialogImport::announceImportEnd(int firstLine)
{
    // The run ends without a message of its own; a screen reader is told how it ended, from the log.
    QStringList results;
    const QStringList lines = MemoImportEvents->toPlainText().split(QLatin1Char('\n'));
    for (qsizetype i = std::max(0, firstLine - 1); i < lines.size(); ++i) {
        if (lines.at(i).startsWith(QLatin1String("RESULT:")) || lines.at(i).startsWith(QLatin1String("ERR:")))
            results << lines.at(i);
    }
    const QString summary = QStringLiteral("Import finished. %1").arg(results.join(QLatin1Char(' ')));
    MemoImportEvents->setAccessibleDescription(summary);
    QAccessibleEvent changed(MemoImportEvents, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&changed);
    QAccessibleEvent alert(MemoImportEvents, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

void TDialogImport::CheckBoxUpdateTopicsClick()
{
    if (CheckBoxUpdateTopics->isChecked())
        prompts().showMessage(MessageIcon::Warning, QString::fromUtf16(kTopicsWarning));
}

void TDialogImport::FormClose()
{
    closeImportDatabase();
    EditDatabaseName->clear();
    MemoImportEvents->clear();
    BtnInstall->setEnabled(false);
}

void TDialogImport::UpdateTopicsTable()
{
    if (!prompts().askYesNo(MessageIcon::Warning,
            QStringLiteral("Warning: This may take a while to complete!\nDo you wish to continue ?")))
        return;
    // It can take minutes: the window repaints meanwhile.
    runOffWindowThread([this] { updateTopicsTable(m_collection.engineDatabase()); });
    prompts().showMessage(MessageIcon::Information, QStringLiteral("Topics Table has been updated successfully."));
}

void TDialogImport::closeImportDatabase()
{
    TableImportCommand->Close();
    ImportDatabase.Close();
    if (m_files)
        m_files->release();
}

void TDialogImport::addLogLine(const QString &line)
{
    MemoImportEvents->appendPlainText(line);
}
