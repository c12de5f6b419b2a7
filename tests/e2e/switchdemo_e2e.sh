#!/usr/bin/env bash
# SwitchDemo end to end.
#   switchdemo_e2e.sh no-display BIN   without a display: one line of error, exit code 1
#   switchdemo_e2e.sh lost-display BIN the X server goes away under the running demo: one line
#                                      of error, exit code 1, within two seconds
#   switchdemo_e2e.sh input BIN        under a private Xvfb: clicks and keys on the single switch
#                                      and on the panel's switches, Tab through them; after each,
#                                      the switches on screen must equal switch-render's pictures
#                                      and the edit box the headless demo's, to the pixel
set -euo pipefail
mode=$1
bin=$2
here=$(cd "$(dirname "$0")" && pwd)
demo="$bin/SwitchDemo"
demo_title=$("$bin/demo-pixels" title) # as the demo's form gives it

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
# shellcheck source=../../scripts/display.sh
. "$here/../../scripts/display.sh"

if [ "$mode" = lost-display ]; then
    display_start
    err=$(mktemp)
    "$demo" 2>"$err" &
    pid=$!
    timeout 10 xdotool search --sync --onlyvisible --name "^$demo_title\$" >/dev/null ||
        fail "no window: $(cat "$err")"
    kill "$display_server_pid"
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
    display_stop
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
    display_stop
    rm -rf "$work"
}
trap cleanup EXIT

# Where the controls are, from the window's own description (the toolkit may scale it).
layout=$("$bin/demo-pixels" layout)
read -r _ sx sy sw sh < <(grep '^switch ' <<<"$layout")
read -r _ ex ey _ _ < <(grep '^edit ' <<<"$layout")
px=() py=() pw=() ph=()
while read -r _ i l t w h; do
    px[i]=$l py[i]=$t pw[i]=$w ph[i]=$h
done < <(grep '^panelswitch ' <<<"$layout")
[ "${#px[@]}" -eq 8 ] || fail "expected eight panel switches; layout: $layout"

# picture MODE W H POSITION: prints the file of switch-render's picture, made on first use.
picture() {
    local f="$work/$1-$2x$3-$4.png"
    [ -f "$f" ] || "$bin/switch-render" --width "$2" --height "$3" --mode "$1" --position "$4" \
        --background clBtnFace --output "$f" >/dev/null
    echo "$f"
}

display_start
"$demo" >"$work/demo.log" 2>&1 &
demo_pid=$!
win=$(timeout 10 xdotool search --sync --onlyvisible --name "^$demo_title\$" | head -1) ||
    fail "no window; demo said: $(cat "$work/demo.log")"
# Without a window manager there is no frame: the window is the client area.
eval "$(xdotool getwindowgeometry --shell "$win")"
echo "window $win at $X,$Y, ${WIDTH}x$HEIGHT on $DISPLAY"

step=0
# How the edit box holds the focus, as `demo-pixels edit` takes it: none, "entered" or "focused".
edit_focus=""
# expect TEXT CHECK...: waits up to 3 s for the edit box to show TEXT and every checked switch
# its position. CHECK: s=P for the single switch, N=P for panel switch N (P a hex digit).
expect() {
    local text=$1 check what pos i r out why=""
    shift
    step=$((step + 1))
    local editref="$work/edit$step.png"
    "$bin/demo-pixels" edit "$text" "$editref" ${edit_focus:+"$edit_focus"}
    local regions=("edit box" "$ex" "$ey" "$editref") # name, left, top, picture
    for check in "$@"; do
        what=${check%%=*} pos=${check#*=}
        if [ "$what" = s ]; then
            regions+=(switch "$sx" "$sy" "$(picture decimal "$sw" "$sh" "$pos")")
        else
            regions+=("panel switch $what" "${px[what]}" "${py[what]}"
                "$(picture hexadecimal "${pw[what]}" "${ph[what]}" "$((16#$pos))")")
        fi
    done
    for i in $(seq 30); do
        import -window "$win" "png:$work/shot.png" 2>/dev/null || true
        why=""
        for ((r = 0; r < ${#regions[@]}; r += 4)); do
            if ! out=$("$bin/demo-pixels" compare "$work/shot.png" "${regions[r + 1]}" \
                "${regions[r + 2]}" "${regions[r + 3]}"); then
                why="${regions[r]}: $out"
                break
            fi
        done
        if [ -z "$why" ]; then
            echo "step $step ok: edit box \"$text\"${edit_focus:+ ($edit_focus)}; $*"
            return 0
        fi
        sleep 0.1
    done
    cp "$work/shot.png" "${E2E_KEEP:-/tmp}/switchdemo-e2e-step$step.png" 2>/dev/null || true
    fail "step $step: expected edit box \"$text\" and $*; $why"
}
# expect_all TEXT POSITION SETTING: the edit box, the single switch and every panel switch.
expect_all() {
    local checks=("s=$2") n
    [ "${#3}" -eq "${#px[@]}" ] || fail "setting $3 does not fit ${#px[@]} switches"
    for ((n = 1; n <= ${#3}; n++)); do checks+=("$n=${3:n-1:1}"); done
    expect "$1" "${checks[@]}"
}
click() { xdotool mousemove --window "$win" $((sx + sw / 2)) $((sy + sh / 2)) click "$1"; }
panel_click() {
    xdotool mousemove --window "$win" $((px[$1] + pw[$1] / 2)) $((py[$1] + ph[$1] / 2)) click "$2"
}
key() { xdotool key "$1"; } # XTEST: SDL ignores sent events

expect_all "" 4 104A022F # the first change came before the edit box existed
click 1
expect "5" s=5
click 3
expect "4" s=4
# The switch has the focus from the start; the pointer stays over it.
key space
expect "5" s=5
key Up
expect "6" s=6
key Down
expect "5" s=5
for k in Up Up Up Up Up; do key "$k"; done # one past the end is ignored
expect "9" s=9
# A step that changes nothing is followed by one that shows it did nothing: events keep order.
click 1
key Down
expect "8" s=8
key Up
key space # wraps
expect "0" s=0
click 3
key Up
expect "1" s=1
key Down
key Down
expect "0" s=0

# The panel: a change of one switch writes the whole setting.
panel_click 4 1
expect "104B022F" 4=B
panel_click 4 3
expect "104A022F" 4=A
panel_click 1 3
expect "004A022F" 1=0
# Clicks take no focus: the keys still turn the single switch.
key Up
expect "1" s=1
panel_click 2 3 # at 0
panel_click 8 1 # at F
expect "1" 2=0 8=F
panel_click 7 1
expect "004A023F" 2=0 7=3 8=F
# Tab goes through the panel's switches in order; each takes the keys.
key Tab
key space
expect "104A023F" 1=1
key Tab
key Down # at 0
key Up
expect "114A023F" 2=1
key Tab
key Down
expect "113A023F" 3=3
key Tab
key Up
expect "113B023F" 4=B
key Tab
key space
expect "113B123F" 5=1
key Tab
key Down
expect "113B113F" 6=1
key Tab
key Up
expect "113B114F" 7=4
key Tab
key Up # at F
key space # wraps
expect "113B1140" 8=0
key Tab
edit_focus=entered
expect "113B1140"
# The single switch writes its own digit, into the focused edit box.
click 1
edit_focus=focused
expect_all "2" 2 113B1140

# SIGTERM closes the window as its close button would; the program ends normally.
kill -TERM "$demo_pid"
rc=0
timeout 5 tail --pid="$demo_pid" -f /dev/null || fail "the demo did not end on SIGTERM"
wait "$demo_pid" || rc=$?
demo_pid=""
[ "$rc" -eq 0 ] || fail "the demo ended with code $rc on SIGTERM"
echo "ok: $step steps"
