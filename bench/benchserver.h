#pragma once

#include <QString>

// The cases on a collection on a PostgreSQL server use the test server of scripts/pg-test-server.sh
// (". scripts/pg-test-server.sh; nuv_pg_start" as root starts one and sets NUV_TEST_PGHOST).

// The generated collection of `illustrations` records on the test server, copied there once and kept while
// the server runs; its address.
QString benchServerCollection(int illustrations);
