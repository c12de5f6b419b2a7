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
#   wayland_e2e.sh input-method BIN an input method of our own (input-method) commits "é€ü" to
#                                   the edit box with the focus, which shows it; keys typed
#                                   meanwhile arrive once; leaving the box disables its text input,
#                                   coming back enables it again
#   wayland_e2e.sh primary BIN      the primary selection against wl-clipboard: the edit box's
#                                   selection is offered, a middle click pastes another's
#   wayland_e2e.sh sdl BIN          the demo on the SDL platform shows its window there too
#   wayland_e2e.sh weston BIN       on weston's headless backend, which has no seat: the demo
#                                   presents its first frame and ends on SIGTERM with code 0
# Exit code 77 (skipped) where sway, grim, wtype or swaymsg is missing.
set -euo pipefail
mode=$1
bin=$2
here=$(cd "$(dirname "$0")" && pwd)
demo="$bin/SwitchDemo"
for tool in sway swaymsg grim wtype setpriv; do
    command -v "$tool" >/dev/null || {
        echo "SKIP: $tool is missing"
        exit 77
    }
done
demo_title=$("$bin/demo-pixels" title)
# shellcheck source=../../scripts/display.sh
. "$here/../../scripts/display.sh"
if [ "$mode" = weston ]; then
    command -v weston >/dev/null || {
        echo "SKIP: weston is missing"
        exit 77
    }
    # No seat, no decorations, no screenshots: the demo must start, draw and end all the same.
    display_session --server weston
    KT_PLATFORM=wayland KT_TRACE=1 "$demo" >"$work/demo.log" 2>&1 &
    app_pid=$!
    for _ in $(seq 100); do
        grep -q 'present 1 ' "$work/demo.log" && break
        kill -0 "$app_pid" 2>/dev/null || break
        sleep 0.1
    done
    grep -q 'present 1 ' "$work/demo.log" || fail "no frame on weston: $(cat "$work/demo.log")"
    kill -TERM "$app_pid"
    rc=0
    timeout 5 tail --pid="$app_pid" -f /dev/null || fail "the demo did not end on SIGTERM"
    wait "$app_pid" || rc=$?
    app_pid=""
    [ "$rc" -eq 0 ] || fail "the demo ended with code $rc on weston: $(cat "$work/demo.log")"
    echo "ok: on weston without a seat: $(grep -m1 'present 1 ' "$work/demo.log")"
    exit 0
fi
if [ "$mode" = scale ]; then
    # An output whose logical size is whole at that scale, with room for the window.
    case $3 in
    1.5) display_session --server sway-1.5 --screen 1200x900x24 ;;
    2) display_session --server sway-2 --screen 1600x1000x24 ;;
    *) fail "no compositor at scale $3" ;;
    esac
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
    KT_PLATFORM=wayland "$bin/key-events" >"$work/keys.log" 2>"$work/demo.log" &
    app_pid=$!
    wait_window "$demo_title"
    hold_keyboard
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
    mkfifo "$work/pointer"
    "$bin/virtual-pointer" <"$work/pointer" &
    pointer_pid=$!
    exec {pointer}>"$work/pointer"
    trap 'exec {pointer}>&-; kill "$holder" "$pointer_pid" 2>/dev/null || true; display_session_end' EXIT
    echo "move $((wx + 50)) $((wy + 50))" >&"$pointer"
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
    KT_PLATFORM=wayland "$demo" >"$work/demo.log" 2>&1 &
    app_pid=$!
    wait_window "$demo_title"
    hold_keyboard
    for _ in $(seq 9); do key Tab; done # the switch, the panel's eight, the edit box
    wait_until() {
        local tries=$(($1 * 10))
        shift
        for ((; tries > 0; tries--)); do
            "$@" && return 0
            sleep 0.1
        done
        return 1
    }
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
    KT_PLATFORM=wayland "$demo" >"$work/demo.log" 2>&1 &
    app_pid=$!
    wait_window "$demo_title"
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
    KT_PLATFORM=wayland "$demo" >"$work/demo.log" 2>&1 &
    app_pid=$!
    wait_window "$demo_title"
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
KT_PLATFORM=wayland "$demo" >"$work/demo.log" 2>&1 &
app_pid=$!
wait_window "$demo_title"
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
