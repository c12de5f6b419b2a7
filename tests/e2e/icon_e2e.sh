#!/usr/bin/env bash
# SwitchDemo's icon on a real window, under a private Xvfb: the window's _NET_WM_ICON must hold
# every size of the program's icon, each pixel as the headless window is given it (after its
# first frame, as the real one).
#   icon_e2e.sh BIN
set -euo pipefail
bin=$1
here=$(cd "$(dirname "$0")" && pwd)
demo_title=$("$bin/demo-pixels" title) # as the demo's form gives it
# shellcheck source=../../scripts/display.sh
. "$here/../../scripts/display.sh"
display_session



# width, height, pixels... for each image: the list of "WxH" of the images in it.
sizes() {
    python3 -c '
import sys
v = [int(x) for x in sys.stdin.read().replace(",", " ").split()]
out, i = [], 0
while i + 2 <= len(v):
    w, h = v[i], v[i + 1]
    out.append("%dx%d" % (w, h))
    i += 2 + w * h
print(" ".join(out) if i == len(v) else "malformed")'
}

"$bin/demo-pixels" icon >"$work/expected"
[ "$(sizes <"$work/expected")" = "16x16 32x32 48x48 64x64" ] ||
    fail "the headless window got the sizes $(sizes <"$work/expected")"

"$bin/SwitchDemo" 2>"$work/err" &
app_pid=$!
window=$(timeout 10 xdotool search --sync --onlyvisible --name "^$demo_title\$" | head -n 1) ||
    fail "no window: $(cat "$work/err")"
# As cardinals, not drawn as a picture: "_NET_WM_ICON = 16, 16, 4278190080, ...". The icon
# follows the first frame: it may be a moment behind the window's showing.
for _ in $(seq 50); do
    xprop -id "$window" -notype -f _NET_WM_ICON 32c _NET_WM_ICON >"$work/property"
    grep -q "^_NET_WM_ICON = " "$work/property" && break
    sleep 0.1
done
sed -e 's/^_NET_WM_ICON = //' "$work/property" >"$work/got"
got_sizes=$(sizes <"$work/got")
[ "$got_sizes" = "16x16 32x32 48x48 64x64" ] ||
    fail "_NET_WM_ICON holds \"$got_sizes\": $(head -c 200 "$work/property")"
cmp -s "$work/expected" "$work/got" || fail "_NET_WM_ICON has the sizes but other pixels"
echo "ok: _NET_WM_ICON holds $got_sizes, every pixel as drawn"
