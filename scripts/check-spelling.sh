#!/usr/bin/env bash
# Fails, naming file, line and word, when a comment, a doc or a text of the repository has a misspelt word.
# The words that are right where they stand (the system's own texts, RTF's control words) are listed in .codespellrc.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
if ! command -v codespell >/dev/null; then
    echo "The spelling check needs codespell (packages.txt): scripts/setup.sh --packages-only installs it" >&2
    exit 1
fi
codespell
echo "codespell: no misspelt words"
