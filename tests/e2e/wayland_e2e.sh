#!/usr/bin/env bash
# SwitchDemo on a Wayland compositor (sway, headless), as a native Wayland client.
#   wayland_e2e.sh input BIN        the window as the headless demo draws it and its switches as
#                                   switch-render's pictures, to the pixel (grim); keys from a
#                                   virtual keyboard (wtype) on the single switch, Tab through
#                                   the panel, typing in the edit box; clicks from a virtual
#                                   pointer (virtual-pointer) on the switches
#   wayland_e2e.sh lost-display BIN the compositor goes away under the running demo: one line of
#                                   error, exit code 1, within two seconds
#   wayland_e2e.sh keys BIN         key-events: keys and their text, Shift and Ctrl, a held key
#                                   repeating at the compositor's rate; the wheel's notches
#   wayland_e2e.sh desktop BIN      desktop-window: a hint shows below the resting pointer (a
#                                   popup) and a click hides it; the menu key opens the popup
#                                   menu, Escape closes it; the edit box's caret blinks
#   wayland_e2e.sh clipboard BIN    the edit box and wl-clipboard: texts of up to 3 MiB in with
#                                   Ctrl+V and out with Ctrl+C, byte for byte; an owner that
#                                   stalls is given up, the keys typed meanwhile still arrive
#   wayland_e2e.sh scale BIN S      on an output at scale S (1.5 or 2): the window drawn at the
#                                   device size, to the pixel as the headless demo draws it at
#                                   KT_SCALE=S, no pixel of it blurred by the compositor
#   wayland_e2e.sh outputs BIN      on two outputs at 1 and 1.5: the window moved to the other
#                                   output, that output's scale changed to 2, moved back, moved
#                                   there again, that output taken away and the window moved
#                                   back: each
#                                   time re-scaled to the pixel as the headless demo draws it at
#                                   that KT_SCALE, its logical size on the outputs the same (or
#                                   a pixel more, where whole logical pixels need it)
#   wayland_e2e.sh kwin BIN         on KWin's virtual backend at 1.5, which tells the scale
#                                   before the first configure: the first buffer is already of
#                                   the device size, and KWin's screenshot of the window is the
#                                   headless demo's at KT_SCALE=1.5, to the pixel
#   wayland_e2e.sh input-method BIN an input method of our own (input-method) commits "é€ü" to
#                                   the edit box with the focus, which shows it; keys typed
#                                   meanwhile arrive once; leaving the box disables its text input,
#                                   coming back enables it again
#   wayland_e2e.sh primary BIN      the primary selection against wl-clipboard: the edit box's
#                                   selection is offered, a middle click pastes another's
#   wayland_e2e.sh sdl BIN          the demo on the SDL platform shows its window there too
#   wayland_e2e.sh weston BIN       on weston's headless backend, which has no seat: the demo
#                                   presents its first frame, in a frame of our own drawing
#                                   with its title, and ends on SIGTERM with code 0
#   wayland_e2e.sh message-box BIN  message-box-form's error in the platform's box: shown as a
#                                   dialog of the form, ended by Return, keypad Enter, Escape,
#                                   Space, a click on OK and the compositor's close; a click on
#                                   the form meanwhile reaches it after the box
#   wayland_e2e.sh frame BIN        the demo in a frame of our own drawing (KT_WAYLAND_FRAME):
#                                   the client area where it was, a click on the close button
#                                   ends the demo as the form's close does
# Exit code 77 (skipped) where sway, grim, wtype or swaymsg is missing (for kwin: kwin_wayland,
# dbus-daemon or the system Python's D-Bus bindings; ImageMagick too, for message-box and frame).
set -euo pipefail
mode=$1
bin=$2
here=$(cd "$(dirname "$0")" && pwd)
demo="$bin/SwitchDemo"
tools=(sway swaymsg grim wtype setpriv)
[ "$mode" != kwin ] || tools=(kwin_wayland dbus-daemon dbus-send)
for tool in "${tools[@]}"; do
    command -v "$tool" >/dev/null || {
        echo "SKIP: $tool is missing"
        exit 77
    }
done
case $mode in
message-box | frame)
    command -v convert >/dev/null && command -v identify >/dev/null || {
        echo "SKIP: ImageMagick's convert or identify is missing"
        exit 77
    }
    ;;
esac
demo_title=$("$bin/demo-pixels" title)
# shellcheck source=../../scripts/display.sh
. "$here/../../scripts/display.sh"
if [ "$mode" = weston ]; then
    command -v weston >/dev/null || {
        echo "SKIP: weston is missing"
        exit 77
    }
    # No seat and no xdg-decoration: the demo must start, draw in a frame of its own and end
    # all the same.
    display_session --server weston
    KT_PLATFORM=wayland KT_TRACE=1 "$demo" >"$work/demo.log" 2>&1 &
    app_pid=$!
    for _ in $(seq 100); do
        grep -q 'present 1 ' "$work/demo.log" && break
        kill -0 "$app_pid" 2>/dev/null || break
        sleep 0.1
    done
    grep -q 'present 1 ' "$work/demo.log" || fail "no frame on weston: $(cat "$work/demo.log")"
    if command -v weston-screenshooter >/dev/null && command -v convert >/dev/null; then
        "$bin/demo-pixels" window "$work/window.png"
        # The caption is the only thing of the caption colours (inactive without a seat) on
        # weston's desktop: its top-left pixel, the frame's 4-pixel border and 22-pixel caption
        # from the client area.
        for _ in $(seq 30); do
            rm -f "$work"/wayland-screenshot-*.png
            (cd "$work" && weston-screenshooter >/dev/null 2>&1) || true
            shot=$(ls "$work"/wayland-screenshot-*.png 2>/dev/null | head -1)
            [ -n "$shot" ] || continue
            read -r cx cy < <(convert "$shot" txt:- | awk -F'[,: ]+' '
                /#(BFCDDB|99B4D1)/ { if (!n++ || $2 < y || ($2 == y && $1 < x)) { x = $1; y = $2 } }
                END { if (n) print x, y }') || true
            framed=""
            [ -n "${cx:-}" ] &&
                "$bin/demo-pixels" compare "$shot" "$cx" $((cy + 22)) "$work/window.png" &&
                framed=1 && break
            sleep 0.2
        done
        [ -n "${cx:-}" ] || fail "no caption on weston"
        [ -n "$framed" ] || {
            cp "$shot" "${E2E_KEEP:-/tmp}/wayland-e2e-weston.png" 2>/dev/null || true
            fail "the client area is not below the caption on weston"
        }
        # The title's text: black on the caption's left half.
        caption=$(convert "$shot" -crop "150x22+$cx+$cy" -format %c histogram:info:-)
        grep -q '#000000' <<<"$caption" || fail "no title in the caption on weston"
        echo "ok: on weston the demo is framed by us: caption at $cx,$cy with its title, the" \
            "client area below it as the headless demo draws it"
    fi
    kill -TERM "$app_pid"
    rc=0
    timeout 5 tail --pid="$app_pid" -f /dev/null || fail "the demo did not end on SIGTERM"
    wait "$app_pid" || rc=$?
    app_pid=""
    [ "$rc" -eq 0 ] || fail "the demo ended with code $rc on weston: $(cat "$work/demo.log")"
    echo "ok: on weston without a seat: $(grep -m1 'present 1 ' "$work/demo.log")"
    exit 0
fi
if [ "$mode" = kwin ]; then
    /usr/bin/python3 -c 'import dbus' 2>/dev/null || {
        echo "SKIP: the system Python has no D-Bus bindings (python3-dbus)"
        exit 77
    }
    display_session --server kwin-1.5 --screen 1200x900x24
    KT_PLATFORM=wayland WAYLAND_DEBUG=1 "$demo" >"$work/demo.log" 2>&1 &
    app_pid=$!
    KT_SCALE=1.5 "$bin/demo-pixels" window "$work/window.png"
    for i in $(seq 50); do
        /usr/bin/python3 "$here/kwin_screenshot.py" "$work/shot.png" 2>"$work/shot.log" &&
            out=$("$bin/demo-pixels" compare "$work/shot.png" 0 0 "$work/window.png") && break
        kill -0 "$app_pid" 2>/dev/null || fail "the demo ended: $(tail -3 "$work/demo.log")"
        [ "$i" -lt 50 ] || {
            cp "$work/shot.png" "${E2E_KEEP:-/tmp}/wayland-e2e-kwin.png" 2>/dev/null || true
            fail "KWin's picture of the window is not the headless demo's at 1.5:" \
                "${out:-$(cat "$work/shot.log")}"
        }
        sleep 0.1
    done
    shown=$(/usr/bin/python3 -c 'import struct, sys
w, h = struct.unpack(">II", open(sys.argv[1], "rb").read()[16:24])
print(f"{w}x{h}")' "$work/shot.png")
    # Every buffer made before the first one was shown: of the size KWin shows.
    made=$(sed -n '1,/wl_surface@[0-9]*\.attach(wl_buffer/p' "$work/demo.log" |
        sed -n 's/.*create_buffer(new id wl_buffer@[0-9]*, 0, \([0-9]*\), \([0-9]*\),.*/\1x\2/p' |
        sort -u | paste -sd ' ')
    [ "$made" = "$shown" ] || fail "the first frame was not at the device size $shown: $made"
    echo "ok: on KWin at 1.5 the first frame is $shown device pixels, and KWin shows it 1:1," \
        "as the headless demo draws it at KT_SCALE=1.5"
    exit 0
fi
if [ "$mode" = scale ]; then
    # An output whose logical size is whole at that scale, with room for the window.
    case $3 in
    1.5) display_session --server sway-1.5 --screen 1200x900x24 ;;
    2) display_session --server sway-2 --screen 1600x1000x24 ;;
    *) fail "no compositor at scale $3" ;;
    esac
elif [ "$mode" = outputs ]; then
    display_session --server sway-1+1.5 --screen 800x600x24
else
    display_session --server sway
fi

# window_rect TITLE: "X Y W H" of the client area of the window with that title, on the output.
window_rect() {
    swaymsg -t get_tree | python3 -c '
import json, sys
def walk(n):
    if n.get("name") == sys.argv[1] and n.get("pid"):
        r, w = n["rect"], n["window_rect"]
        print(r["x"] + w["x"], r["y"] + w["y"], w["width"], w["height"], n.get("shell") or "")
        sys.exit(0)
    for c in n.get("nodes", []) + n.get("floating_nodes", []):
        walk(c)
walk(json.load(sys.stdin))
sys.exit(1)' "$1"
}
# wait_window TITLE: waits up to 10 s for it to stand still (the compositor may float and move
# it after it appeared), then sets wx wy ww wh and shell.
wait_window() {
    local i last="" now
    for i in $(seq 100); do
        if now=$(window_rect "$1"); then
            if [ "$now" = "$last" ]; then
                read -r wx wy ww wh shell <<<"$now"
                return 0
            fi
            last=$now
        fi
        kill -0 "$app_pid" 2>/dev/null || fail "the program ended: $(cat "$work/demo.log")"
        sleep 0.1
    done
    fail "no window \"$1\" on the compositor; the program said: $(cat "$work/demo.log")"
}

# start_demo [NAME=VALUE...]: the demo on the Wayland platform with those settings, its output in
# demo.log; sets app_pid and waits for its window as wait_window does.
start_demo() {
    env "$@" KT_PLATFORM=wayland "$demo" >"$work/demo.log" 2>&1 &
    app_pid=$!
    wait_window "$demo_title"
}
# A frame of the window alone: its client area on the output, where it is now (the compositor
# may still be placing it).
shot() {
    read -r wx wy ww wh shell < <(window_rect "$demo_title") || fail "the window is gone"
    # One logical pixel more each way: at a fractional scale the last device row and column
    # may start inside the last logical one. Only the window's part is compared.
    grim -g "$wx,$wy $((ww + 1))x$((wh + 1))" "$work/shot.png"
}

if [ "$mode" = lost-display ]; then
    "$demo" 2>"$work/demo.log" &
    app_pid=$!
    wait_window "$demo_title"
    kill "$display_server_pid"
    for _ in $(seq 20); do
        kill -0 "$app_pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$app_pid" 2>/dev/null; then
        kill -9 "$app_pid"
        fail "still running two seconds after the compositor went away"
    fi
    set +e
    wait "$app_pid"
    rc=$?
    set -e
    app_pid=""
    out=$(cat "$work/demo.log")
    [ "$rc" -eq 1 ] || fail "exit code $rc, expected 1 ($out)"
    [ "$(printf '%s\n' "$out" | wc -l)" -eq 1 ] || fail "expected one line, got: $out"
    echo "ok: $out"
    exit 0
fi

if [ "$mode" = scale ]; then
    scale=$3
    KT_PLATFORM=wayland KT_TRACE=1 "$demo" >"$work/demo.log" 2>&1 &
    app_pid=$!
    wait_window "$demo_title"
    KT_SCALE=$scale "$bin/demo-pixels" window "$work/window.png"
    for _ in $(seq 30); do
        shot
        if out=$("$bin/demo-pixels" compare "$work/shot.png" 0 0 "$work/window.png"); then
            echo "ok: at $scale the window is drawn at the device size and shown 1:1," \
                "as the headless demo draws it at KT_SCALE=$scale ($(grep -m1 'present 1' "$work/demo.log"))"
            exit 0
        fi
        sleep 0.1
    done
    cp "$work/shot.png" "${E2E_KEEP:-/tmp}/wayland-e2e-scale.png" 2>/dev/null || true
    fail "at $scale the window is not the headless demo's at KT_SCALE=$scale: $out"
fi

if [ "$mode" = outputs ]; then
    start_demo
    logical="${ww}x$wh" lw=$ww lh=$wh
    # shown_at SCALE WHERE: waits up to 5 s for the window to be the headless demo's at SCALE.
    shown_at() {
        local picture="$work/window-$1.png" out=""
        [ -f "$picture" ] || KT_SCALE=$1 "$bin/demo-pixels" window "$picture"
        for _ in $(seq 50); do
            shot
            [ "$ww" -ge "$lw" ] && [ "$ww" -le $((lw + 1)) ] && [ "$wh" -ge "$lh" ] &&
                [ "$wh" -le $((lh + 1)) ] && out=$("$bin/demo-pixels" compare "$work/shot.png" 0 0 "$picture") && {
                echo "ok: $2: drawn at $1, to the pixel, ${ww}x$wh on the outputs"
                return 0
            }
            sleep 0.1
        done
        cp "$work/shot.png" "${E2E_KEEP:-/tmp}/wayland-e2e-outputs-$1.png" 2>/dev/null || true
        fail "$2: not the headless demo's window at $1 (${ww}x$wh, was $logical): $out"
    }
    # move_to OUTPUT: the window to that output, at its top left (whole device pixels there).
    move_to() {
        swaymsg "[app_id=SwitchDemo] move to output $1" >/dev/null
        swaymsg "[app_id=SwitchDemo] move position 0 0" >/dev/null
    }
    shown_at 1 "on HEADLESS-1 at 1"
    move_to HEADLESS-2
    shown_at 1.5 "moved to HEADLESS-2 at 1.5"
    swaymsg output HEADLESS-2 scale 2 >/dev/null
    swaymsg "[app_id=SwitchDemo] move position 0 0" >/dev/null
    shown_at 2 "HEADLESS-2's scale changed to 2"
    move_to HEADLESS-1
    shown_at 1 "moved back to HEADLESS-1 at 1"
    move_to HEADLESS-2
    shown_at 2 "moved to HEADLESS-2 again"
    # The output goes away under the window (sway leaves it where it was, on no output, and the
    # scale stays); moved to the other output, it takes that one's.
    swaymsg output HEADLESS-2 disable >/dev/null
    move_to HEADLESS-1
    shown_at 1 "HEADLESS-2 gone, moved to HEADLESS-1"
    exit 0
fi

if [ "$mode" = sdl ]; then
    KT_PLATFORM=sdl SDL_VIDEODRIVER=wayland "$demo" >"$work/demo.log" 2>&1 &
    app_pid=$!
    wait_window "$demo_title"
    "$bin/demo-pixels" window "$work/window.png"
    for _ in $(seq 30); do
        shot
        if out=$("$bin/demo-pixels" compare "$work/shot.png" 0 0 "$work/window.png"); then
            echo "ok: the SDL platform's window on sway, ${ww}x$wh, as the headless demo draws it"
            exit 0
        fi
        sleep 0.1
    done
    cp "$work/shot.png" "${E2E_KEEP:-/tmp}/wayland-e2e-sdl.png" 2>/dev/null || true
    fail "the SDL window is not the demo's picture: $out"
fi

key() { wtype -k "$1"; }
# Each wtype brings a virtual keyboard and takes it away when done: one that stays keeps the
# seat's keyboard, so that the compositor need not give the window a new one for each key.
hold_keyboard() {
    wtype -s 3600000 &
    holder=$!
    trap 'kill "$holder" 2>/dev/null || true; display_session_end' EXIT
    sleep 0.3
}
ctrl() { wtype -M ctrl -k "$1" -m ctrl; }

if [ "$mode" = keys ]; then
    # key-events prints what the platform makes of each key.
    demo_title="Key events"
    # A keyboard that is there before the program starts (the other modes' come after it).
    hold_keyboard
    KT_PLATFORM=wayland "$bin/key-events" >"$work/keys.log" 2>"$work/demo.log" &
    app_pid=$!
    wait_window "$demo_title"
    lines() { sed -n '/^\(down\|up\|text\)/p' "$work/keys.log"; }
    # expect_lines WANT...: waits up to 3 s for the key lines since the last call to be WANT.
    seen=0
    expect_lines() {
        local want got
        want=$(printf '%s\n' "$@")
        for _ in $(seq 30); do
            got=$(lines | tail -n +$((seen + 1)))
            [ "$got" = "$want" ] && break
            sleep 0.1
        done
        [ "$got" = "$want" ] || fail "expected:"$'\n'"$want"$'\n'"got:"$'\n'"$got"
        seen=$((seen + $#))
    }
    mkfifo "$work/pointer"
    "$bin/virtual-pointer" <"$work/pointer" &
    pointer_pid=$!
    exec {pointer}>"$work/pointer"
    trap 'exec {pointer}>&-; kill "$holder" "$pointer_pid" 2>/dev/null || true; display_session_end' EXIT
    echo "move $((wx + 50)) $((wy + 50))" >&"$pointer"
    # Shift held on a click before any key: the keyboard's modifiers without its keymap read.
    wtype -M shift -s 1000 -m shift &
    sleep 0.5
    echo "click left" >&"$pointer"
    wait $!
    presses() { sed -n '/^press/p' "$work/keys.log"; }
    for _ in $(seq 30); do
        [ -n "$(presses)" ] && break
        sleep 0.1
    done
    [ "$(presses)" = "press 0 mods 9" ] || fail "a click with Shift held gave: $(presses | paste -sd ' ')"
    echo "ok: a click before any key has Shift as the keyboard holds it"
    wtype "aÄ"
    expect_lines "down 65 mods 0" "text a" "up 65 mods 0" "text Ä"
    echo "ok: keys and the text they type; a key of no virtual key types only its text"
    # wtype holds modifiers through the virtual keyboard's modifier state, not as keys.
    wtype -M shift -k Up -m shift
    expect_lines "down 38 mods 1" "up 38 mods 1"
    wtype -M ctrl -k a -m ctrl
    expect_lines "down 65 mods 4" "up 65 mods 4"
    wtype -k Up
    expect_lines "down 38 mods 0" "up 38 mods 0"
    echo "ok: Shift and Ctrl on the keys they hold, and gone after; Ctrl+A types no text"
    # Held for a second: repeats at the compositor's rate after its delay (sway: 25/s, 600 ms).
    wtype -P space -s 1000 -p space
    sleep 0.3
    repeats=$(lines | tail -n +$((seen + 1)) | grep -c '^down 32 mods 0 repeat$' || true)
    [ "$repeats" -ge 5 ] && [ "$repeats" -le 15 ] ||
        fail "$repeats repeats of a key held for 1 s: $(lines | tail -n +$((seen + 1)) | sort | uniq -c)"
    lines | tail -n 2 | grep -qx 'up 32 mods 0' || fail "no release after the repeats"
    echo "ok: a key held for 1 s repeated $repeats times, then was released"
    # The wheel, from our virtual pointer: a notch each way, away from the user positive.
    for w in "wheel -1" "wheel 1" "hwheel -1" "hwheel 1"; do echo "$w" >&"$pointer"; done
    wheel_lines() { sed -n '/wheel/p' "$work/keys.log"; }
    want=$(printf '%s\n' "wheel 120" "wheel -120" "hwheel -120" "hwheel 120")
    for _ in $(seq 30); do
        [ "$(wheel_lines)" = "$want" ] && break
        sleep 0.1
    done
    [ "$(wheel_lines)" = "$want" ] || fail "the wheel gave: $(wheel_lines | paste -sd ' ')"
    echo "ok: the wheel up, down, left and right, a notch each: $(wheel_lines | paste -sd ' ')"
    exit 0
fi

if [ "$mode" = desktop ]; then
    # desktop-window: a switch at 20, 20 with a hint and a popup menu, an edit box at 20, 150.
    demo_title="Desktop test"
    "$bin/desktop-window" >"$work/demo.log" 2>&1 &
    app_pid=$!
    wait_window "$demo_title"
    hold_keyboard
    mkfifo "$work/pointer"
    "$bin/virtual-pointer" <"$work/pointer" &
    pointer_pid=$!
    exec {pointer}>"$work/pointer"
    trap 'exec {pointer}>&-; kill "$holder" "$pointer_pid" 2>/dev/null || true; display_session_end' EXIT
    # region X Y W H: a digest of those pixels of the window as they are on the output now.
    region() { grim -g "$((wx + $1)),$((wy + $2)) $3x$4" - | md5sum; }
    # until SECONDS TEST...: runs TEST every 0.1 s until it succeeds.
    until_true() {
        local tries=$(($1 * 10))
        shift
        for ((; tries > 0; tries--)); do
            "$@" && return 0
            sleep 0.1
        done
        return 1
    }
    # Right of the cursor, inside where the hint shows below the pointer.
    hint_rect=(59 64 10 6)
    echo "move $((wx + 300)) $((wy + 200))" >&"$pointer"
    sleep 0.3
    no_hint=$(region "${hint_rect[@]}")
    echo "move $((wx + 31)) $((wy + 41))" >&"$pointer"
    shown() { [ "$(region "${hint_rect[@]}")" != "$no_hint" ]; }
    hidden() { [ "$(region "${hint_rect[@]}")" = "$no_hint" ]; }
    until_true 3 shown || fail "no hint below the pointer resting on the switch"
    echo "ok: the switch's hint shows below the pointer (an xdg_popup)"
    echo "click left" >&"$pointer"
    until_true 3 hidden || fail "a click did not hide the hint"
    echo "ok: a click hides the hint"
    # The switch has the focus; the menu key opens its menu at the switch, Escape closes it.
    echo "move $((wx + 300)) $((wy + 200))" >&"$pointer"
    menu_rect=(22 22 10 4)
    sleep 0.5
    no_menu=$(region "${menu_rect[@]}")
    key Menu
    menu_open() { [ "$(region "${menu_rect[@]}")" != "$no_menu" ]; }
    menu_closed() { [ "$(region "${menu_rect[@]}")" = "$no_menu" ]; }
    until_true 3 menu_open || fail "the menu key opened no menu"
    key Escape
    until_true 3 menu_closed || fail "Escape did not close the menu"
    echo "ok: the menu key opens the switch's menu at the switch, Escape closes it"
    # The edit box takes the focus from a click; its caret blinks.
    echo "move $((wx + 25)) $((wy + 160))" >&"$pointer"
    echo "click left" >&"$pointer"
    echo "move $((wx + 300)) $((wy + 200))" >&"$pointer"
    seen=$(for _ in $(seq 30); do region 22 152 12 17; sleep 0.1; done | sort -u | wc -l)
    [ "$seen" -ge 2 ] || fail "the edit box's caret did not blink"
    echo "ok: the caret blinks"
    exit 0
fi

if [ "$mode" = clipboard ]; then
    command -v wl-copy >/dev/null || {
        echo "SKIP: wl-copy is missing"
        exit 77
    }
    start_demo
    hold_keyboard
    for _ in $(seq 9); do key Tab; done # the switch, the panel's eight, the edit box
    clipboard_is() { timeout 5 wl-paste -n 2>/dev/null | cmp -s - "$1"; }
    # An owner that never answers: the paste gives up, the keys after it arrive.
    printf 'never sent' >"$work/stalled.txt"
    wl-copy --foreground <"$work/stalled.txt" &
    sender=$!
    wait_until 5 clipboard_is "$work/stalled.txt" || fail "stalled owner: wl-copy did not take the clipboard"
    kill -STOP "$sender"
    ctrl a
    ctrl v
    key z
    ctrl a
    ctrl c
    printf z >"$work/z.txt"
    wait_until 10 clipboard_is "$work/z.txt" || fail "stalled owner: the keys after the paste did not arrive"
    kill -CONT "$sender"
    kill "$sender" 2>/dev/null || true
    echo "ok: a paste from an owner that never answers gave up, and the keys after it arrived"
    # Megabytes in an edit box take seconds under the sanitizers: the waits are long.
    for size in 1 1048576 3145728; do
        LC_ALL=C awk -v n="$size" 'BEGIN {
            do { r = sprintf("%07d grüße €; ", i++); printf "%s", r; t += length(r) } while (t < n)
        }' >"$work/text.txt"
        bytes=$(stat -c %s "$work/text.txt")
        wl-copy --foreground <"$work/text.txt" &
        sender=$!
        wait_until 5 clipboard_is "$work/text.txt" || fail "$bytes bytes: wl-copy did not take the clipboard"
        start=$(date +%s%N)
        ctrl a
        ctrl v
        ctrl a
        ctrl c
        # wl-copy ends when it loses the clipboard: to the demo's copy.
        wait_until 60 eval '! kill -0 "$sender" 2>/dev/null' ||
            fail "$bytes bytes: the demo's copy did not take the clipboard from wl-copy"
        wait "$sender" 2>/dev/null || true
        wait_until 60 clipboard_is "$work/text.txt" ||
            fail "$bytes bytes pasted, $(timeout 5 wl-paste -n | wc -c) came back"
        echo "ok: $bytes bytes in and out in $((($(date +%s%N) - start) / 1000000)) ms"
        cat "$work/text.txt" "$work/text.txt" >"$work/twice.txt"
        key End
        ctrl v
        ctrl a
        ctrl c
        wait_until 60 clipboard_is "$work/twice.txt" ||
            fail "$bytes bytes: pasting its own clipboard gave $(timeout 5 wl-paste -n | wc -c) bytes"
        echo "ok: $bytes bytes, pasted from the demo's own clipboard"
    done
    exit 0
fi

# pointer_start: our virtual pointer, fed through $pointer.
pointer_start() {
    holder=${holder:-}
    mkfifo "$work/pointer"
    "$bin/virtual-pointer" <"$work/pointer" &
    pointer_pid=$!
    exec {pointer}>"$work/pointer"
    trap 'exec {pointer}>&-; kill "$holder" "$pointer_pid" 2>/dev/null || true; display_session_end' EXIT
}
until_true() {
    local tries=$(($1 * 10))
    shift
    for ((; tries > 0; tries--)); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

if [ "$mode" = message-box ]; then
    # message-box-form shows an error in the platform's box at each left click (see
    # message_box_e2e.sh for X11).
    KT_PLATFORM=wayland "$bin/message-box-form" >"$work/form.log" 2>"$work/demo.log" &
    app_pid=$!
    wait_window "Message box owner"
    read -r fx fy fw fh _ <<<"$wx $wy $ww $wh"
    hold_keyboard
    pointer_start
    logged() { grep -qx "$1" "$work/form.log"; }
    box_up() { window_rect "Message box test" >/dev/null; }
    box_gone() { ! box_up; }
    i=0
    for closer in Return KP_Enter Escape space click close; do
        i=$((i + 1))
        echo "move $((fx + 20)) $((fy + 10 + i))" >&"$pointer"
        echo "click left" >&"$pointer"
        until_true 10 box_up || fail "no box after a click ($(cat "$work/demo.log"))"
        wait_window "Message box test"
        if [ "$i" = 1 ]; then
            # Where the compositor's rectangle and the client area part (a pixel, with sway's
            # border), from where that click landed.
            read -r _ _ lx ly < <(grep -m1 '^down left ' "$work/form.log")
            dx=$((lx - 20)) dy=$((ly - 11))
            grim -g "$wx,$wy ${ww}x$wh" "$work/box.png"
            cp "$work/box.png" "${E2E_KEEP:-/tmp}/wayland-e2e-box.png" 2>/dev/null || true
            face=$(convert "$work/box.png" -crop 1x1+3+3 -format %c histogram:info:-)
            grep -q '#F0F0F0' <<<"$face" || fail "the box's face is $face"
            top=$(convert "$work/box.png" -crop "100%x40%+0+0" -format %c histogram:info:-)
            grep -q '#000000' <<<"$top" || fail "no text at the top of the box"
        fi
        # On the form, beside the box: the form hears of it once the box is gone.
        bx=$((fx + 5)) by=$((fy + fh - 5 - i))
        if [ "$by" -ge "$wy" ] && [ "$by" -lt $((wy + wh)) ] && [ "$bx" -ge "$wx" ]; then
            fail "the box covers the whole form"
        fi
        echo "move $bx $by" >&"$pointer"
        echo "click right" >&"$pointer"
        sleep 0.3
        logged "down right $((5 + dx)) $((fh - 5 - i + dy))" && fail "the form got a click while the box was up"
        box_up || fail "the box went at a click beside it"
        # The click raised the form over the box and gave it the keyboard (no compositor
        # keeps a dialog over its parent): the user brings the box back.
        swaymsg "[title=\"^Message box test\$\"] focus" >/dev/null
        sleep 0.3
        case $closer in
        click)
            # The OK button's frame is the lowest black row of the middle column.
            grim -g "$wx,$wy ${ww}x$wh" "$work/box.png"
            row=$(convert "$work/box.png" -crop "1x$wh+$((ww / 2))+0" txt:- |
                awk -F'[,:]' '/#000000/ { y = $2 } END { print y }')
            [ -n "$row" ] || fail "no OK button in the box"
            echo "move $((wx + ww / 2)) $((wy + row - 5))" >&"$pointer"
            echo "click left" >&"$pointer"
            ;;
        close) swaymsg "[title=\"^Message box test\$\"] kill" >/dev/null ;;
        *) key "$closer" ;;
        esac
        until_true 5 box_gone || fail "$closer did not end the box"
        until_true 5 logged "down right $((5 + dx)) $((fh - 5 - i + dy))" ||
            fail "the click made while the box was up was lost after $closer"
        kill -0 "$app_pid" 2>/dev/null || fail "the program ended with the box ($closer)"
        echo "ok: $closer ended the box, and the form got the click made meanwhile"
    done
    exit 0
fi

if [ "$mode" = frame ]; then
    # sway hands a floating window that asks for it its own frame (client_side): ours. A
    # sizing border of 4 pixels and a caption of 22 around the client area, the close button
    # 18 x 16 at 2 pixels from the caption's right end.
    start_demo KT_WAYLAND_FRAME=client
    "$bin/demo-pixels" window "$work/window.png"
    read -r cw ch < <(identify -format '%w %h\n' "$work/window.png")
    for _ in $(seq 30); do
        read -r wx wy ww wh shell < <(window_rect "$demo_title") || fail "the window is gone"
        grim -g "$wx,$wy ${ww}x$wh" "$work/shot.png"
        [ "$ww" -eq $((cw + 8)) ] && [ "$wh" -eq $((ch + 30)) ] &&
            "$bin/demo-pixels" compare "$work/shot.png" 4 26 "$work/window.png" && break
        sleep 0.1
    done
    [ "$ww" -eq $((cw + 8)) ] && [ "$wh" -eq $((ch + 30)) ] ||
        fail "the window is ${ww}x$wh, not the client area's ${cw}x$ch and the frame"
    "$bin/demo-pixels" compare "$work/shot.png" 4 26 "$work/window.png" || {
        cp "$work/shot.png" "${E2E_KEEP:-/tmp}/wayland-e2e-frame.png" 2>/dev/null || true
        fail "the client area is not inside our frame"
    }
    caption=$(convert "$work/shot.png" -crop "150x22+4+4" -format %c histogram:info:-)
    grep -q '#99B4D1' <<<"$caption" || fail "the caption is not active: $caption"
    grep -q '#000000' <<<"$caption" || fail "no title in the caption"
    # The border all round: raised edges, light at the top left, dark at the bottom right.
    pixel() { convert "$work/shot.png" -crop "1x1+$1+$2" -format %c histogram:info:- | grep -o '#[0-9A-F]\{6\}'; }
    for at in "0 0 E3E3E3" "0 $((wh / 2)) E3E3E3" "$((ww - 1)) $((wh / 2)) 696969" \
        "$((ww / 2)) $((wh - 1)) 696969" "$((ww - 1)) $((wh - 1)) 696969"; do
        read -r x y want <<<"$at"
        [ "$(pixel "$x" "$y")" = "#$want" ] || fail "the frame at $x,$y is $(pixel "$x" "$y"), not #$want"
    done
    echo "ok: the window in our frame (${ww}x$wh), its active caption with the title, the" \
        "client area inside as the headless demo draws it"
    pointer_start
    echo "move $((wx + ww - 4 - 2 - 9)) $((wy + 4 + 11))" >&"$pointer"
    echo "click left" >&"$pointer"
    timeout 5 tail --pid="$app_pid" -f /dev/null || fail "a click on the close button did not end the demo"
    rc=0
    wait "$app_pid" || rc=$?
    app_pid=""
    [ "$rc" -eq 0 ] || fail "the demo ended with code $rc at its close button: $(cat "$work/demo.log")"
    echo "ok: a click on our close button ends the demo as the form's close does (code 0)"
    exit 0
fi

# wait_for_line SECONDS FILE TEXT: until the line TEXT is in FILE.
wait_for_line() {
    local tries=$(($1 * 10))
    for ((; tries > 0; tries--)); do
        grep -qxF "$3" "$2" 2>/dev/null && return 0
        sleep 0.1
    done
    return 1
}
# edit_text: the edit box's whole text, through Ctrl+A, Ctrl+C and the clipboard.
edit_text() {
    ctrl a
    ctrl c
    sleep 0.3
    timeout 5 wl-paste -n 2>/dev/null
}
# until_text SECONDS WANT: until the edit box holds WANT.
until_text() {
    local tries=$(($1 * 2)) got=""
    for ((; tries > 0; tries--)); do
        got=$(edit_text) && [ "$got" = "$2" ] && return 0
    done
    echo "$got"
    return 1
}

if [ "$mode" = input-method ]; then
    command -v wl-paste >/dev/null || {
        echo "SKIP: wl-paste is missing"
        exit 77
    }
    start_demo
    hold_keyboard
    for _ in $(seq 9); do key Tab; done # the switch, the panel's eight, the edit box
    # The input method comes while the edit box has the focus: the compositor then enters the
    # demo's text input, which enables itself.
    mkfifo "$work/im"
    "$bin/input-method" <"$work/im" >"$work/im.log" 2>&1 &
    im_pid=$!
    exec {im}>"$work/im"
    trap 'exec {im}>&-; kill "$holder" "$im_pid" 2>/dev/null || true; display_session_end' EXIT
    wait_for_line 5 "$work/im.log" activate ||
        fail "the edit box's text input did not become active: $(cat "$work/im.log")"
    echo "ok: the edit box with the focus enables its text input for the input method"
    # What is being composed is not shown, and breaks nothing; the commit is typed text.
    echo "preedit abc" >&"$im"
    echo "commit é€ü" >&"$im"
    for _ in $(seq 50); do
        [ "$(grep -cx sent "$work/im.log")" -ge 2 ] && break
        sleep 0.1
    done
    [ "$(grep -cx sent "$work/im.log")" -ge 2 ] ||
        fail "the input method did not send both: $(cat "$work/im.log")"
    key k # the keyboard's own text, once
    out=$(until_text 5 "é€ük") || fail "the edit box holds \"$out\", not \"é€ük\""
    echo "ok: the input method's \"é€ü\" and a typed k reach the edit box, each once"
    "$bin/demo-pixels" edit "é€ük" "$work/edit.png" entered
    read -r _ ex ey _ _ < <("$bin/demo-pixels" layout | grep '^edit ')
    for i in $(seq 30); do
        shot
        "$bin/demo-pixels" compare "$work/shot.png" "$ex" "$ey" "$work/edit.png" >/dev/null && break
        [ "$i" -lt 30 ] || fail "the edit box does not show \"é€ük\" as the demo draws it"
        sleep 0.1
    done
    echo "ok: the edit box shows it"
    key Tab # away from the edit box: the text input is disabled
    wait_for_line 5 "$work/im.log" deactivate ||
        fail "leaving the edit box did not disable the text input: $(cat "$work/im.log")"
    echo "ok: leaving the edit box disables its text input"
    # Back with Shift+Tab (the text input entered already): enabled again; the commit replaces
    # the text that entering selected.
    wtype -M shift -k Tab -m shift
    for _ in $(seq 50); do
        [ "$(grep -cx activate "$work/im.log")" -ge 2 ] && break
        sleep 0.1
    done
    [ "$(grep -cx activate "$work/im.log")" -ge 2 ] ||
        fail "coming back to the edit box did not enable its text input: $(cat "$work/im.log")"
    echo "commit ß" >&"$im"
    out=$(until_text 5 "ß") || fail "the edit box holds \"$out\", not \"ß\""
    echo "ok: back in the edit box, the input method's text replaces the selection"
    exit 0
fi

if [ "$mode" = primary ]; then
    command -v wl-copy >/dev/null || {
        echo "SKIP: wl-copy is missing"
        exit 77
    }
    start_demo
    hold_keyboard
    mkfifo "$work/pointer"
    "$bin/virtual-pointer" <"$work/pointer" &
    pointer_pid=$!
    exec {pointer}>"$work/pointer"
    trap 'exec {pointer}>&-; kill "$holder" "$pointer_pid" 2>/dev/null || true; display_session_end' EXIT
    for _ in $(seq 9); do key Tab; done
    primary_is() { [ "$(timeout 5 wl-paste --primary -n 2>/dev/null)" = "$1" ]; }
    wtype "hello world"
    wtype -M shift -k Home -m shift
    for _ in $(seq 30); do primary_is "hello world" && break; sleep 0.1; done
    primary_is "hello world" ||
        fail "Shift+Home did not offer the selection: the primary selection is \"$(timeout 5 wl-paste --primary -n)\""
    echo "ok: a selection made with Shift+Home is the primary selection"
    wl-copy --primary "XY"
    for _ in $(seq 30); do primary_is XY && break; sleep 0.1; done
    read -r _ ex ey ew eh < <("$bin/demo-pixels" layout | grep '^edit ')
    # A middle click right of the text: pasted at its end.
    echo "move $((wx + ex + ew - 4)) $((wy + ey + eh / 2))" >&"$pointer"
    echo "click middle" >&"$pointer"
    echo "move $((wx + ww + 40)) $((wy + wh + 40))" >&"$pointer"
    out=$(until_text 5 "hello worldXY") || fail "after a middle click the edit box holds \"$out\""
    echo "ok: a middle click pastes the primary selection at the point"
    exit 0
fi

[ "$mode" = input ] || fail "unknown mode $mode"
layout=$("$bin/demo-pixels" layout)
read -r _ sx sy sw sh < <(grep '^switch ' <<<"$layout")
read -r _ ex ey _ _ < <(grep '^edit ' <<<"$layout")
px=() py=() pw=() ph=()
while read -r _ i l t w h; do
    px[i]=$l py[i]=$t pw[i]=$w ph[i]=$h
done < <(grep '^panelswitch ' <<<"$layout")

picture() {
    local f="$work/$1-$2x$3-$4.png"
    [ -f "$f" ] || "$bin/switch-render" --width "$2" --height "$3" --mode "$1" --position "$4" \
        --background clBtnFace --output "$f" >/dev/null
    echo "$f"
}

# Not through Select's choice alone: the test is of the Wayland platform.
start_demo
[ "$shell" = xdg_shell ] || fail "the window is not a native Wayland one (shell: $shell)"
echo "window at $wx,$wy, ${ww}x$wh ($shell) on $WAYLAND_DISPLAY"

# The whole client area as the headless demo first draws it.
"$bin/demo-pixels" window "$work/window.png"
for i in $(seq 30); do
    shot
    out=$("$bin/demo-pixels" compare "$work/shot.png" 0 0 "$work/window.png") && break
    [ "$i" -lt 30 ] || {
        cp "$work/shot.png" "${E2E_KEEP:-/tmp}/wayland-e2e-window.png" 2>/dev/null || true
        fail "the first frame is not the headless demo's: $out"
    }
    sleep 0.1
done
echo "step 0 ok: the window to the pixel"

step=0
edit_focus=""
expect() {
    local text=$1 check what pos r out why=""
    shift
    step=$((step + 1))
    local editref="$work/edit$step.png"
    "$bin/demo-pixels" edit "$text" "$editref" ${edit_focus:+"$edit_focus"}
    local regions=("edit box" "$ex" "$ey" "$editref")
    for check in "$@"; do
        what=${check%%=*} pos=${check#*=}
        if [ "$what" = s ]; then
            regions+=(switch "$sx" "$sy" "$(picture decimal "$sw" "$sh" "$pos")")
        else
            regions+=("panel switch $what" "${px[what]}" "${py[what]}"
                "$(picture hexadecimal "${pw[what]}" "${ph[what]}" "$((16#$pos))")")
        fi
    done
    for _ in $(seq 30); do
        shot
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
    cp "$work/shot.png" "${E2E_KEEP:-/tmp}/wayland-e2e-step$step.png" 2>/dev/null || true
    fail "step $step: expected edit box \"$text\" and $*; $why"
}
hold_keyboard
# A mouse of our own (virtual-pointer), there from the start as the keyboard is.
mkfifo "$work/pointer"
"$bin/virtual-pointer" <"$work/pointer" &
pointer_pid=$!
exec {pointer}>"$work/pointer"
trap 'exec {pointer}>&-; kill "$holder" "$pointer_pid" 2>/dev/null || true; display_session_end' EXIT
echo "move $((wx + ww + 40)) $((wy + wh + 40))" >&"$pointer"

expect "" s=4 1=1 2=0 3=4 4=A 5=0 6=2 7=2 8=F
# The switch has the focus from the start.
key space
expect "5" s=5
key Up
expect "6" s=6
key Down
key Down
expect "4" s=4
for k in Up Up Up Up Up Up; do key "$k"; done # one past the end is ignored
expect "9" s=9
key space # wraps
expect "0" s=0
# Tab goes through the panel's switches in order; each takes the keys.
key Tab
key space
expect "204A022F" 1=2
key Tab
key Up
expect "214A022F" 2=1
for _ in 3 4 5 6 7 8; do key Tab; done
key space # at F: wraps
expect "214A0220" 8=0
key Tab
edit_focus=entered
expect "214A0220"
# Typed text replaces the selection; Home puts the caret where demo-pixels draws it.
wtype "k7"
key Home
edit_focus=focused
expect "k7"

# Clicks take no focus: the edit box keeps it.
# The compositor draws the cursor into its frames (grim's too): after a click it goes aside.
click() {
    echo "move $((wx + $1)) $((wy + $2))" >&"$pointer"
    echo "click $3" >&"$pointer"
    echo "move $((wx + ww + 40)) $((wy + wh + 40))" >&"$pointer"
}
click $((sx + sw / 2)) $((sy + sh / 2)) left
expect "1" s=1
click $((sx + sw / 2)) $((sy + sh / 2)) right
click $((sx + sw / 2)) $((sy + sh / 2)) right # at 0: stays
click $((sx + sw / 2)) $((sy + sh / 2)) left
expect "1" s=1
click $((px[4] + pw[4] / 2)) $((py[4] + ph[4] / 2)) left
expect "214B0220" 4=B
click $((px[3] + pw[3] / 2)) $((py[3] + ph[3] / 2)) right
expect "213B0220" 3=3 4=B
# A press released outside the window steps nothing; the next click still does.
echo "move $((wx + sx + sw / 2)) $((wy + sy + sh / 2))" >&"$pointer"
echo "down left" >&"$pointer"
echo "move $((wx + ww + 20)) $((wy + wh + 20))" >&"$pointer"
echo "up left" >&"$pointer"
click $((px[8] + pw[8] / 2)) $((py[8] + ph[8] / 2)) left
expect "213B0221" s=1 8=1

kill -TERM "$app_pid"
rc=0
timeout 5 tail --pid="$app_pid" -f /dev/null || fail "the demo did not end on SIGTERM"
wait "$app_pid" || rc=$?
app_pid=""
[ "$rc" -eq 0 ] || fail "the demo ended with code $rc on SIGTERM"
echo "ok: $step steps on Wayland"
