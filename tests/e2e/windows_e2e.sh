#!/usr/bin/env bash
# Top-level windows as their forms say, on a private Xvfb (which has no window manager: what a
# window manager would do is checked in what it is told).
#   windows_e2e.sh hints BIN    window-styles' forms: for each border style the frame's
#                               decorations and functions (_MOTIF_WM_HINTS), the window type, the
#                               size hints (a fixed size, or down to 1 x 1); maximised, minimised
#                               and placed by the window manager, read back with xprop
#   windows_e2e.sh resize BIN   SwitchDemo resized with xdotool: larger, the old area keeps its
#                               pixels and the new one is clBtnFace; the switch still answers
#                               where it was; smaller and back, the window is as at first
set -euo pipefail
mode=$1
bin=$2
here=$(cd "$(dirname "$0")" && pwd)
demo_title=$("$bin/demo-pixels" title) # as the demo's form gives it


# shellcheck source=../../scripts/display.sh
. "$here/../../scripts/display.sh"
display_session

# find TITLE: the window of that title (mapped or not)
find_window() {
    timeout 10 xdotool search --sync --name "^$1\$" | head -1 || fail "no window \"$1\""
}
# has WINDOW PROPERTY TEXT: xprop's report of PROPERTY contains TEXT
has() {
    local out
    out=$(xprop -id "$1" "$2")
    grep -qF -- "$3" <<<"$out" || fail "$2 of window $1 lacks \"$3\": $out"
}
lacks() {
    local out
    out=$(xprop -id "$1" "$2")
    if grep -qF -- "$3" <<<"$out"; then fail "$2 of window $1 has \"$3\": $out"; fi
}

if [ "$mode" = hints ]; then
    "$bin/window-styles" >"$work/log" 2>&1 &
    app_pid=$!
    # TITLE FUNCTIONS DECORATIONS TYPE MINIMUM MAXIMUM: a form of 300 x 200 in each style, the
    # sizes those of the client area.
    # Functions: resize 0x2, move 0x4, minimise 0x8, maximise 0x10, close 0x20; decorations:
    # border 0x2, resize handles 0x4, title 0x8, menu 0x10, minimise 0x20, maximise 0x40.
    while read -r title functions decorations type minimum maximum; do
        win=$(find_window "$title")
        has "$win" _MOTIF_WM_HINTS "= 0x3, $functions, $decorations, 0x0, 0x0"
        has "$win" _NET_WM_WINDOW_TYPE "_NET_WM_WINDOW_TYPE_$type"
        has "$win" WM_NORMAL_HINTS "program specified minimum size: ${minimum/x/ by }"
        if [ "$maximum" = none ]; then
            lacks "$win" WM_NORMAL_HINTS "maximum size"
        else
            has "$win" WM_NORMAL_HINTS "program specified maximum size: ${maximum/x/ by }"
        fi
        echo "ok: $title"
    done <<'EOF'
bsNone 0x4 0x0 NORMAL 300x200 300x200
bsSingle 0x2c 0x3a NORMAL 294x175 294x175
bsSizeable 0x3e 0x7e NORMAL 1x1 none
bsDialog 0x24 0x1a DIALOG 294x175 294x175
bsToolWindow 0x24 0x1a UTILITY 294x179 294x179
bsSizeToolWin 0x26 0x1e UTILITY 1x1 none
EOF
    win=$(find_window wsMaximized)
    has "$win" _NET_WM_STATE _NET_WM_STATE_MAXIMIZED_VERT
    has "$win" _NET_WM_STATE _NET_WM_STATE_MAXIMIZED_HORZ
    echo "ok: wsMaximized"
    win=$(find_window wsMinimized)
    has "$win" WM_HINTS "Initial state is Iconic State."
    echo "ok: wsMinimized"
    win=$(find_window poDefault)
    lacks "$win" WM_NORMAL_HINTS "specified location"
    has "$win" WM_NORMAL_HINTS "program specified minimum size: 1 by 1"
    win=$(find_window bsSizeable)
    has "$win" WM_NORMAL_HINTS "user specified location: 140, 110"
    echo "ok: poDefault"
    kill -TERM "$app_pid"
    rc=0
    timeout 5 tail --pid="$app_pid" -f /dev/null || fail "window-styles did not end on SIGTERM"
    wait "$app_pid" || rc=$?
    app_pid=""
    [ "$rc" -eq 0 ] || fail "window-styles ended with code $rc: $(cat "$work/log")"
    exit 0
fi

[ "$mode" = resize ] || fail "unknown mode $mode"
read -r _ sx sy sw sh < <("$bin/demo-pixels" layout | grep '^switch ')
read -r _ ex ey _ _ < <("$bin/demo-pixels" layout | grep '^edit ')
"$bin/SwitchDemo" >"$work/log" 2>&1 &
app_pid=$!
win=$(timeout 10 xdotool search --sync --onlyvisible --name "^$demo_title\$" | head -1) ||
    fail "no window; demo said: $(cat "$work/log")"
has "$win" WM_NORMAL_HINTS "program specified minimum size: 1 by 1"
lacks "$win" WM_NORMAL_HINTS "maximum size"
"$bin/demo-pixels" window "$work/first.png"

# shows W H CHECK...: waits up to 3 s for the window to be W x H and each check to hold.
# CHECK: "L T REF": REF at L, T of the window; "in REF": the window at 0, 0 of REF.
shows() {
    local w=$1 h=$2 i check why
    shift 2
    for i in $(seq 30); do
        why=""
        eval "$(xdotool getwindowgeometry --shell "$win")"
        if [ "$WIDTH" != "$w" ] || [ "$HEIGHT" != "$h" ]; then
            why="the window is ${WIDTH}x$HEIGHT"
        else
            import -window "$win" "png:$work/shot.png" 2>/dev/null || true
            for check in "$@"; do
                read -r a b c <<<"$check"
                if [ "$a" = in ]; then
                    why=$("$bin/demo-pixels" compare "$b" 0 0 "$work/shot.png") || break
                else
                    why=$("$bin/demo-pixels" compare "$work/shot.png" "$a" "$b" "$c") || break
                fi
                why=""
            done
        fi
        [ -z "$why" ] && return 0
        sleep 0.1
    done
    cp "$work/shot.png" "${E2E_KEEP:-/tmp}/windows-e2e-${w}x$h.png" 2>/dev/null || true
    fail "at ${w}x$h: $why"
}
face() { convert -size "$1x$2" xc:'#F0F0F0' "PNG24:$work/face-$1x$2.png" && echo "$work/face-$1x$2.png"; }

shows 406 225 "0 0 $work/first.png"
echo "ok: the demo at 406x225 as drawn headless"
xdotool windowsize "$win" 520 380
shows 520 380 "0 0 $work/first.png" "406 0 $(face 114 380)" "0 225 $(face 406 155)"
echo "ok: at 520x380 the old area is unchanged and the new one clBtnFace"
xdotool mousemove --window "$win" $((sx + sw / 2)) $((sy + sh / 2)) click 1
"$bin/demo-pixels" edit 5 "$work/edit5.png"
shows 520 380 "$ex $ey $work/edit5.png"
echo "ok: the switch still turns where it was"
convert "$work/shot.png" -crop 406x225+0+0 +repage "PNG24:$work/at5.png"
xdotool windowsize "$win" 300 150
shows 300 150 "in $work/at5.png"
xdotool windowsize "$win" 406 225
shows 406 225 "0 0 $work/at5.png"
echo "ok: smaller and back to 406x225, the window is as it was"

kill -TERM "$app_pid"
rc=0
timeout 5 tail --pid="$app_pid" -f /dev/null || fail "the demo did not end on SIGTERM"
wait "$app_pid" || rc=$?
app_pid=""
[ "$rc" -eq 0 ] || fail "the demo ended with code $rc"
echo "ok"
