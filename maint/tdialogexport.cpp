#include "tdialogexport.h"

#include "exportdatabase.h"

#include "platform/errordisplay.h"
#include "platform/fileservices.h"
#include "platform/waitcursor.h"
#include "records/recordoutput.h"
#include "rtf/rtfwriter.h"
#include "search/searchresults.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

TDialogExport *DialogExport = nullptr;

namespace {

constexpr char kMsgNoSelected[] = "Unable to export data - no selected records";
constexpr char kMsgNoRecords[] = "Unable to export data - no records";
constexpr char kMsgNoCopied[] = "Unable to export data - no records copied to Clipboard";
constexpr char kMsgCopiedToMdb[] = "Unable to export copieds records to a MDB";
constexpr char kMsgNoTemplate[] = "Unable to find file '%s'";
constexpr char kMsgOverwrite[] = "Destination file exists - overwrite ?";
constexpr char kMsgCannotCreate[] = "Unable to create file '%s'";

// The position of the database type in DialogExportTypes' filter.
constexpr int kDatabaseType = 1;

QString text(const char *latin1)
{
    return QString::fromLatin1(latin1);
}

QString withPath(const char *format, const QString &path)
{
    return QString::asprintf(format, path.toUtf8().constData());
}

// OKBtn and CancelBtn stay disabled while an export runs, whichever way it ends.
class ButtonsDisabled
{
public:
    ButtonsDisabled(QWidget *a, QWidget *b)
        : m_a(a)
        , m_b(b)
    {
        m_a->setEnabled(false);
        m_b->setEnabled(false);
    }
    ~ButtonsDisabled()
    {
        m_a->setEnabled(true);
        m_b->setEnabled(true);
    }
    ButtonsDisabled(const ButtonsDisabled &) = delete;
    ButtonsDisabled &operator=(const ButtonsDisabled &) = delete;

private:
    QWidget *m_a;
    QWidget *m_b;
};

} // namespace

TDialogExport::TDialogExport(
    RecordOutput &records, SearchResults &results, const QString &templateFolder, QWidget *parent)
    // A dialog border: a title and a close button, neither resized nor minimised.
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , DialogExportTypes(QStringLiteral("NUV - Export Types"),
          QStringLiteral("Rich Text (*.rtf)|*.rtf|Database (*.mdb)|*.mdb"), QStringLiteral("*.txt"))
    , m_records(records)
    , m_results(results)
    , m_templateFolder(templateFolder)
{
    setObjectName(QStringLiteral("DialogExport"));
    setWindowTitle(QStringLiteral("NUV - Export"));

    ExportDatabase.F_Set_DaoVersion(QStringLiteral("3.5"));
    ExportDatabase.setMdbVersionAutoDetect(false);
    ExportTable.setObjectName(QStringLiteral("ExportTable"));
    ExportTable.setDatabase(&ExportDatabase);

    auto radio = [this](const char *name, const char *caption) {
        auto *button = new QRadioButton(QString::fromLatin1(caption), this);
        button->setObjectName(QString::fromLatin1(name));
        return button;
    };
    BtnExportSelected = radio("BtnExportSelected", "Export Selected Search Records");
    BtnExportAll = radio("BtnExportAll", "Export All Search Records");
    BtnExportCopied = radio("BtnExportCopied", "Export Copied Records");
    BtnExportSelected->setChecked(true);

    OKBtn = new QPushButton(QStringLiteral("Export..."), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Close"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    // The dialog closes after an export in every case, also when it ended with an error.
    connect(OKBtn, &QPushButton::clicked, this, [this] {
        runGuarded([this] { OKBtnClick(); });
        accept();
    });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    auto *choices = new QVBoxLayout;
    choices->setSpacing(8);
    for (QRadioButton *button : {BtnExportSelected, BtnExportAll, BtnExportCopied})
        choices->addWidget(button);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->setSpacing(16);
    layout->addLayout(choices);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TDialogExport::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void TDialogExport::ToolBtnExportClick()
{
    prompts().showModal(this);
}

QString TDialogExport::nothingToExport() const
{
    const RecordKind kind = m_results.shownResultKind();
    if (BtnExportSelected->isChecked())
        return m_results.selectedRows(kind).isEmpty() ? text(kMsgNoSelected) : QString();
    if (BtnExportAll->isChecked()) {
        const TDaoTable *dataset = m_results.resultDataset(kind);
        return !dataset || dataset->IsEmpty() ? text(kMsgNoRecords) : QString();
    }
    return m_records.clipboardCount() > 0 ? QString() : text(kMsgNoCopied);
}

void TDialogExport::OKBtnClick()
{
    const QString refusal = nothingToExport();
    if (!refusal.isEmpty()) {
        prompts().showMessage(refusal);
        return;
    }
    ButtonsDisabled busy(OKBtn, CancelBtn);
    int fileType = 0;
    m_fileName = prompts().getSaveFileName(DialogExportTypes, &fileType);
    if (m_fileName.isEmpty())
        return;
    // The format follows the type chosen in the dialog, whatever the typed name ends with.
    if (fileType == kDatabaseType)
        ExportToMdb();
    else
        ExportToRtf();
}

void TDialogExport::ExportToRtf()
{
    WaitCursor wait;
    const RecordKind kind = m_results.shownResultKind();
    const QTextDocument *content = &m_records.richEditClipboard();
    if (!BtnExportCopied->isChecked()) {
        if (BtnExportSelected->isChecked())
            m_records.RenderSelected(kind);
        else
            m_records.RenderAll(kind);
        content = m_records.renderBuffer();
    }
    writeFileAtomically(m_fileName, writeRtf(content));
}

void TDialogExport::ExportToMdb()
{
    if (BtnExportCopied->isChecked()) {
        prompts().showMessage(text(kMsgCopiedToMdb));
        return;
    }
    const RecordKind kind = m_results.shownResultKind();
    const ExportTemplate source = exportTemplate(kind, m_templateFolder);
    if (!QFileInfo::exists(source.path)) {
        prompts().showMessage(withPath(kMsgNoTemplate, source.path));
        return;
    }
    // The old file is replaced only by a complete export, never deleted before it.
    if (QFileInfo::exists(m_fileName) && !prompts().askYesNo(MessageIcon::Information, text(kMsgOverwrite)))
        return;
    const QList<TBookmark> selected = m_results.selectedRows(kind);
    bool written = false;
    {
        WaitCursor wait;
        written = writeDatabaseExport(ExportDatabase, ExportTable, source, m_fileName, *m_results.resultDataset(kind),
            BtnExportSelected->isChecked() ? &selected : nullptr);
    }
    if (!written)
        prompts().showMessage(withPath(kMsgCannotCreate, m_fileName));
}
