#include "tdialogbrowselist.h"

#include "searchread.h"

#include "platform/dialogplacement.h"
#include "platform/waitcursor.h"
#include "store/tdaotable.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TDialogBrowseList *DialogBrowseList = nullptr;

TDialogBrowseList::TDialogBrowseList(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DialogBrowseList"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFixedSize(313, 259);

    m_editItem = new QLineEdit(this);
    m_editItem->setObjectName(QStringLiteral("EditItem"));
    m_listBoxItems = new QListWidget(this);
    m_listBoxItems->setObjectName(QStringLiteral("ListBoxItems"));
    m_editItem->setAccessibleName(QStringLiteral("Value"));
    m_listBoxItems->setAccessibleName(QStringLiteral("Values to choose from"));
    m_listBoxItems->setSortingEnabled(false);
    m_listBoxItems->setSelectionMode(QAbstractItemView::SingleSelection);
    m_listBoxItems->setUniformItemSizes(true);
    m_okBtn = new QPushButton(QStringLiteral("OK"), this);
    m_okBtn->setObjectName(QStringLiteral("OKBtn"));
    m_okBtn->setDefault(true);
    m_cancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancelBtn->setObjectName(QStringLiteral("CancelBtn"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_editItem);
    layout->addWidget(m_listBoxItems, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_okBtn);
    buttons->addWidget(m_cancelBtn);
    layout->addLayout(buttons);
    setTabOrder(m_editItem, m_listBoxItems);
    setTabOrder(m_listBoxItems, m_okBtn);
    setTabOrder(m_okBtn, m_cancelBtn);

    // textEdited is the user typing: text set by the program or by a click in the list does not locate.
    connect(m_editItem, &QLineEdit::textEdited, this, &TDialogBrowseList::EditItemChange);
    connect(m_listBoxItems, &QListWidget::currentRowChanged, this, [this] {
        if (!m_selecting)
            ListBoxItemsClick();
    });
    connect(m_listBoxItems, &QListWidget::itemClicked, this, &TDialogBrowseList::ListBoxItemsClick);
    connect(m_listBoxItems, &QListWidget::itemDoubleClicked, this, &TDialogBrowseList::ListBoxItemsDblClick);
    connect(m_okBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancelBtn, &QPushButton::clicked, this, &TDialogBrowseList::CancelBtnClick);
}

bool TDialogBrowseList::InitBrowseList(int position, QLineEdit *target)
{
    m_targetEdit = target;
    m_editItem->setText(target->text());
    m_listBoxItems->clear();

    const RecordKind kind
        = m_tableTypeList && m_tableTypeList->currentIndex() == 0 ? RecordKind::Illustrations : RecordKind::Sermons;
    setWindowTitle(BrowseList::caption(kind, position));

    const BrowseSource source = BrowseList::sourceOf(kind, position);
    switch (source.kind) {
    case BrowseSource::DistinctValues:
        if (!LoadDistinctValues(source.table, source.field))
            return false;
        break;
    case BrowseSource::BookAbbreviations:
        LoadBookAbbreviations();
        break;
    case BrowseSource::BookNames:
        LoadBookNames();
        break;
    case BrowseSource::Nothing:
        break;
    }
    LocateItem();
    return true;
}

bool TDialogBrowseList::LoadDistinctValues(const QString &table, const QString &field)
{
    TDaoTable &query = *m_query;
    query.Close();
    query.SQL().Clear();
    for (const QString &line : BrowseList::distinctValuesStatement(table, field))
        query.SQL().Add(line);
    // The values of a large collection take a while to gather; the window goes on meanwhile, and Esc stops.
    const WaitCursor wait;
    if (!openSearchResult(query))
        return false;
    query.First();
    QStringList values;
    while (!query.Eof()) {
        values.append(query.Fields(0).AsString());
        query.Next();
    }
    m_listBoxItems->addItems(values);
    return true;
}

void TDialogBrowseList::LoadBookAbbreviations()
{
    m_listBoxItems->addItems(BrowseList::bookAbbreviations());
}

void TDialogBrowseList::LoadBookNames()
{
    m_listBoxItems->addItems(BrowseList::bookNames());
}

QStringList TDialogBrowseList::items() const
{
    QStringList list;
    list.reserve(m_listBoxItems->count());
    for (int i = 0; i < m_listBoxItems->count(); ++i)
        list.append(m_listBoxItems->item(i)->text());
    return list;
}

void TDialogBrowseList::selectRow(int row)
{
    m_selecting = true;
    m_listBoxItems->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    m_listBoxItems->scrollToItem(m_listBoxItems->item(row), QAbstractItemView::PositionAtTop);
    m_selecting = false;
}

void TDialogBrowseList::LocateItem()
{
    if (const auto row = BrowseList::locateItem(items(), m_editItem->text()))
        selectRow(*row);
}

void TDialogBrowseList::EditItemChange()
{
    LocateItem();
}

void TDialogBrowseList::ListBoxItemsClick()
{
    if (QListWidgetItem *item = m_listBoxItems->currentItem(); item && item->isSelected())
        m_editItem->setText(item->text());
}

void TDialogBrowseList::ListBoxItemsDblClick()
{
    ListBoxItemsClick();
    done(QDialog::Accepted);
}

void TDialogBrowseList::CancelBtnClick()
{
    m_editItem->clear();
    reject();
}

void TDialogBrowseList::FormClose()
{
    if (!m_targetEdit)
        return;
    std::optional<QString> selected;
    if (QListWidgetItem *item = m_listBoxItems->currentItem(); item && item->isSelected())
        selected = item->text();
    if (const auto value = BrowseList::closeResult(m_editItem->text(), selected))
        m_targetEdit->setText(*value);
}

void TDialogBrowseList::done(int result)
{
    FormClose();
    QDialog::done(result);
}

void TDialogBrowseList::FormShow()
{
    m_editItem->setFocus();
}

void TDialogBrowseList::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    centreOnScreen(*this);
    FormShow();
}

void TDialogBrowseList::keyPressEvent(QKeyEvent *event)
{
    // Escape is the Cancel button's key; the window's close box, also a reject, keeps the choice.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        CancelBtnClick();
        return;
    }
    QDialog::keyPressEvent(event);
}
