#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// Asks for a Scripture passage in the forms people write it. OK with a passage that cannot be read shows
// which part was not understood and the forms accepted, and keeps the dialog open with the text as typed.
class TDialogFindPassage : public QDialog
{
    Q_OBJECT

public:
    explicit TDialogFindPassage(QWidget *parent = nullptr);

    QString passage() const;
    // The text the dialog opens with: the passage found last.
    void setPassage(const QString &passage);

    QLineEdit *editPassage() const { return m_editPassage; }
    QPushButton *okBtn() const { return m_okBtn; }
    QPushButton *cancelBtn() const { return m_cancelBtn; }

    void accept() override;

private:
    QLineEdit *m_editPassage = nullptr;
    QPushButton *m_okBtn = nullptr;
    QPushButton *m_cancelBtn = nullptr;
};
