#pragma once

#include <QLoggingCategory>

// Debug lines of app/: the start-up steps and the settings file read and written.
// Off unless QT_LOGGING_RULES turns them on: QT_LOGGING_RULES="nuv.app.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcApp)
