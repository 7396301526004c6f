#!/usr/bin/env bash
# Runs a test on an X display of its own with a window manager, as a desktop runs the program; without
# Xvfb or openbox on the machine the test is skipped.
set -u
for tool in Xvfb openbox xprop; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed: skipped"; exit 77; }
done
# The keyboard library of the X platform hands strndup names that are not zero-terminated, which strndup
# allows and the sanitizers' strict string checks do not.
[ -n "${ASAN_OPTIONS:-}" ] && export ASAN_OPTIONS="$ASAN_OPTIONS:strict_string_checks=0"
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(dirname "$(realpath "$0")")/xdisplay.lsan"
# The server picks a free display itself and names it: two runs at once (xvfb-run -a guesses a number
# first) could otherwise share a display and each other's window manager.
displayfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$displayfile" >/dev/null 2>&1 &
server=$!
manager=
stop() {
    [ -n "$manager" ] && kill "$manager" 2>/dev/null && wait "$manager" 2>/dev/null
    kill "$server" 2>/dev/null
    rm -f "$displayfile"
}
trap stop EXIT
for _ in $(seq 100); do
    [ -s "$displayfile" ] && break
    sleep 0.1
done
[ -s "$displayfile" ] || { echo "Xvfb did not start"; exit 1; }
export DISPLAY=":$(head -n 1 "$displayfile")"
openbox >/dev/null 2>&1 &
manager=$!
# The manager owns the screen once it has set the supporting window property.
managed=
for _ in $(seq 200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && managed=1 && break
    sleep 0.1
done
[ -n "$managed" ] || { echo "the window manager did not start"; exit 1; }
QT_QPA_PLATFORM=xcb "$@"
