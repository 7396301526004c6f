#include "tformsplash.h"

#include "platform/prompts.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QWindow>

TFormSplash *FormSplash = nullptr;

namespace {
constexpr int kExposeWaitMs = 1000;
}

TFormSplash::TFormSplash(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FormSplash"));
    setFixedSize(304, 249);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);

    m_image = new QLabel(this);
    m_image->setObjectName(QStringLiteral("Image1"));
    const QPixmap picture(QStringLiteral(":/pictures/splash.jpg"));
    m_image->setPixmap(picture);
    m_image->setGeometry(2, 2, picture.isNull() ? 300 : picture.width(), picture.isNull() ? 245 : picture.height());

    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(0, 0), size());
        frame.moveCenter(screen->geometry().center());
        move(frame.topLeft());
    }
    setBeforePrompt([this] { hide(); });
    qApp->installEventFilter(this);
}

TFormSplash::~TFormSplash()
{
    setBeforePrompt({});
}

bool TFormSplash::eventFilter(QObject *watched, QEvent *event)
{
    // Progress dialogs and the like, which do not go through the prompts.
    if (event->type() == QEvent::Show && watched != this && qobject_cast<QDialog *>(watched))
        hide();
    return QWidget::eventFilter(watched, event);
}

void TFormSplash::showAndPaint()
{
    show();
    raise();
    // The picture can only be painted once the window system has mapped the window; wait for that, briefly.
    QElapsedTimer waited;
    waited.start();
    while (!(windowHandle() && windowHandle()->isExposed()) && waited.elapsed() < kExposeWaitMs)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
    repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
