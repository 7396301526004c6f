#pragma once

#include <QString>

// The generated collection of `illustrations` illustrations on the test server (NUV_TEST_PGHOST), copied there
// once and kept while the server runs; its address.
QString benchServerCollection(int illustrations);
