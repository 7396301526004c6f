#include "applog.h"

// Debug off by default: the lines are for whoever looks into what the program does, not for its users.
Q_LOGGING_CATEGORY(lcApp, "nuv.app", QtInfoMsg)
