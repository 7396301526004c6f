#pragma once

#include <QDialog>

// The list of values a search field can take; its caption names the field when it opens.
class TDialogBrowseList : public QDialog
{
    Q_OBJECT

public:
    explicit TDialogBrowseList(QWidget *parent = nullptr);
};

extern TDialogBrowseList *DialogBrowseList;
