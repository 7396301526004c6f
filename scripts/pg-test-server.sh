# Sourced by the test scripts: starts a throwaway PostgreSQL server for the suite and stops it when the
# calling script ends, also when a test fails. The server lives in a temporary folder, runs as the
# unprivileged "postgres" user of the Debian package and listens only on a Unix socket in that folder.
# The tests find it through NUV_TEST_PGHOST (the socket folder); without it they skip their server runs.

nuv_pg_stop() {
    if [ -n "${nuv_pg_dir:-}" ] && [ -d "$nuv_pg_dir" ]; then
        runuser -u postgres -- "$nuv_pg_bin/pg_ctl" -D "$nuv_pg_dir/data" -m immediate stop >/dev/null 2>&1 || true
        rm -rf "$nuv_pg_dir"
    fi
}

nuv_pg_start() {
    nuv_pg_bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
    if [ -z "$nuv_pg_bin" ] || ! id postgres >/dev/null 2>&1; then
        echo "PostgreSQL is not installed: the server tests are skipped." >&2
        return 0
    fi
    if [ "$(id -u)" != 0 ] && [ "$(id -un)" != postgres ]; then
        echo "The PostgreSQL test server needs root to run as the postgres user: the server tests are skipped." >&2
        return 0
    fi
    nuv_pg_dir=$(mktemp -d /tmp/nuv-pg.XXXXXX)
    trap nuv_pg_stop EXIT
    chown postgres: "$nuv_pg_dir"
    chmod 755 "$nuv_pg_dir"
    if ! runuser -u postgres -- "$nuv_pg_bin/initdb" -D "$nuv_pg_dir/data" -U postgres --auth-local=trust \
        -E UTF8 --locale=C.UTF-8 >"$nuv_pg_dir/initdb.log" 2>&1; then
        echo "initdb failed: the server tests are skipped." >&2
        cat "$nuv_pg_dir/initdb.log" >&2
        return 0
    fi
    # One role signs in with a password, so that the tests can see a refused password.
    printf 'local all nuv_password scram-sha-256\nlocal all all trust\n' >"$nuv_pg_dir/data/pg_hba.conf"
    if ! runuser -u postgres -- "$nuv_pg_bin/pg_ctl" -D "$nuv_pg_dir/data" -l "$nuv_pg_dir/server.log" -w \
        -o "-c listen_addresses='' -c unix_socket_directories='$nuv_pg_dir' -c fsync=off -c max_connections=200" \
        start >/dev/null; then
        echo "The PostgreSQL test server did not start: the server tests are skipped." >&2
        cat "$nuv_pg_dir/server.log" >&2
        return 0
    fi
    export NUV_TEST_PGHOST="$nuv_pg_dir"
    export NUV_TEST_PGUSER=postgres
    echo "PostgreSQL test server on $nuv_pg_dir"
}
