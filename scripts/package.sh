#!/usr/bin/env bash
# Builds the Debian package of NUV in a clean build folder (build-package/) and prints its path.
# Install it with: sudo apt-get install ./build-package/nuv_*.deb
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${NUV_PACKAGE_DIR:-$root/build-package}
# dpkg-shlibdeps computes the package's library dependencies.
NUV_BUILD_DIR=$build_dir NUV_BUILD_TYPE=Release "$root/scripts/setup.sh"
if ! command -v dpkg-shlibdeps >/dev/null; then
    echo "Building the package needs dpkg-dev: sudo apt-get install dpkg-dev" >&2
    exit 1
fi
rm -f "$build_dir"/nuv_*.deb
(cd "$build_dir" && cpack -G DEB >/dev/null)
ls "$build_dir"/nuv_*.deb
