#!/usr/bin/env bash
# Builds NUV and its tests with AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/ and runs the
# whole suite headless; any finding fails its test.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${NUV_SANITIZE_BUILD_DIR:-$root/build-asan}
"$root/scripts/setup.sh"
cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DNUV_SANITIZE=ON \
    -DNUV_WERROR="$([ "${NUV_WERROR:-0}" = 1 ] && echo ON || echo OFF)" >/dev/null
cmake --build "$build_dir" --parallel "$(nproc)"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_stack_use_after_return=1:strict_string_checks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
. "$root/scripts/pg-test-server.sh"
nuv_pg_start
cd "$build_dir"
ctest --output-on-failure --timeout 900 -j "$(nproc)"
