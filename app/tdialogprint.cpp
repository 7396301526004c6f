#include "tdialogprint.h"

TDialogPrint *DialogPrint = nullptr;

TDialogPrint::TDialogPrint(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DialogPrint"));
    setWindowTitle(QStringLiteral("NUV - Print"));
}
