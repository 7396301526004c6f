#pragma once

#include <QDialog>

// The about box.
class TDialogAbout : public QDialog
{
    Q_OBJECT

public:
    explicit TDialogAbout(QWidget *parent = nullptr);
};

extern TDialogAbout *DialogAbout;
