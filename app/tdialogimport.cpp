#include "tdialogimport.h"

TDialogImport *DialogImport = nullptr;

TDialogImport::TDialogImport(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DialogImport"));
    setWindowTitle(QStringLiteral("NUV - Import Database"));
}
