#include "storelog.h"

// Debug off by default: the lines are for whoever looks into what the program does, not for its users.
Q_LOGGING_CATEGORY(lcStore, "nuv.store", QtInfoMsg)
