#!/usr/bin/env bash
# SwitchDemo on screens of other resolutions, on a private Xvfb: the desktop's Xft.dpi (set
# with xrdb) and KT_SCALE, which overrides it, decide the size of the window; at 2x and 1.5x
# the switches on screen must equal switch-render's pictures at their scaled size.
#   hidpi_e2e.sh BIN
set -euo pipefail
bin=$1
here=$(cd "$(dirname "$0")" && pwd)
demo="$bin/SwitchDemo"
demo_title=$("$bin/demo-pixels" title) # as the demo's form gives it


# shellcheck source=../../scripts/display.sh
. "$here/../../scripts/display.sh"
# Room for the window at twice its size where the description puts it (256, 156).
display_session --screen 1600x1000x24

# picture MODE W H POSITION: the file of switch-render's picture.
picture() {
    local f="$work/$1-$2x$3-$4.png"
    [ -f "$f" ] || "$bin/switch-render" --width "$2" --height "$3" --mode "$1" --position "$4" \
        --background clBtnFace --output "$f" >/dev/null
    echo "$f"
}

# pixels SCALE WINDOW: the single switch and the panel's eight on screen equal switch-render's
# pictures at the places and sizes the headless demo has at KT_SCALE=SCALE.
pixels() {
    local scale=$1 win=$2 regions=() name l t w h i setting=104A022F why out
    while read -r name l t w h; do
        regions+=("$l" "$t" "$(picture decimal "$w" "$h" 4)")
    done < <(KT_SCALE=$scale "$bin/demo-pixels" layout | grep '^switch ')
    while read -r _ i l t w h; do
        regions+=("$l" "$t" "$(picture hexadecimal "$w" "$h" "$((16#${setting:i-1:1}))")")
    done < <(KT_SCALE=$scale "$bin/demo-pixels" layout | grep '^panelswitch ')
    [ "${#regions[@]}" -eq 27 ] || fail "expected nine switches in the layout at $scale"
    for _ in $(seq 30); do
        import -window "$win" "png:$work/shot.png" 2>/dev/null || true
        why=""
        for ((i = 0; i < ${#regions[@]}; i += 3)); do
            if ! out=$("$bin/demo-pixels" compare "$work/shot.png" "${regions[i]}" \
                "${regions[i + 1]}" "${regions[i + 2]}"); then
                why="switch at ${regions[i]},${regions[i + 1]}: $out"
                break
            fi
        done
        [ -z "$why" ] && return 0
        sleep 0.1
    done
    cp "$work/shot.png" "${E2E_KEEP:-/tmp}/hidpi-e2e-$scale.png" 2>/dev/null || true
    fail "at $scale: $why"
}

# check XFT_DPI KT_SCALE WIDTH HEIGHT [PIXELS_AT [WARNING]]: the demo started with the X
# resource Xft.dpi and the variable KT_SCALE ("-": none) shows a client area of WIDTH x HEIGHT
# and, given PIXELS_AT, the switches of that scale; its stderr is WARNING (one line) or empty.
check() {
    local xft=$1 scale=$2 want_w=$3 want_h=$4 pixels_at=${5:-} warning=${6:-} win err
    if [ "$xft" = - ]; then
        xrdb -remove
    else
        printf 'Xft.dpi:\t%s\n' "$xft" | xrdb -nocpp -load
    fi
    err="$work/stderr"
    if [ "$scale" = - ]; then
        env -u KT_SCALE "$demo" 2>"$err" &
    else
        KT_SCALE=$scale "$demo" 2>"$err" &
    fi
    app_pid=$!
    win=$(timeout 10 xdotool search --sync --onlyvisible --name "^$demo_title\$" |
        head -1) || fail "no window; demo said: $(cat "$err")"
    # Without a window manager there is no frame: the window is the client area.
    eval "$(xdotool getwindowgeometry --shell "$win")"
    local what="Xft.dpi $xft, KT_SCALE $scale"
    [ "$WIDTH" -eq "$want_w" ] && [ "$HEIGHT" -eq "$want_h" ] ||
        fail "$what: window ${WIDTH}x$HEIGHT, expected ${want_w}x$want_h"
    [ -z "$pixels_at" ] || pixels "$pixels_at" "$win"
    stop_gracefully "$app_pid"
    app_pid=""
    [ "$(cat "$err")" = "$warning" ] || fail "$what: stderr \"$(cat "$err")\", expected \"$warning\""
    echo "ok: $what: ${WIDTH}x$HEIGHT${pixels_at:+, the switches of scale $pixels_at}"
}

# The demo's client area is 406 x 225 at 96 pixels per inch.
check - - 406 225 1
check 96 - 406 225
check 192 - 812 450 2
check 144 - 609 338 1.5
check 96 2 812 450
check - 2 812 450
check 192 1 406 225 1
check 192 abc 812 450 "" "KT_SCALE=abc ignored: give a scale from 0.5 to 8, such as 1.5 or 2"
check 5000 - 406 225 "" "Xft.dpi 5000 ignored: give 48 to 768 dots per inch"
