#!/usr/bin/env bash
# Installs what is missing, builds, and runs SwitchDemo: in its window on a desktop; without a
# display, on a private Xvfb, where it saves a screenshot of the window and closes the demo.
# KT_SCALE (e.g. KT_SCALE=2) goes to the demo, which then shows everything at that scale.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
build=${BUILD_DIR:-build}
# The demo and what its build uses (the libraries, formconv, switch-render), and demo-pixels,
# which tells the window's title below; not the tests and benchmarks.
TARGETS="SwitchDemo demo-pixels" ./scripts/build.sh "$build"
demo="$build/bin/SwitchDemo"

if { [ -n "${DISPLAY:-}" ] && xdotool getdisplaygeometry >/dev/null 2>&1; } ||
    [ -n "${WAYLAND_DISPLAY:-}" ]; then
    exec "$demo"
fi

. scripts/display.sh
demo_title=$("$build/bin/demo-pixels" title) # as the demo's form gives it
demo_pid=""
finish() {
    # The demo first: it must leave the X server before the server goes.
    [ -n "$demo_pid" ] && stop_gracefully "$demo_pid"
    display_stop
}
trap finish EXIT
# A screen with room for the window at the scale asked for; the demo itself judges KT_SCALE.
display_start --screen "$(awk -v s="${KT_SCALE:-1}" 'BEGIN {
    s += 0; if (s < 1 || s > 8) s = 1
    printf "%dx%dx24", int(800 * s + 0.999), int(600 * s + 0.999) }')"
echo "no display: running the demo on Xvfb $DISPLAY${KT_SCALE:+ with KT_SCALE=$KT_SCALE}"
trace=$(mktemp)
# The trace says when the first frame is on screen.
KT_TRACE=1 "$demo" 2>"$trace" &
demo_pid=$!
window=$(timeout 10 xdotool search --sync --onlyvisible --name "^$demo_title\$" | head -1)
for _ in $(seq 100); do
    grep -q "^kt-trace: present" "$trace" && break
    sleep 0.05
done
grep -v "^kt-trace:" "$trace" >&2 || true
rm -f "$trace"
mkdir -p out
import -window "$window" png:out/demo.png
echo "screenshot of the window written to $(pwd)/out/demo.png"
