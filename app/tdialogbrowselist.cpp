#include "tdialogbrowselist.h"

TDialogBrowseList *DialogBrowseList = nullptr;

TDialogBrowseList::TDialogBrowseList(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DialogBrowseList"));
}
