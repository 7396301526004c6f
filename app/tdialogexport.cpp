#include "tdialogexport.h"

TDialogExport *DialogExport = nullptr;

TDialogExport::TDialogExport(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DialogExport"));
    setWindowTitle(QStringLiteral("NUV - Export"));
}
