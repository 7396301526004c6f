#include "tdialogfind.h"

TDialogFind *DialogFind = nullptr;

TDialogFind::TDialogFind(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DialogFind"));
    setWindowTitle(QStringLiteral("Find"));
}
