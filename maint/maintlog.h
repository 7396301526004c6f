#pragma once

#include <QLoggingCategory>

// Debug lines of maint/: the import tasks, backup, compaction, emptying and export.
// Off unless QT_LOGGING_RULES turns them on: QT_LOGGING_RULES="nuv.maint.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcMaint)
