#pragma once

#include <QWidget>

// The report form that lays out the printed records; never shown itself.
class TReport1 : public QWidget
{
    Q_OBJECT

public:
    explicit TReport1(QWidget *parent = nullptr);
};

extern TReport1 *Report1;
