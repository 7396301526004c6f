#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang into build-fuzz/ and runs each one: first over its
# seed corpus (the inputs of faults found before among them), then fuzzing for a bounded time.
# A crash, a sanitizer report or an input that takes more than a second fails the run.
#
# Usage: scripts/fuzz.sh [SECONDS_PER_TARGET [TARGET...]]     (default 60 seconds, every target)
# New findings are kept in build-fuzz/fuzz/crash-* etc.; the corpus grown by a run in build-fuzz/corpus/.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(rtf jetsql settings searchtree references)
build_dir=${NUV_FUZZ_BUILD_DIR:-$root/build-fuzz}

"$root/scripts/setup.sh" --packages-only
CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DNUV_FUZZ=ON -DNUV_WERROR="$([ "${NUV_WERROR:-0}" = 1 ] && echo ON || echo OFF)" >/dev/null
cmake --build "$build_dir" --parallel "$(nproc)" --target fuzz

export QT_QPA_PLATFORM=offscreen
# Qt's caches live as long as the process and read as leaks; the sanitizers' other checks stay on.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The settings target writes a file per input; in memory that costs no disk flush.
[ -d /dev/shm ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm
failed=()
for target in "${targets[@]}"; do
    binary="$build_dir/fuzz/fuzz_$target"
    seeds="$root/tests/fuzz/corpus/$target"
    corpus="$build_dir/corpus/$target"
    mkdir -p "$corpus"
    echo "== fuzz_$target: seeds, then $seconds s"
    if ! "$binary" -timeout=1 -rss_limit_mb=4096 "$seeds"/* >"$build_dir/fuzz/$target-seeds.log" 2>&1; then
        tail -n 40 "$build_dir/fuzz/$target-seeds.log"
        failed+=("$target (a seed)")
        continue
    fi
    if ! "$binary" -max_total_time="$seconds" -timeout=1 -rss_limit_mb=4096 -max_len=8192 \
        -dict="$root/tests/fuzz/$target.dict" -artifact_prefix="$build_dir/fuzz/" \
        -print_final_stats=1 "$corpus" "$seeds" 2>"$build_dir/fuzz/$target.log"; then
        tail -n 40 "$build_dir/fuzz/$target.log"
        failed+=("$target")
        continue
    fi
    grep -E '^stat::(number_of_executed_units|peak_rss_mb)' "$build_dir/fuzz/$target.log" || true
done
if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzzing failed: ${failed[*]}" >&2
    exit 1
fi
echo "fuzzing passed: ${targets[*]}"
