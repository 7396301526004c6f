#pragma once

#include <QDialog>

// Chooses which records to print and previews or prints them.
class TDialogPrint : public QDialog
{
    Q_OBJECT

public:
    explicit TDialogPrint(QWidget *parent = nullptr);
};

extern TDialogPrint *DialogPrint;
