#!/usr/bin/env bash
# The platform's message box under a private Xvfb, without a window manager and then with
# openbox when it is installed. message-box-form shows an error in it at each left click; the
# box must tell the window manager that it is a dialog of the form, show its three lines, end on
# Return, keypad Enter, Escape, Space, a click on OK and the window manager's close, and leave a
# click made on the form meanwhile for the form, after the box.
#   message_box_e2e.sh BIN [PICTURE-DIR]   PICTURE-DIR gets a screenshot of each session's box
set -euo pipefail
bin=$1
pictures=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../../scripts/display.sh
. "$here/../../scripts/display.sh"
work=$(mktemp -d)
cleanup() {
    [ -n "$app_pid" ] && stop_gracefully "$app_pid"
    display_stop
    rm -rf "$work"
}
trap cleanup EXIT


box_window() { xdotool search --onlyvisible --name '^Message box test$' 2>/dev/null | head -1; }
box_gone() { [ -z "$(box_window)" ]; }
logged() { grep -qx "$1" "$work/form.log"; }

# click_ok BOX: the OK button sits centred at the bottom; its frame is the lowest black row of
# the middle column.
click_ok() {
    local box=$1 WIDTH HEIGHT X Y SCREEN WINDOW row
    eval "$(xdotool getwindowgeometry --shell "$box")"
    row=$(import -window "$box" png:- | convert - -crop "1x$HEIGHT+$((WIDTH / 2))+0" txt:- |
        awk -F'[,:]' '/#000000/ { y = $2 } END { print y }')
    [ -n "$row" ] || fail "$wm: no OK button in the box"
    xdotool mousemove --window "$box" $((WIDTH / 2)) $((row - 5)) click 1
}

# check_picture BOX: the box's face, and text on it.
check_picture() {
    local picture="$work/box-$wm.png"
    import -window "$1" "$picture"
    [ -n "$pictures" ] && cp "$picture" "$pictures/"
    local face
    face=$(convert "$picture" -crop 1x1+3+3 -format %c histogram:info:-)
    grep -q '#F0F0F0' <<<"$face" || fail "$wm: the box's face is $face"
    convert "$picture" -crop "100%x40%+0+0" -format %c histogram:info:- | grep -q '#000000' ||
        fail "$wm: no text at the top of the box"
}

check_hints() {
    local box=$1 props
    props=$(xprop -id "$box")
    grep -q "WM_TRANSIENT_FOR(WINDOW): window id # $(printf '0x%x' "$form")" <<<"$props" ||
        fail "$wm: the box is no transient of the form: $props"
    grep -q '_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_DIALOG' <<<"$props" ||
        fail "$wm: the box is no dialog"
    grep -q 'WM_PROTOCOLS(ATOM): protocols  WM_DELETE_WINDOW' <<<"$props" ||
        fail "$wm: the box takes no WM_DELETE_WINDOW"
}

session() {
    wm=$1
    if [ "$wm" = none ]; then
        display_start
    else
        display_start --wm "$wm" || fail "$wm did not start"
    fi
    "$bin/message-box-form" >"$work/form.log" 2>&1 &
    app_pid=$!
    form=$(timeout 10 xdotool search --sync --onlyvisible --name '^Message box owner$' | head -1) ||
        fail "$wm: no form; it said: $(cat "$work/form.log")"
    local closers=(Return KP_Enter Escape space click)
    [ "$wm" = openbox ] && closers+=(alt+F4)
    local i=0 closer box
    for closer in "${closers[@]}"; do
        i=$((i + 1))
        xdotool mousemove --window "$form" 20 $((10 + i)) click 1
        wait_until 10 eval '[ -n "$(box_window)" ]' || fail "$wm: no box after a click"
        box=$(box_window)
        sleep 0.3 # mapped, drawn, focused
        if [ "$i" = 1 ]; then
            check_hints "$box"
            check_picture "$box"
        fi
        # On the form, beside the box: the form hears of it once the box is gone.
        xdotool mousemove --window "$form" 10 $((30 + i)) click 3
        sleep 0.3
        logged "down right 10 $((30 + i))" && fail "$wm: the form got a click while the box was up"
        box_gone && fail "$wm: the box went at a click beside it"
        case $closer in
        click) click_ok "$box" ;;
        *) xdotool key "$closer" ;;
        esac
        wait_until 5 box_gone || fail "$wm: $closer did not end the box"
        wait_until 5 logged "down right 10 $((30 + i))" ||
            fail "$wm: the click made while the box was up was lost after $closer"
        kill -0 "$app_pid" 2>/dev/null || fail "$wm: the program ended with the box ($closer)"
        echo "ok: $wm: $closer ended the box, and the form got the click made meanwhile"
    done
    stop_gracefully "$app_pid"
    app_pid=""
    display_stop
}

session none
if command -v openbox >/dev/null; then
    session openbox
else
    echo "skip: openbox is not installed, no test with a window manager"
fi
