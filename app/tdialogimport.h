#pragma once

#include <QDialog>

// Applies a supplement database to the collection.
class TDialogImport : public QDialog
{
    Q_OBJECT

public:
    explicit TDialogImport(QWidget *parent = nullptr);
};

extern TDialogImport *DialogImport;
