#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class LinkLabel;

// The about box: the logo, the version, the credits and the web and e-mail addresses.
class TDialogAbout : public QDialog
{
    Q_OBJECT

public:
    // version is the program's version text, "2.0.1".
    explicit TDialogAbout(const QString &version, QWidget *parent = nullptr);

    // 0x00BBGGRR, the form library's colour encoding.
    static constexpr int kBackgroundColor = 7551547;

    QLabel *ImageLogo = nullptr;
    QLabel *LabelAboutVersion = nullptr;
    LinkLabel *LabelQlm = nullptr;
    LinkLabel *LabelMorvane = nullptr;
    LinkLabel *LabelTsl = nullptr;
    QPushButton *ButtonOK = nullptr;

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent *event) override;
};

extern TDialogAbout *DialogAbout;
