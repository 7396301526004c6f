#include "tdialogabout.h"

TDialogAbout *DialogAbout = nullptr;

TDialogAbout::TDialogAbout(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DialogAbout"));
    setWindowTitle(QStringLiteral("NUV - About"));
}
