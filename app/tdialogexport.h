#pragma once

#include <QDialog>

// Writes records to a rich-text file or a new database file.
class TDialogExport : public QDialog
{
    Q_OBJECT

public:
    explicit TDialogExport(QWidget *parent = nullptr);
};

extern TDialogExport *DialogExport;
