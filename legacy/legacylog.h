#pragma once

#include <QLoggingCategory>

// Debug lines of legacy/: the steps of converting a collection and of reading a supplement.
// Off unless QT_LOGGING_RULES turns them on: QT_LOGGING_RULES="nuv.legacy.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcLegacy)
