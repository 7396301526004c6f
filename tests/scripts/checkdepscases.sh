#!/usr/bin/env bash
# Runs scripts/check-deps.sh on small source trees, each built in a temporary folder, and compares its verdict
# and the folder it names with what each case expects.
set -euo pipefail
check=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
n=0

# A tree of three folders: low/ depends on nothing, mid/ links low, top/ links mid; tests/low links low and
# tests/support, a test support library linking low.
base() {
    local tree=$1
    mkdir -p "$tree"/{low,mid,top,tests/low,tests/support}
    printf 'nuv_add_part(mid)\nnuv_add_part(top)\n' >"$tree/CMakeLists.txt"
    echo 'nuv_add_folder_library(nuv_low LIBS Qt6::Core)' >"$tree/low/CMakeLists.txt"
    printf '# links\nnuv_add_folder_library(nuv_mid\n    LIBS nuv_low Qt6::Core)\n' >"$tree/mid/CMakeLists.txt"
    echo 'nuv_add_folder_library(nuv_top LIBS nuv_mid)' >"$tree/top/CMakeLists.txt"
    echo 'nuv_add_tests(LIBS nuv_low nuv_testsupport)' >"$tree/tests/low/CMakeLists.txt"
    echo 'nuv_add_library(nuv_testsupport SOURCES a.cpp LIBS nuv_low)' >"$tree/tests/support/CMakeLists.txt"
    for f in low/low.h mid/mid.h top/top.h tests/support/host.h; do echo '#pragma once' >"$tree/$f"; done
    echo '#include "low.h"' >"$tree/low/low.cpp"
    echo '#include "low/low.h"' >"$tree/mid/mid.cpp"
    printf '#include "mid/mid.h"\n#include "tst_top.moc"\n' >"$tree/top/top.cpp"
    echo '#include "support/host.h"' >"$tree/tests/low/tst_low.cpp"
}

# name | change to the base tree (shell, run inside it) | expected exit | text the report must hold
cases=(
    "the base tree passes||0|every include is linked"
    "a link reached through another library passes|echo '#include \"low/low.h\"' >>top/top.cpp|0|every include is linked"
    "an include of a folder not linked fails|echo '#include \"top/top.h\"' >>low/low.cpp|1|low/low.cpp includes \"top/top.h\" of top/, which low/CMakeLists.txt"
    "a header of a library-less folder fails|mkdir -p tests/other && echo 'add_test(NAME x COMMAND y)' >tests/other/CMakeLists.txt && echo '#pragma once' >tests/other/f.h && echo '#include \"other/f.h\"' >>tests/low/tst_low.cpp|1|which has no library to link"
    "a commented-out link does not count|echo 'nuv_add_folder_library(nuv_top LIBS # nuv_mid' >top/CMakeLists.txt && echo ')' >>top/CMakeLists.txt|1|top/top.cpp includes \"mid/mid.h\" of mid/, which top/CMakeLists.txt"
    "a test header is checked from the folders including it|echo '#include \"mid/mid.h\"' >>tests/support/host.h|1|tests/support/host.h includes \"mid/mid.h\" of mid/, which tests/low/CMakeLists.txt (including it)"
    "a test header passes where its includers link what it needs|echo '#include \"low/low.h\"' >>tests/support/host.h|0|every include is linked"
    "a production header is checked from its own folder|echo '#include \"top/top.h\"' >>mid/mid.h|1|mid/mid.h includes \"top/top.h\" of top/, which mid/CMakeLists.txt"
    "an include that exists nowhere fails|echo '#include \"gone/gone.h\"' >>mid/mid.cpp|1|cannot find the included \"gone/gone.h\""
    "a bracket or # inside a quoted argument ends neither the call nor the line|printf 'nuv_add_folder_library(nuv_top LIBS # (a)\\n    \"x) # y\" nuv_mid)\\nadd_custom_target(t COMMENT \"(z) # w\")\\n' >top/CMakeLists.txt && echo '#include \"low/low.h\"' >>top/top.cpp|0|every include is linked"
    "a nested library's header is found from the folder above it|mkdir -p tools/gen && echo 'nuv_add_library(nuv_gen SOURCES g.cpp LIBS nuv_low)' >tools/gen/CMakeLists.txt && echo '#pragma once' >tools/gen/gen.h && echo 'nuv_add_tests(LIBS nuv_low nuv_testsupport nuv_gen)' >tests/low/CMakeLists.txt && echo '#include \"gen/gen.h\"' >>tests/low/tst_low.cpp|0|every include is linked"
    "a nested library's header fails where it is not linked|mkdir -p tools/gen && echo 'nuv_add_library(nuv_gen SOURCES g.cpp LIBS nuv_low)' >tools/gen/CMakeLists.txt && echo '#pragma once' >tools/gen/gen.h && echo '#include \"gen/gen.h\"' >>tests/low/tst_low.cpp|1|includes \"gen/gen.h\" of tools/gen/, which tests/low/CMakeLists.txt"
    "a link to an undefined library fails|echo 'nuv_add_folder_library(nuv_top LIBS nuv_mid nuv_missing)' >top/CMakeLists.txt|1|links nuv_missing, which no folder defines"
    "a generated header is found by its template|echo '#pragma once' >low/gen.h.in && echo '#include \"low/gen.h\"' >>mid/mid.cpp|0|every include is linked"
    "a build tree is not read|mkdir -p build/x && echo 'nuv_add_tests(LIBS nuv_low)' >build/x/CMakeLists.txt && echo '#include \"top/top.h\"' >build/x/a.cpp|0|every include is linked"
)

for entry in "${cases[@]}"; do
    IFS='|' read -r name change expected text <<<"$entry"
    tree="$work/$((++n))"
    base "$tree"
    (cd "$tree" && eval "$change")
    set +e
    report=$("$check" "$tree" 2>&1)
    status=$?
    set -e
    if [ "$status" != "$expected" ] || [[ "$report" != *"$text"* ]]; then
        echo "FAIL: $name: exit $status (expected $expected), report:"
        echo "$report" | sed 's/^/    /'
        failed=1
    else
        echo "PASS: $name"
    fi
done
exit $failed
