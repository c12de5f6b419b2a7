#!/usr/bin/env bash
# A toolkit's widget end to end (Qt, GTK, FLTK), under a private Xvfb: clicks and keys by xdotool on
# our switch in the toolkit's window, which has an entry focused and the switch at 10,10, 40 x 70
# on D4D0C8 at position 4; after each, the switch on screen must equal switch-render's picture
# of its position, to the pixel, and the positions the window echoed must have said so.
#   toolkit_e2e.sh WINDOW_PROGRAM SWITCH_RENDER TITLE
set -euo pipefail
program=$1
render=$2
title=$3
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../../scripts/display.sh
. "$here/../../scripts/display.sh"
display_session
unset KT_SCALE GDK_SCALE QT_SCALE_FACTOR

"$program" >"$work/signals" 2>"$work/stderr" &
app_pid=$!
win=$(timeout 10 xdotool search --sync --onlyvisible --name "^$title\$" | head -1) ||
    fail "no window: $(cat "$work/stderr")"

# expect POSITION SIGNALS: the switch shows POSITION and the signals so far were SIGNALS.
expect() {
    local position=$1 signals=$2 i
    "$render" --width 40 --height 70 --mode decimal --position "$position" --background D4D0C8 \
        --output "$work/want.png"
    for i in $(seq 50); do
        import -window "$win" "png:$work/shot.png" 2>/dev/null || true
        convert "$work/shot.png" -crop 40x70+10+10 +repage "$work/got.png" 2>/dev/null || true
        if [ "$(compare -metric AE "$work/got.png" "$work/want.png" null: 2>&1)" = 0 ] &&
            [ "$(tr '\n' ' ' <"$work/signals")" = "$signals" ]; then
            echo "ok: position $position, signals: $signals"
            return
        fi
        sleep 0.1
    done
    fail "position $position: screen differs from switch-render by" \
        "$(compare -metric AE "$work/got.png" "$work/want.png" null: 2>&1) pixels;" \
        "signals: $(tr '\n' ' ' <"$work/signals")"
}

expect 4 ""
xdotool mousemove --window "$win" 30 45 click 1
expect 5 "5 "
xdotool click 3 click 3
expect 3 "5 4 3 "
# The entry (a line edit in Qt) has the focus; Shift+Tab takes it to the switch, whose keys are its own.
xdotool windowfocus --sync "$win" 2>/dev/null || true
xdotool key shift+Tab
xdotool key Up
expect 4 "5 4 3 4 "
for _ in 1 2 3 4 5 6; do xdotool key space; done
expect 0 "5 4 3 4 5 6 7 8 9 0 "
