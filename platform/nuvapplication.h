#pragma once

#include <QApplication>

// The application object: every error that escapes an event handler ends here and is shown by the
// central error display, after which the event loop goes on.
class NuvApplication : public QApplication
{
    Q_OBJECT

public:
    NuvApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};
