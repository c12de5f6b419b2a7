#!/usr/bin/env bash
# The GTK end-to-end window on a private display and its own session bus, read through AT-SPI
# by gtk_a11y.py (pyatspi of the system's Python).
#   gtk_a11y.sh WINDOW_PROGRAM
set -euo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../../scripts/display.sh
. "$here/../../scripts/display.sh"
display_session
unset NO_AT_BRIDGE GTK_A11Y
export program here
dbus-run-session -- bash -c '
    "$program" >/dev/null 2>&1 &
    pid=$!
    status=0
    /usr/bin/python3 "$here/gtk_a11y.py" "ktRotarySwitch GTK e2e" || status=$?
    kill -TERM $pid; wait $pid 2>/dev/null || true
    exit $status' 2> >(grep -v "^dbus-daemon" >&2)
