#include "tdialogfindpassage.h"

#include "passagesearch.h"

#include "platform/prompts.h"
#include "scripture/references.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TDialogFindPassage::TDialogFindPassage(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DialogFindPassage"));
    setWindowTitle(tr("NUV - Find Passage"));
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(tr("&Passage:"), this);
    m_editPassage = new QLineEdit(this);
    m_editPassage->setObjectName(QStringLiteral("EditPassage"));
    m_editPassage->setToolTip(tr("The passage to find the illustrations and sermons of"));
    m_editPassage->setMinimumWidth(m_editPassage->fontMetrics().averageCharWidth() * 48);
    label->setBuddy(m_editPassage);
    auto *examples
        = new QLabel(tr("For example: %1").arg(PassageSearch::quotedForms(Scripture::acceptedForms().mid(0, 8))), this);
    examples->setWordWrap(true);
    auto *buttons = new QDialogButtonBox(this);
    m_okBtn = buttons->addButton(QDialogButtonBox::Ok);
    m_okBtn->setObjectName(QStringLiteral("OKBtn"));
    m_cancelBtn = buttons->addButton(QDialogButtonBox::Cancel);
    m_cancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    connect(buttons, &QDialogButtonBox::accepted, this, &TDialogFindPassage::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TDialogFindPassage::reject);
    layout->addWidget(label);
    layout->addWidget(m_editPassage);
    layout->addWidget(examples);
    layout->addWidget(buttons);
}

QString TDialogFindPassage::passage() const
{
    return m_editPassage->text().trimmed();
}

void TDialogFindPassage::setPassage(const QString &passage)
{
    m_editPassage->setText(passage);
    m_editPassage->selectAll();
}

void TDialogFindPassage::accept()
{
    const Scripture::PassageReading reading = Scripture::readPassage(passage());
    if (!reading.isRead()) {
        prompts().showMessage(
            PassageSearch::notUnderstoodMessage(passage().isEmpty() ? QString() : reading.notUnderstood));
        m_editPassage->setFocus();
        return;
    }
    QDialog::accept();
}
