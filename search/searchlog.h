#pragma once

#include <QLoggingCategory>

// Debug lines of search/: the statement built from the search page and the results it opened.
// Off unless QT_LOGGING_RULES turns them on: QT_LOGGING_RULES="nuv.search.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcSearch)
