#pragma once

#include "exportpass.h"

#include "platform/prompts.h"
#include "store/tdaodatabase.h"
#include "store/tdaotable.h"

#include <QDialog>

class QPushButton;
class QRadioButton;
class RecordOutput;
class SearchResults;

// Writes records of the result page shown, or the record clipboard, to a rich-text file or to a copy of
// the export template of the record kind. The radio button chosen stays for the life of the dialog.
class TDialogExport : public QDialog
{
    Q_OBJECT

public:
    // templateFolder holds dummy-export-I.mdb and dummy-export-S.mdb: the executable's folder.
    TDialogExport(
        RecordOutput &records, SearchResults &results, const QString &templateFolder, QWidget *parent = nullptr);

    // The dialog, modally; ToolBtnExport's handler.
    void ToolBtnExportClick();
    // Checks the source, asks for the file and writes it.
    void OKBtnClick();
    void ExportToRtf();
    void ExportToMdb();

    QRadioButton *BtnExportSelected = nullptr;
    QRadioButton *BtnExportAll = nullptr;
    QRadioButton *BtnExportCopied = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
    FileDialogRequest DialogExportTypes;
    TDaoDatabase ExportDatabase;
    TDaoTable ExportTable;

protected:
    // Centred on the screen.
    void showEvent(QShowEvent *event) override;

private:
    ExportSource source() const;
    ExportChoice choice() const;

    SearchResults &m_results;
    ExportPass m_pass;
    QString m_fileName;
};

extern TDialogExport *DialogExport;
