#!/usr/bin/env bash
# Start-up with a panel of N switches against the demo, interleaved on one private Xvfb:
# process start (exec) to the first frame on screen, from the SDL platform's trace.
#   measure-panel.sh [N] [RUNS]    N switches (1000), RUNS start-ups of each (20); BUILD_DIR
set -euo pipefail
cd "$(dirname "$0")/.."
n=${1:-1000}
runs=${2:-20}
build=${BUILD_DIR:-build}
cmake -S . -B "$build" >/dev/null
cmake --build "$build" --target SwitchDemo panel-window traced-launch -j 2 >/dev/null
bin="$(pwd)/$build/bin"
. scripts/xvfb.sh
work=$(mktemp -d)
pid=""
finish() {
    [ -n "$pid" ] && stop_gracefully "$pid"
    xvfb_stop
    rm -rf "$work"
}
trap finish EXIT
xvfb_start

# first_frame NAME PROGRAM [ARGS...]: one traced start-up, its first frame's time appended
first_frame() {
    local name=$1 i
    shift
    "$bin/traced-launch" "$@" 2>"$work/trace" &
    pid=$!
    for i in $(seq 500); do
        grep -q "^kt-trace: present 1 " "$work/trace" && break
        sleep 0.01
    done
    sed -n 's/^kt-trace: present 1 at \([0-9.]*\) ms after start.*/\1/p' "$work/trace" >>"$work/$name"
    stop_gracefully "$pid"
    pid=""
}
for _ in $(seq "$runs"); do
    first_frame demo "$bin/SwitchDemo"
    first_frame panel "$bin/panel-window" "$n"
done
median() { sort -g "$1" | awk '{ v[NR] = $1 } END { printf "%.1f", v[int((NR + 1) / 2)] }'; }
printf 'first frame, median of %d: SwitchDemo %s ms, panel of %d switches %s ms (target <= 100 ms)\n' \
    "$runs" "$(median "$work/demo")" "$n" "$(median "$work/panel")"
