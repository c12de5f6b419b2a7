#!/usr/bin/env bash
# SwitchDemo end to end.
#   switchdemo_e2e.sh no-display BIN   without a display: one line of error, exit code 1
#   switchdemo_e2e.sh lost-display BIN the X server goes away under the running demo: one line
#                                      of error, exit code 1, within two seconds
#   switchdemo_e2e.sh input BIN        under a private Xvfb: clicks and keys on the switch; after
#                                      each, the switch on screen must equal switch-render's
#                                      picture and the edit box the headless demo's, to the pixel
set -euo pipefail
mode=$1
bin=$2
here=$(cd "$(dirname "$0")" && pwd)
demo="$bin/SwitchDemo"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

if [ "$mode" = no-display ]; then
    set +e
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u KT_PLATFORM "$demo" 2>&1 </dev/null)
    rc=$?
    set -e
    [ "$rc" -eq 1 ] || fail "exit code $rc, expected 1"
    [ "$(printf '%s\n' "$out" | wc -l)" -eq 1 ] || fail "expected one line, got: $out"
    case "$out" in *"no display"*) ;; *) fail "unclear message: $out" ;; esac
    echo "ok: $out"
    exit 0
fi
# shellcheck source=../../scripts/xvfb.sh
. "$here/../../scripts/xvfb.sh"

if [ "$mode" = lost-display ]; then
    xvfb_start
    err=$(mktemp)
    "$demo" 2>"$err" &
    pid=$!
    timeout 10 xdotool search --sync --onlyvisible --name "^TktRotarySwitch Demo$" >/dev/null ||
        fail "no window: $(cat "$err")"
    kill "$xvfb_pid"
    for _ in $(seq 20); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        kill -9 "$pid"
        fail "still running two seconds after the X server went away"
    fi
    set +e
    wait "$pid"
    rc=$?
    set -e
    out=$(cat "$err")
    rm -f "$err"
    [ "$rc" -eq 1 ] || fail "exit code $rc, expected 1 ($out)"
    [ "$(printf '%s\n' "$out" | wc -l)" -eq 1 ] || fail "expected one line, got: $out"
    echo "ok: $out"
    exit 0
fi
[ "$mode" = input ] || fail "unknown mode $mode"
work=$(mktemp -d)
demo_pid=""
cleanup() {
    [ -n "$demo_pid" ] && stop_gracefully "$demo_pid"
    xvfb_stop
    rm -rf "$work"
}
trap cleanup EXIT

# Where the controls are, from the window's own description (the toolkit may scale it).
read -r _ sx sy sw sh < <("$bin/demo-pixels" layout | grep '^switch ')
read -r _ ex ey _ _ < <("$bin/demo-pixels" layout | grep '^edit ')
for p in 0 1 2 3 4 5 6 7 8 9; do
    "$bin/switch-render" --width "$sw" --height "$sh" --mode decimal --position "$p" \
        --background clBtnFace --output "$work/switch$p.png"
done

xvfb_start
"$demo" >"$work/demo.log" 2>&1 &
demo_pid=$!
win=$(timeout 10 xdotool search --sync --onlyvisible --name "^TktRotarySwitch Demo$" | head -1) ||
    fail "no window; demo said: $(cat "$work/demo.log")"
# Without a window manager there is no frame: the window is the client area.
eval "$(xdotool getwindowgeometry --shell "$win")"
echo "window $win at $X,$Y, ${WIDTH}x$HEIGHT on $DISPLAY"
cx=$((sx + sw / 2))
cy=$((sy + sh / 2))

step=0
# expect POSITION TEXT: waits up to 3 s for the screen to show both.
expect() {
    local position=$1 text=$2 i why=""
    step=$((step + 1))
    local editref="$work/edit$step.png"
    "$bin/demo-pixels" edit "$text" "$editref"
    for i in $(seq 30); do
        import -window "$win" "png:$work/shot.png" 2>/dev/null || true
        if why=$("$bin/demo-pixels" compare "$work/shot.png" "$sx" "$sy" "$work/switch$position.png"); then
            if why=$("$bin/demo-pixels" compare "$work/shot.png" "$ex" "$ey" "$editref"); then
                echo "step $step ok: switch at $position, edit box \"$text\""
                return 0
            fi
            why="edit box: $why"
        else
            why="switch: $why"
        fi
        sleep 0.1
    done
    cp "$work/shot.png" "${E2E_KEEP:-/tmp}/switchdemo-e2e-step$step.png" 2>/dev/null || true
    fail "step $step: expected switch at $position and \"$text\"; $why"
}
click() { xdotool mousemove --window "$win" "$cx" "$cy" click "$1"; }
key() { xdotool key "$1"; } # XTEST: SDL ignores sent events

expect 4 "" # the first change came before the edit box existed
click 1
expect 5 "5"
click 3
expect 4 "4"
# The switch has the focus from the start; the pointer stays over it.
key space
expect 5 "5"
key Up
expect 6 "6"
key Down
expect 5 "5"
for k in Up Up Up Up Up; do key "$k"; done # one past the end is ignored
expect 9 "9"
# A step that changes nothing is followed by one that shows it did nothing: events keep order.
click 1
key Down
expect 8 "8"
key Up
key space # wraps
expect 0 "0"
click 3
key Up
expect 1 "1"
key Down
key Down
expect 0 "0"

# SIGTERM closes the window as its close button would; the program ends normally.
kill -TERM "$demo_pid"
rc=0
timeout 5 tail --pid="$demo_pid" -f /dev/null || fail "the demo did not end on SIGTERM"
wait "$demo_pid" || rc=$?
demo_pid=""
[ "$rc" -eq 0 ] || fail "the demo ended with code $rc on SIGTERM"
echo "ok: $step steps"
