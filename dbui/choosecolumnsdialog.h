#pragma once

#include "daogridmodel.h"

#include <QDialog>

class QListWidget;
class QPushButton;

// The grid's column chooser: a check list of the columns' titles; at least one stays visible.
class ChooseColumnsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ChooseColumnsDialog(const QList<TColumn> &columns, QWidget *parent = nullptr);
    // The visible flag of each column, in column order, as the list shows it.
    QList<bool> visibleFlags() const;
    QListWidget *list() const { return m_list; }

private:
    void updateOk();

    QListWidget *m_list;
    QPushButton *m_ok;
};
