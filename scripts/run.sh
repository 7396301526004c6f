#!/usr/bin/env bash
# Installs what is missing, builds, creates the sample collection when it is missing, starts NUV.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/setup.sh"
# NUV finds its default collection (.\Data\vessa.mdb) from the folder it is started in, like a program
# started from its own folder.
cd "${NUV_BUILD_DIR:-$root/build}/bin"
exec ./nuv "$@"
