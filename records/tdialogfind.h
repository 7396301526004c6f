#pragma once

#include <QDialog>

#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;

// Finds text in the body of the record shown. The find text is the only state; it stays for the run.
class TDialogFind : public QDialog
{
    Q_OBJECT

public:
    explicit TDialogFind(QWidget *parent = nullptr);

    // The body editor of the current record kind, asked at every find step.
    void setTargetEditor(std::function<QTextEdit *()> target) { m_target = std::move(target); }
    // Enabled from the first successful find on.
    void setFindNextAction(QAction *action) { m_findNext = action; }

    QString findText() const;
    void setFindText(const QString &text);

    // The find step: the next match after the selection of the target, wrapping to its start.
    void BtnFindClick();
    // Empties the find text and runs the find step with it, which stops the find on record changes.
    void BtnCancelClick();

    QLabel *Label1;
    QLineEdit *EditFindText;
    QPushButton *BtnFind;
    QPushButton *BtnCancel;

public Q_SLOTS:
    // Escape and the Cancel button both come here, as the dialog's cancel button does.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::function<QTextEdit *()> m_target;
    QAction *m_findNext = nullptr;
};

extern TDialogFind *DialogFind;
