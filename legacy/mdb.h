#pragma once

// libmdb's header wraps the glib and iconv headers in extern "C", which C++ templates in them refuse:
// include them first so that their guards skip them there.
#include <glib.h>
#include <iconv.h>
#include <locale.h>

#include <mdbtools.h>
