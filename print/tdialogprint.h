#pragma once

#include "printsource.h"
#include "treport1.h"

#include <QDialog>

#include <memory>

class QPrinter;
class QPushButton;
class QRadioButton;
class RecordOutput;
class SearchResults;

// Chooses which records to print and previews or prints them on the printer the program keeps. The chosen
// source is its only state and lasts for the run.
class TDialogPrint : public QDialog
{
    Q_OBJECT

public:
    TDialogPrint(RecordOutput &output, SearchResults &results, QWidget *parent = nullptr);
    ~TDialogPrint() override;

    TReport1 &report() { return m_report; }
    // The one printer of the run, with what the printer set-up chose; made when first needed, because asking
    // the print system for its printers costs start-up time.
    QPrinter &printer();
    PrintSource source() const;

    // The main window's File menu items and print button.
    void DialogPrintClick();
    void MMFPrintSetupClick();

    bool CheckPrintSource();
    void BtnPrintPreviewClick();
    void OKBtnClick();
    void BtnPrintSetupClick();
    void QuickRepBeforePrint(TReport1 &report);

    QRadioButton *BtnPrintSelected;
    QRadioButton *BtnPrintAll;
    QRadioButton *BtnPrintCopied;
    QPushButton *BtnPrintPreview;
    QPushButton *BtnPrintSetup;
    QPushButton *OKBtn;
    QPushButton *CancelBtn;

protected:
    void showEvent(QShowEvent *event) override;

private:
    RecordOutput &m_output;
    SearchResults &m_results;
    TReport1 m_report;
    std::unique_ptr<QPrinter> m_printer;
};

extern TDialogPrint *DialogPrint;
