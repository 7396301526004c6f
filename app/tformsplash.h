#pragma once

#include <QWidget>

class QLabel;

// The start-up picture: frameless, always on top, centred, black around a 300 by 245 image.
class TFormSplash : public QWidget
{
    Q_OBJECT

public:
    explicit TFormSplash(QWidget *parent = nullptr);

    // Shows the window and paints it now, before the caller blocks the event loop.
    void showAndPaint();

private:
    QLabel *m_image = nullptr;
};

extern TFormSplash *FormSplash;
