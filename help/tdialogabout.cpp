#include "tdialogabout.h"

#include "linklabel.h"
#include "platform/dialogplacement.h"
#include "weblinks.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TDialogAbout *DialogAbout = nullptr;

namespace {

QColor colorFromBgr(int value)
{
    return QColor(value & 0xff, (value >> 8) & 0xff, (value >> 16) & 0xff);
}

QLabel *namedLabel(const char *name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

} // namespace

TDialogAbout::TDialogAbout(const QString &version, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("DialogAbout"));
    setWindowTitle(QStringLiteral("NUV - About"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, colorFromBgr(kBackgroundColor));
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);

    ImageLogo = namedLabel("ImageLogo", {}, this);
    ImageLogo->setAlignment(Qt::AlignCenter);
    ImageLogo->setAccessibleName(QStringLiteral("NUV - Vessa Sermon Illustrations"));

    // The labels are made in the order they stand in, which is the order a screen reader reads them in.
    auto *details = new QGridLayout;
    details->setContentsMargins(24, 8, 24, 0);
    details->setHorizontalSpacing(12);
    details->setVerticalSpacing(4);
    details->setColumnStretch(1, 1);
    int row = 0;
    details->addWidget(namedLabel("LabelVersion", QStringLiteral("Version:"), this), row, 0);
    LabelAboutVersion = namedLabel("LabelAboutVersion", QString::asprintf("%s", qPrintable(version)), this);
    QFont bold = LabelAboutVersion->font();
    bold.setBold(true);
    LabelAboutVersion->setFont(bold);
    details->addWidget(LabelAboutVersion, row++, 1);
    details->setRowMinimumHeight(row++, 6);
    details->addWidget(
        namedLabel("LabelDesign", QStringLiteral("Software design by Tavisham Software Ltd"), this), row++, 0, 1, 2);
    details->addWidget(
        namedLabel("LabelCompiler", QStringLiteral("Vessa collection compiled by Morvan Sermon Material"), this), row++,
        0, 1, 2);
    details->setRowMinimumHeight(row++, 6);
    details->addWidget(namedLabel("LabelWeb", QStringLiteral("Web:"), this), row, 0, Qt::AlignTop);

    auto link = [this](const char *name, WebLink shown, WebLink opened) {
        auto *label = new LinkLabel(webLinkAddress(shown), this);
        label->setObjectName(QString::fromLatin1(name));
        QPalette linkPalette = label->palette();
        linkPalette.setColor(QPalette::WindowText, QColor(255, 230, 160));
        label->setPalette(linkPalette);
        label->setToolTip(webLinkAddress(opened));
        label->setAccessibleDescription(
            QStringLiteral("Web link: opens %1 in the web browser").arg(webLinkAddress(opened)));
        connect(label, &LinkLabel::clicked, this, [opened] { openWebLink(opened); });
        return label;
    };
    LabelQlm = link("LabelQlm", WebLink::PublisherHome, WebLink::ProductPage);
    details->addWidget(LabelQlm, row++, 1);
    LabelMorvane = link("LabelMorvane", WebLink::CompilerHome, WebLink::CompilerHome);
    details->addWidget(LabelMorvane, row++, 1);
    LabelTsl = link("LabelTsl", WebLink::DeveloperHome, WebLink::ProductPage);
    details->addWidget(LabelTsl, row++, 1);
    details->addWidget(namedLabel("LabelEmail", QStringLiteral("Email:"), this), row, 0);
    QLabel *email = namedLabel("LabelEmailAddress", compilerEmailAddress(), this);
    // Tab reaches the address, so that it can be selected and copied without a mouse.
    email->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    email->setFocusPolicy(Qt::StrongFocus);
    details->addWidget(email, row++, 1);

    ButtonOK = new QPushButton(QStringLiteral("OK"), this);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    ButtonOK->setDefault(true);
    ButtonOK->setMinimumWidth(75);
    connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ButtonOK);
    buttons->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 12);
    layout->setSpacing(8);
    layout->addWidget(ImageLogo);
    layout->addLayout(details);
    layout->addSpacing(4);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// The logo is read when the box is first shown: the box is made at start-up, and is seldom opened.
void TDialogAbout::setVisible(bool visible)
{
    if (visible && ImageLogo->pixmap().isNull())
        ImageLogo->setPixmap(QPixmap(QStringLiteral(":/pictures/about.jpg")));
    QDialog::setVisible(visible);
}

void TDialogAbout::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    ButtonOK->setFocus();
    centreOnScreen(*this);
}
