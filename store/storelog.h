#pragma once

#include <QLoggingCategory>

// Debug lines of store/: each statement and its translation, datasets opened and closed, text index builds.
// Off unless QT_LOGGING_RULES turns them on: QT_LOGGING_RULES="nuv.store.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcStore)
