#pragma once

#include <QDialog>

// Finds text in the body of the current record.
class TDialogFind : public QDialog
{
    Q_OBJECT

public:
    explicit TDialogFind(QWidget *parent = nullptr);
};

extern TDialogFind *DialogFind;
