#pragma once

#include "browselist.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class TDaoTable;

// The browse list: the values a criterion's field can take, to pick one for the criterion's text box.
// Closing it in any way but Cancel writes the choice into the text box that opened it.
class TDialogBrowseList : public QDialog
{
    Q_OBJECT

public:
    explicit TDialogBrowseList(QWidget *parent = nullptr);

    // The scratch dataset the distinct values are read with, and the table type list that tells the
    // record kind (position 0 illustrations, any other sermons).
    void setQuery(TDaoTable *query) { m_query = query; }
    void setTableTypeList(const QComboBox *comboBoxTableType) { m_tableTypeList = comboBoxTableType; }

    // Prepares the dialog for the field at `position` of a row's Search By list and the row's text box.
    // The values are read off the window's thread; false when Esc stopped that, the list then empty.
    bool InitBrowseList(int position, QLineEdit *target);
    bool LoadDistinctValues(const QString &table, const QString &field);
    void LoadBookAbbreviations();
    void LoadBookNames();
    void LocateItem();

    QLineEdit *editItem() const { return m_editItem; }
    QListWidget *listBoxItems() const { return m_listBoxItems; }
    QPushButton *okBtn() const { return m_okBtn; }
    QPushButton *cancelBtn() const { return m_cancelBtn; }

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void FormShow();
    void EditItemChange();
    void ListBoxItemsClick();
    void ListBoxItemsDblClick();
    void CancelBtnClick();
    void FormClose();
    QStringList items() const;
    void selectRow(int row);

    QLineEdit *m_editItem = nullptr;
    QListWidget *m_listBoxItems = nullptr;
    QPushButton *m_okBtn = nullptr;
    QPushButton *m_cancelBtn = nullptr;
    QLineEdit *m_targetEdit = nullptr;
    TDaoTable *m_query = nullptr;
    const QComboBox *m_tableTypeList = nullptr;
    bool m_selecting = false;
};

extern TDialogBrowseList *DialogBrowseList;
