#include "tdialogexport.h"

#include "platform/accessiblenames.h"
#include "platform/dialogplacement.h"
#include "platform/errordisplay.h"
#include "search/searchresults.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

TDialogExport *DialogExport = nullptr;

namespace {

constexpr char kMsgOverwrite[] = "Destination file exists - overwrite ?";

// The position of the database type in DialogExportTypes' filter.
constexpr int kDatabaseType = 1;

void showIfAny(const QString &message)
{
    if (!message.isEmpty())
        prompts().showMessage(message);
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
    : QDialog(parent,
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
            | Qt::WindowCloseButtonHint)
    , DialogExportTypes(QStringLiteral("NUV - Export Types"),
          QStringLiteral("Rich Text (*.rtf)|*.rtf|Database (*.mdb)|*.mdb"), QStringLiteral("*.txt"))
    , m_results(results)
    , m_pass(records, results, ExportDatabase, ExportTable, templateFolder)
{
    setObjectName(QStringLiteral("DialogExport"));
    setWindowTitle(QStringLiteral("NUV - Export"));

    ExportDatabase.F_Set_DaoVersion(QStringLiteral("3.5"));
    ExportDatabase.setMdbVersionAutoDetect(false);
    ExportTable.setObjectName(QStringLiteral("ExportTable"));
    ExportTable.setDatabase(&ExportDatabase);

    auto *sources = new QWidget(this);
    markAsGroup(sources, QStringLiteral("Records to export"));
    auto radio = [sources](const char *name, const char *caption) {
        auto *button = new QRadioButton(QString::fromLatin1(caption), sources);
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

    auto *choices = new QVBoxLayout(sources);
    choices->setContentsMargins(0, 0, 0, 0);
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
    layout->addWidget(sources);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TDialogExport::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Each opening starts on the choice of records, not on the button used last.
    for (QRadioButton *button : {BtnExportSelected, BtnExportAll, BtnExportCopied}) {
        if (button->isChecked())
            button->setFocus();
    }
    // The screen the program's window is on, where the user is looking.
    const QWidget *owner = parentWidget() ? parentWidget() : this;
    centreOnScreen(*this, owner->screen());
}

void TDialogExport::ToolBtnExportClick()
{
    prompts().showModal(this);
}

ExportSource TDialogExport::source() const
{
    if (BtnExportSelected->isChecked())
        return ExportSource::Selected;
    return BtnExportAll->isChecked() ? ExportSource::All : ExportSource::Copied;
}

ExportChoice TDialogExport::choice() const
{
    return {source(), m_results.shownResultKind(), m_fileName};
}

void TDialogExport::OKBtnClick()
{
    const QString refusal = m_pass.nothingToExport(source(), m_results.shownResultKind());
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
    showIfAny(m_pass.writeRichText(choice()));
}

void TDialogExport::ExportToMdb()
{
    showIfAny(m_pass.writeDatabase(
        choice(), [] { return prompts().askYesNo(MessageIcon::Information, QString::fromLatin1(kMsgOverwrite)); }));
}
