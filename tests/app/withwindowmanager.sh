#!/usr/bin/env bash
# Runs a test on an X display of its own with a window manager, as a desktop runs the program; without
# Xvfb or openbox on the machine the test is skipped.
set -u
for tool in xvfb-run openbox; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed: skipped"; exit 77; }
done
# The keyboard library of the X platform hands strndup names that are not zero-terminated, which strndup
# allows and the sanitizers' strict string checks do not.
[ -n "${ASAN_OPTIONS:-}" ] && export ASAN_OPTIONS="$ASAN_OPTIONS:strict_string_checks=0"
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(dirname "$(realpath "$0")")/xdisplay.lsan"
exec xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    openbox >/dev/null 2>&1 &
    manager=$!
    # The manager owns the screen once it has set the supporting window property.
    for _ in $(seq 50); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
        sleep 0.1
    done
    QT_QPA_PLATFORM=xcb "$@"
    status=$?
    kill $manager
    exit $status' bash "$@"
