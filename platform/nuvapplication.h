#pragma once

#include <QApplication>

// The application object: an error that escapes an event handler ends here and is shown by the central
// error display, after which the event loop goes on. This is the last line: it has unwound through
// Qt's frames on the way, so handlers connected to signals are wrapped with guarded() and event
// overrides run their body through runGuarded().
class NuvApplication : public QApplication
{
    Q_OBJECT

public:
    NuvApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};
