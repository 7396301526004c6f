#!/usr/bin/env bash
# Shared set-up of scripts/run.sh and scripts/test.sh: installs the missing Debian packages
# listed in packages.txt, then configures and builds NUV into build/.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${NUV_BUILD_DIR:-$root/build}

mapfile -t packages < <(grep -v '^\s*#' "$root/packages.txt" | grep -v '^\s*$')
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    if [ "$(id -u)" = 0 ]; then
        echo "Installing: ${missing[*]}"
        apt-get update -qq
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
    else
        echo "NUV needs these Debian packages. Install them with:" >&2
        echo "  sudo apt-get install -y ${missing[*]}" >&2
        exit 1
    fi
fi

# The fuzzing script builds a configuration of its own and needs only the packages.
[ "${1:-}" = "--packages-only" ] && exit 0

# NUV_WERROR=1, as .ci/run sets it, makes every warning an error; the sanitizer and fuzzing builds follow it too.
cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="${NUV_BUILD_TYPE:-RelWithDebInfo}" \
    -DNUV_WERROR="$([ "${NUV_WERROR:-0}" = 1 ] && echo ON || echo OFF)" >/dev/null
cmake --build "$build_dir" --parallel "$(nproc)"
