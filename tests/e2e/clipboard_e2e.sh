#!/usr/bin/env bash
# SwitchDemo's edit box and another X client's clipboard (xclip), under a private Xvfb: each text
# goes in with Ctrl+V and comes back out with Ctrl+C, and must arrive byte for byte both times;
# then the demo pastes its own clipboard. Large texts cross in pieces (ICCCM's INCR): xclip sends
# that way from 1 MiB on, the demo above the server's largest request (256 KiB on Xvfb). First, an
# owner that never answers: the paste gives up, and the keys typed meanwhile still arrive; one that
# sends slowly, whose paste gives up after 3 s in all; then an owner of Latin-1 text. Last, PRIMARY
# both ways.
#   clipboard_e2e.sh BIN
set -euo pipefail
bin=$1
here=$(cd "$(dirname "$0")" && pwd)
demo="$bin/SwitchDemo"
demo_title=$("$bin/demo-pixels" title) # as the demo's form gives it

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# name and size in bytes; every text is one line, as the edit box keeps only the first
cases=(
    "small 1"
    "one-request-in-pieces-back 600000"
    "1MiB 1048576"
    "3MiB 3145728"
)

# shellcheck source=../../scripts/display.sh
. "$here/../../scripts/display.sh"
work=$(mktemp -d)
demo_pid=""
sender_pid=""
cleanup() {
    [ -n "$sender_pid" ] && kill "$sender_pid" 2>/dev/null
    [ -n "$demo_pid" ] && stop_gracefully "$demo_pid"
    display_stop
    rm -rf "$work"
}
trap cleanup EXIT

# make_text BYTES: at least BYTES of numbered records with two- and three-byte UTF-8 characters,
# so that a lost, doubled or misplaced piece shows.
make_text() {
    LC_ALL=C awk -v n="$1" 'BEGIN {
        do { r = sprintf("%07d grüße €; ", i++); printf "%s", r; t += length(r) } while (t < n)
    }'
}


# xclip -o waits as long as the owner does not answer.
clipboard_is() { timeout 5 xclip -o -selection clipboard 2>/dev/null | cmp -s - "$1"; }
clipboard_bytes() { { timeout 5 xclip -o -selection clipboard 2>/dev/null || true; } | wc -c; }

read -r _ ex ey ew eh < <("$bin/demo-pixels" layout | grep '^edit ')

display_start
"$demo" >"$work/demo.log" 2>&1 &
demo_pid=$!
win=$(timeout 10 xdotool search --sync --onlyvisible --name "^$demo_title\$" | head -1) ||
    fail "no window; demo said: $(cat "$work/demo.log")"
xdotool mousemove --window "$win" $((ex + ew / 2)) $((ey + eh / 2)) click 1

printf 'never sent' >"$work/stalled.txt"
xclip -selection clipboard -loops 2 -quiet -i "$work/stalled.txt" >/dev/null 2>&1 &
sender_pid=$!
wait_until 5 clipboard_is "$work/stalled.txt" || fail "stalled owner: xclip did not take the clipboard"
kill -STOP "$sender_pid"
xdotool key ctrl+a ctrl+v z ctrl+a ctrl+c
printf z >"$work/z.txt"
wait_until 10 clipboard_is "$work/z.txt" ||
    fail "stalled owner: the keys after the paste did not arrive"
echo "ok: a paste from an owner that never answers gave up, and the keys after it arrived"
# Woken, it answers the paste given up on, and leaves as it lost the clipboard. That late answer
# must not be taken for the answer to the next paste.
kill -CONT "$sender_pid"
wait_until 5 eval '! kill -0 "$sender_pid" 2>/dev/null' || fail "xclip did not end"
sender_pid=""

# An owner that sends ten pieces, one every 2 s: the paste gives up after 3 s in all, not 3 s a
# piece, and the keys typed meanwhile arrive then. It ends when the demo's copy takes the
# clipboard from it.
"$bin/slow-clipboard-owner" 10 1000 2000 >"$work/slow.out" 2>&1 &
sender_pid=$!
wait_until 5 grep -q owned "$work/slow.out" || fail "slow owner: it did not take the clipboard"
start=$(date +%s%N)
xdotool key ctrl+a ctrl+v z ctrl+a ctrl+c
wait_until 40 eval '! kill -0 "$sender_pid" 2>/dev/null' || fail "slow owner: still owns the clipboard"
sender_pid=""
frozen=$((($(date +%s%N) - start) / 1000000))
# 3 s for the paste, the rest for xdotool and the copy
[ "$frozen" -lt 5000 ] || fail "slow owner: the demo took $frozen ms to answer the keys after a paste"
wait_until 10 clipboard_is "$work/z.txt" || fail "slow owner: the keys after the paste did not arrive"
echo "ok: a paste from an owner that sends slowly gave up after $frozen ms, and the keys after it arrived"

# An owner that offers Latin-1 (STRING) only: the paste falls back to it and turns it into UTF-8.
printf 'gr\xfc\xdfe \xa9' >"$work/latin1.txt"
printf 'grüße ©' >"$work/latin1-as-utf8.txt"
xclip -selection clipboard -t STRING -quiet -i "$work/latin1.txt" >/dev/null 2>&1 &
sender_pid=$!
latin1_owner() {
    timeout 5 xclip -o -selection clipboard -t STRING 2>/dev/null | cmp -s - "$work/latin1.txt"
}
wait_until 5 latin1_owner || fail "Latin-1 owner: xclip did not take the clipboard"
xdotool key ctrl+a ctrl+v ctrl+a ctrl+c
wait_until 10 clipboard_is "$work/latin1-as-utf8.txt" ||
    fail "Latin-1 owner: came back as \"$(timeout 5 xclip -o -selection clipboard || true)\""
wait_until 5 eval '! kill -0 "$sender_pid" 2>/dev/null' || fail "xclip kept the clipboard"
sender_pid=""
echo "ok: from an owner of Latin-1 text only"

for c in "${cases[@]}"; do
    read -r name size <<<"$c"
    text="$work/$name.txt"
    make_text "$size" >"$text"
    bytes=$(stat -c %s "$text")
    # Two requests and xclip ends: the check below that it owns the clipboard, then the paste.
    xclip -selection clipboard -loops 2 -quiet -i "$text" >/dev/null 2>&1 &
    sender_pid=$!
    wait_until 5 clipboard_is "$text" || fail "$name: xclip did not take the clipboard"
    start=$(date +%s%N)
    # The keys after the paste arrive while it runs and must not be lost.
    xdotool key ctrl+a ctrl+v ctrl+a ctrl+c
    wait_until 20 eval '! kill -0 "$sender_pid" 2>/dev/null' ||
        fail "$name: the demo did not take all $bytes bytes from xclip"
    sender_pid=""
    wait_until 20 clipboard_is "$text" ||
        fail "$name: $bytes bytes pasted, $(clipboard_bytes) came back"
    echo "ok: $name, $bytes bytes in and out in $((($(date +%s%N) - start) / 1000000)) ms"
    # Pasted after itself from the demo's own clipboard, the text comes back twice.
    cat "$text" "$text" >"$work/twice.txt"
    xdotool key End ctrl+v ctrl+a ctrl+c
    wait_until 20 clipboard_is "$work/twice.txt" ||
        fail "$name: pasting its own clipboard gave $(clipboard_bytes) bytes"
    echo "ok: $name, pasted from the demo's own clipboard"
done

# PRIMARY: what the edit box's user selects is offered, a middle click pastes another's.
# The SDL platform keeps none.
if [ "${KT_PLATFORM:-}" != sdl ]; then
    primary_is() { [ "$(timeout 5 xclip -o -selection primary 2>/dev/null)" = "$1" ]; }
    xdotool key ctrl+a BackSpace
    xdotool type "hello world"
    xdotool key shift+Home
    wait_until 5 primary_is "hello world" ||
        fail "primary: Shift+Home did not offer the selection: \"$(timeout 5 xclip -o -selection primary || true)\""
    printf XY | xclip -selection primary -quiet -i >/dev/null 2>&1 &
    sender_pid=$!
    wait_until 5 primary_is XY || fail "primary: xclip did not take it"
    xdotool mousemove --window "$win" $((ex + ew - 4)) $((ey + eh / 2)) click 2
    printf 'hello worldXY' >"$work/primary.txt"
    xdotool key ctrl+a ctrl+c # Ctrl+A takes PRIMARY back: xclip ends
    wait_until 10 clipboard_is "$work/primary.txt" ||
        fail "primary: after a middle click the edit box holds \"$(timeout 5 xclip -o -selection clipboard || true)\""
    wait_until 5 eval '! kill -0 "$sender_pid" 2>/dev/null' || fail "primary: xclip kept it after Ctrl+A"
    sender_pid=""
    echo "ok: PRIMARY: the edit box offers its user's selection, a middle click pastes another's"
fi

kill -TERM "$demo_pid"
rc=0
timeout 5 tail --pid="$demo_pid" -f /dev/null || fail "the demo did not end on SIGTERM"
wait "$demo_pid" || rc=$?
demo_pid=""
[ "$rc" -eq 0 ] || fail "the demo ended with code $rc; it said: $(tail -c 4000 "$work/demo.log")"
