#include "tdialogfind.h"

#include "findtext.h"
#include "platform/dialogplacement.h"
#include "platform/errordisplay.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

TDialogFind *DialogFind = nullptr;

TDialogFind::TDialogFind(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("DialogFind"));
    setWindowTitle(QStringLiteral("Find"));
    setFixedSize(384, 72);

    Label1 = new QLabel(QStringLiteral("Find what:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(8, 12, 64, 16);
    EditFindText = new QLineEdit(this);
    EditFindText->setObjectName(QStringLiteral("EditFindText"));
    EditFindText->setGeometry(76, 8, 300, 22);
    EditFindText->setAccessibleName(QStringLiteral("Find what"));
    Label1->setBuddy(EditFindText);

    BtnFind = new QPushButton(QStringLiteral("Find Text"), this);
    BtnFind->setObjectName(QStringLiteral("BtnFind"));
    BtnFind->setGeometry(220, 40, 75, 25);
    BtnFind->setDefault(true);
    BtnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    BtnCancel->setGeometry(301, 40, 75, 25);

    connect(BtnFind, &QPushButton::clicked, this, guarded([this] {
        BtnFindClick();
        accept();
    }));
    connect(BtnCancel, &QPushButton::clicked, this, &TDialogFind::reject);
}

QString TDialogFind::findText() const
{
    return EditFindText->text();
}

void TDialogFind::setFindText(const QString &text)
{
    EditFindText->setText(text);
}

void TDialogFind::BtnFindClick()
{
    QTextEdit *target = m_target ? m_target() : nullptr;
    if (!target)
        return;
    if (findTextInEditor(target, EditFindText->text()) && m_findNext)
        m_findNext->setEnabled(true);
}

void TDialogFind::BtnCancelClick()
{
    EditFindText->clear();
    BtnFindClick();
}

void TDialogFind::reject()
{
    runGuarded([this] { BtnCancelClick(); });
    QDialog::reject();
}

void TDialogFind::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    centreOnScreen(*this);
    EditFindText->setFocus();
}
