#include "tdialogprint.h"

#include "platform/accessiblenames.h"
#include "platform/dialogplacement.h"
#include "platform/errordisplay.h"
#include "platform/prompts.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

TDialogPrint *DialogPrint = nullptr;

namespace {

QRadioButton *radioButton(const char *name, const QString &caption, QWidget *parent)
{
    auto *button = new QRadioButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

QPushButton *pushButton(const char *name, const QString &caption, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

// Printing to a file needs its name, and the print system may have no printer at all; then the set-up
// dialog is where a person chooses one, or a PDF file.
bool hasDestination(const QPrinter &printer)
{
    if (!printer.outputFileName().isEmpty())
        return true;
    return printer.outputFormat() == QPrinter::NativeFormat && !printer.printerName().isEmpty();
}

} // namespace

TDialogPrint::TDialogPrint(RecordOutput &output, SearchResults &results, QWidget *parent)
    : QDialog(parent,
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
            | Qt::WindowCloseButtonHint)
    , m_output(output)
    , m_results(results)
{
    setObjectName(QStringLiteral("DialogPrint"));
    setWindowTitle(QStringLiteral("NUV - Print"));

    auto *sourceFrame = new QFrame(this);
    sourceFrame->setFrameShape(QFrame::StyledPanel);
    sourceFrame->setFrameShadow(QFrame::Sunken);
    markAsGroup(sourceFrame, QStringLiteral("Records to print"));
    BtnPrintSelected = radioButton("BtnPrintSelected", QStringLiteral("Print Selected Search Records"), sourceFrame);
    BtnPrintAll = radioButton("BtnPrintAll", QStringLiteral("Print All Search Records"), sourceFrame);
    BtnPrintCopied = radioButton("BtnPrintCopied", QStringLiteral("Print Copied Records"), sourceFrame);
    BtnPrintSelected->setChecked(true);
    auto *sources = new QVBoxLayout(sourceFrame);
    sources->setContentsMargins(16, 12, 16, 12);
    sources->setSpacing(10);
    for (QRadioButton *button : {BtnPrintSelected, BtnPrintAll, BtnPrintCopied})
        sources->addWidget(button);

    BtnPrintPreview = pushButton("BtnPrintPreview", QStringLiteral("Preview..."), this);
    BtnPrintSetup = pushButton("BtnPrintSetup", QStringLiteral("Print Setup..."), this);
    OKBtn = pushButton("OKBtn", QStringLiteral("Print"), this);
    OKBtn->setDefault(true);
    CancelBtn = pushButton("CancelBtn", QStringLiteral("Close"), this);
    // One width for the four buttons, with room around the longest caption.
    int buttonWidth = 0;
    for (QPushButton *button : {BtnPrintPreview, BtnPrintSetup, OKBtn, CancelBtn})
        buttonWidth = std::max(buttonWidth, button->sizeHint().width() + 16);
    for (QPushButton *button : {BtnPrintPreview, BtnPrintSetup, OKBtn, CancelBtn})
        button->setMinimumWidth(buttonWidth);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    buttons->addWidget(BtnPrintPreview);
    buttons->addWidget(BtnPrintSetup);
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(12);
    layout->addWidget(sourceFrame);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    m_report.setQuickRepBeforePrint([this](TReport1 &report) { QuickRepBeforePrint(report); });

    connect(BtnPrintPreview, &QPushButton::clicked, this, guarded([this] { BtnPrintPreviewClick(); }));
    connect(BtnPrintSetup, &QPushButton::clicked, this, guarded([this] { BtnPrintSetupClick(); }));
    connect(OKBtn, &QPushButton::clicked, this, [this] {
        runGuarded([this] { OKBtnClick(); });
        accept();
    });
    connect(CancelBtn, &QPushButton::clicked, this, &TDialogPrint::reject);
}

TDialogPrint::~TDialogPrint() = default;

QPrinter &TDialogPrint::printer()
{
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_printer->setPageLayout(TReport1::pageLayout());
        // Printing to a PDF file offers this name.
        m_printer->setDocName(TReport1::title());
    }
    return *m_printer;
}

PrintSource TDialogPrint::source() const
{
    if (BtnPrintAll->isChecked())
        return PrintSource::All;
    if (BtnPrintCopied->isChecked())
        return PrintSource::Copied;
    return PrintSource::Selected;
}

void TDialogPrint::DialogPrintClick()
{
    prompts().showModal(this);
}

void TDialogPrint::MMFPrintSetupClick()
{
    BtnPrintSetupClick();
}

bool TDialogPrint::CheckPrintSource()
{
    const QString refusal = printSourceRefusal(source(), m_results, m_output);
    if (refusal.isEmpty())
        return true;
    prompts().showMessage(refusal);
    return false;
}

void TDialogPrint::BtnPrintPreviewClick()
{
    if (CheckPrintSource())
        m_report.Preview(printer());
}

void TDialogPrint::OKBtnClick()
{
    if (!CheckPrintSource())
        return;
    if (!hasDestination(printer()) && !prompts().printerSetup(printer()))
        return;
    m_report.Print(printer());
}

void TDialogPrint::BtnPrintSetupClick()
{
    prompts().printerSetup(printer());
}

void TDialogPrint::QuickRepBeforePrint(TReport1 &report)
{
    report.setMemo(renderPrintSource(source(), m_results, m_output, report.preparation()));
}

void TDialogPrint::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Each opening starts on the choice of records, not on the button used last: Tab then Space must not
    // close the dialog.
    for (QRadioButton *button : {BtnPrintSelected, BtnPrintAll, BtnPrintCopied}) {
        if (button->isChecked())
            button->setFocus();
    }
    centreOnScreen(*this);
}
