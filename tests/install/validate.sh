#!/usr/bin/env bash
# Validates the desktop entry and the AppStream metadata with the desktop's own tools;
# exits 77 (skipped) when a tool is missing.
set -euo pipefail
dir=$1
metainfo=$2
for tool in desktop-file-validate appstreamcli; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIPPED: $tool is not installed (Debian packages desktop-file-utils, appstream)"
        exit 77
    fi
done
desktop-file-validate "$dir/org.example.nuv.desktop"
appstreamcli validate --no-net --pedantic "$metainfo"

