#include "nuvapplication.h"

#include "errordisplay.h"

NuvApplication::NuvApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{ }

bool NuvApplication::notify(QObject *receiver, QEvent *event)
{
    bool handled = false;
    runGuarded([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}
