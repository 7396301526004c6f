#pragma once

#include "searchcriteria.h"

#include <QWidget>

#include <array>

class QComboBox;
class QCompleter;
class QGroupBox;
class QLineEdit;
class QPushButton;

// The contents of the search page TabSearch: the table type and four criterion rows. It reads and writes its own
// controls; running the search, refilling the lists and browsing are the main window's handlers, which
// it asks for through its signals.
class SearchPage : public QWidget
{
    Q_OBJECT

public:
    static constexpr int RowCount = 4;

    explicit SearchPage(QWidget *parent = nullptr);

    QComboBox *comboBoxTableType() const { return m_tableType; }
    QPushButton *btnSearch() const { return m_btnSearch; }
    // Rows count from 0 here; the controls carry the numbers 1 to 4.
    QComboBox *comboBoxSearchBy(int row) const { return m_searchBy.at(row); }
    QLineEdit *editSearch(int row) const { return m_edit.at(row); }
    QComboBox *comboBoxSearchType(int row) const { return m_searchType.at(row); }
    QPushButton *browseButton(int row) const { return m_browse.at(row); }
    // Connector n (0 to 2) joins row n + 1 to the rows before it.
    QComboBox *comboBoxAndOr(int n) const { return m_andOr.at(n); }

    // The position chosen in ComboBoxTableType: 0 illustrations, 1 sermons.
    RecordKind tableType() const;
    SearchCriteria criteria() const;

    // The position of the entry a list shows, or -1 when its text is typed and matches none.
    static int chosenPosition(const QComboBox *list);

    // Replaces the entries of the four Search By lists and selects `position` in each. Texts, search types
    // and connectors stay; so do the Browse buttons, which only a change by the user moves.
    void setSearchByItems(const QStringList &displayNames, int position);

    // The row's Browse button is enabled unless its field is a record body.
    void ComboBoxSearchByChange(int row);
    // Carriage return in a criterion text box runs the search; true when the key was taken.
    bool EditSearchTextKeyPress(QChar key);

Q_SIGNALS:
    // BtnSearch, or Enter in a text box: RunSearchClick.
    void runSearchRequested();
    // ComboBoxTableTypeChange.
    void tableTypeChanged(RecordKind tableType);
    // A click of a row's browse button (BtnSearch1Browse to BtnSearch4Browse), with the row counted from 0.
    void browseRequested(int row);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QGroupBox *buildRow(int row, QCompleter *completerStandIn);

    QComboBox *m_tableType = nullptr;
    QPushButton *m_btnSearch = nullptr;
    std::array<QComboBox *, RowCount> m_searchBy {};
    std::array<QLineEdit *, RowCount> m_edit {};
    std::array<QComboBox *, RowCount> m_searchType {};
    std::array<QPushButton *, RowCount> m_browse {};
    std::array<QComboBox *, RowCount - 1> m_andOr {};
};
