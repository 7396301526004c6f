#include "choosecolumnsdialog.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

ChooseColumnsDialog::ChooseColumnsDialog(const QList<TColumn> &columns, QWidget *parent)
    : QDialog(parent)
    , m_list(new QListWidget(this))
{
    setWindowTitle(QStringLiteral("Choose Visible Columns"));
    m_list->setObjectName(QStringLiteral("ListColumns"));
    m_list->setAccessibleName(QStringLiteral("Columns to show"));
    for (const TColumn &column : columns) {
        auto *item = new QListWidgetItem(column.caption(), m_list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(column.Visible ? Qt::Checked : Qt::Unchecked);
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_list, &QListWidget::itemChanged, this, &ChooseColumnsDialog::updateOk);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addWidget(buttons);
    updateOk();
}

QList<bool> ChooseColumnsDialog::visibleFlags() const
{
    QList<bool> flags;
    for (int i = 0; i < m_list->count(); ++i)
        flags.append(m_list->item(i)->checkState() == Qt::Checked);
    return flags;
}

void ChooseColumnsDialog::updateOk()
{
    m_ok->setEnabled(visibleFlags().contains(true));
}
