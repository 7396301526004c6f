#pragma once

#include <QWidget>

class QLabel;

// The start-up picture: frameless, always on top, centred, black around a 300 by 245 image. It hides for good
// before any message, question or dialog of the start-up, which it would otherwise cover.
class TFormSplash : public QWidget
{
    Q_OBJECT

public:
    explicit TFormSplash(QWidget *parent = nullptr);
    ~TFormSplash() override;

    // Shows the window and paints it now, before the caller blocks the event loop.
    void showAndPaint();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *m_image = nullptr;
};

extern TFormSplash *FormSplash;
