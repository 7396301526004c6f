#!/usr/bin/env bash
# Installs what is missing, builds, creates the sample collection when it is missing, starts NUV.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/setup.sh"
exec "${NUV_BUILD_DIR:-$root/build}/bin/nuv" "$@"
