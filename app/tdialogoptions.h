#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TFormMain;

// The options of the main window's layout, the fonts, the database in use and the manual start ID.
// Most options live in the main window and are read at every show and written back on OK; the
// show-simple-info flag, the show-splash flag and the manual start ID are held here.
class TDialogOptions : public QDialog
{
    Q_OBJECT

public:
    explicit TDialogOptions(TFormMain *mainWindow);

    void FormShow();
    void OKBtnClick();
    void BtnOpenDatabseClick();
    // Opens a chosen file or typed server address; on failure `previous` is opened again.
    void openChosenDatabase(const QString &chosen, const QString &previous);
    void BtnGridFontClick();
    void BtnMemoFontClick();
    void BtnUpdateClick();

    // The held values.
    bool showSimpleInfo() const;
    void setShowSimpleInfo(bool on);
    bool showSplash() const;
    void setShowSplash(bool on);
    int manualStartId() const;
    void setManualStartId(int id);

    QCheckBox *CheckBoxShowSimpleInfo = nullptr;
    QLabel *Label2 = nullptr;
    QComboBox *ComboBoxResultsGridAlign = nullptr;
    QCheckBox *CheckBoxShowEditToolBarCaptions = nullptr;
    QLabel *Label3 = nullptr;
    QComboBox *ComboBoxEditToolBarAlign = nullptr;
    QCheckBox *CheckBoxShowSearchTree = nullptr;
    QCheckBox *CheckBoxShowTreeToolBarCaptions = nullptr;
    QLabel *Label1 = nullptr;
    QComboBox *ComboBoxTreeToolBarAlign = nullptr;
    QCheckBox *CheckBoxShowSearchTabs = nullptr;
    QCheckBox *CheckBoxShowSplash = nullptr;
    QGroupBox *GroupBoxDatabase = nullptr;
    QLineEdit *EditDatabaseName = nullptr;
    QLabel *LabelDatabaseNote = nullptr;
    QPushButton *BtnOpenDatabse = nullptr;
    QGroupBox *GroupBoxGridFont = nullptr;
    QLabel *LabelGridFont = nullptr;
    QPushButton *BtnGridFont = nullptr;
    QGroupBox *GroupBoxMemoFont = nullptr;
    QLabel *LabelMemoFont = nullptr;
    QPushButton *BtnMemoFont = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    QSpinBox *EditManualStartID = nullptr;
    QPushButton *BtnUpdate = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void describeFonts();
    TFormMain *m_main;
    // The database shown when the dialog opened or last opened from it.
    QString m_openDatabase;
    bool m_sized = false;
};

// Position in the alignment lists ("Top", "Bottom", "Left", "Right") of an alignment code, -1 for none.
int alignmentListPosition(int alignment);
// The alignment code of a list position, -1 for no selection.
int alignmentOfListPosition(int position);

extern TDialogOptions *DialogOptions;
