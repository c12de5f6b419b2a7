#!/usr/bin/env bash
# Speed and resources of SwitchDemo on a private Xvfb (started with -noreset, see display.py),
# against their targets:
#   start to first frame      process start (exec) to the first frame on screen:
#                             <= 1.5 x the XCB floor of the same run, and <= 28 ms (0.4 x the
#                             70 ms of a Qt 6 widgets window with the same content)
#   XCB floor                 the same for bench/programs/xcb_floor.c (one window, one image),
#                             started in turn with the demo
#   click to frame            input arrival to the frame that shows it presented   <= 1 ms
#   idle CPU                  user + system CPU time over 10 s without input        < 20 ms
#   peak memory               VmHWM (peak resident set), after start and clicks     <= 8 MB
#   peak at the first frame   VmHWM as the demo's trace gives it at its first present  <= 4.5 MB
#   phases                    the median time of each step of the start-up (TracePhase), from
#                             the one before it: exec and loader to "loaded", static set-up to
#                             "main", ..., painting to "painted", the present to the frame
#   panel start to frame      the same first frame for a window holding a panel of
#                             PANEL_SWITCHES switches (1000), started in turn with it <= 100 ms
# The times come from the platform's trace (KT_TRACE=1), which also lists the rectangles each
# frame presented: a click must present the switch only. KT_PLATFORM picks the platform as for
# any program (x11 by default; sdl to compare).
#   measure.sh [RUNS]      RUNS start-ups (default 20); BUILD_DIR picks the tree (build)
#   measure.sh wayland [RUNS]
#                          the same on a private sway (headless) with the Wayland platform:
#                          start to first frame against bench/programs/wl_shm_floor.c (an xdg
#                          toplevel, one wl_shm buffer), click to frame through our virtual
#                          pointer, idle CPU and peak memory; a frame counts from its commit
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = wayland ]; then
    shift
    exec scripts/measure-wayland.sh "$@"
fi
runs=${1:-20}
build=${BUILD_DIR:-build}
cmake -S . -B "$build" >/dev/null
cmake --build "$build" --target SwitchDemo panel-window traced-launch demo-pixels xcb-floor -j 2 >/dev/null
panel_switches=${PANEL_SWITCHES:-1000}
bin="$build/bin"
demo_title=$("$bin/demo-pixels" title) # as the demo's form gives it
. scripts/display.sh
work=$(mktemp -d)
demo_pid=""
finish() {
    [ -n "$demo_pid" ] && stop_gracefully "$demo_pid"
    display_stop
    rm -rf "$work"
}
trap finish EXIT
display_start

# Starts a program (the demo by default) traced and waits for its first frame; sets demo_pid.
start_demo() {
    local program=${1:-SwitchDemo}
    shift || true
    "$bin/traced-launch" "$(pwd)/$bin/$program" "$@" 2>"$work/trace" &
    demo_pid=$!
    local i
    for i in $(seq 200); do
        grep -q "^kt-trace: present 1 " "$work/trace" && return 0
        sleep 0.02
    done
    echo "no first frame: $(cat "$work/trace")" >&2
    return 1
}
cpu_ns() { # user + system time of all threads, nanoseconds
    awk '{ s += $1 } END { print s }' /proc/"$1"/task/*/schedstat
}
# median and maximum of numbers on stdin
stats() { sort -g | awk '{ v[NR] = $1 } END { printf "%.2f %.2f\n", v[int((NR + 1) / 2)], v[NR] }'; }

# 1. Start to first frame.
for _ in $(seq "$runs"); do
    start_demo
    sed -n 's/^kt-trace: present 1 at \([0-9.]*\) ms after start.*/\1/p' "$work/trace" >>"$work/start"
    # CPU time as the program saw it at its first frame, threads that have ended included.
    sed -n 's/^kt-trace: present 1 at [0-9.]* ms after start, \([0-9.]*\) ms CPU.*/\1/p' "$work/trace" >>"$work/startcpu"
    sed -n 's/^kt-trace: memory at present 1: \([0-9]*\) kB.*/\1/p' "$work/trace" >>"$work/firsthwm"
    # Each phase as the time since the one before it, one "name ms" a line.
    sed -n -e 's/^kt-trace: phase \(.*\) at \([0-9.]*\) ms$/\1|\2/p' \
        -e 's/^kt-trace: present 1 at \([0-9.]*\) ms after start.*/presented|\1/p' "$work/trace" |
        awk -F'|' '{ printf "%s|%.3f\n", $1, $2 - last; last = $2 }' >>"$work/phases"
    stop_gracefully "$demo_pid"
    start_demo xcb-floor
    sed -n 's/^kt-trace: present 1 at \([0-9.]*\) ms after start.*/\1/p' "$work/trace" >>"$work/floor"
    awk '/VmHWM/ { print $2 }' /proc/"$demo_pid"/status >"$work/floorhwm"
    stop_gracefully "$demo_pid"
    start_demo panel-window "$panel_switches"
    sed -n 's/^kt-trace: present 1 at \([0-9.]*\) ms after start.*/\1/p' "$work/trace" >>"$work/panelstart"
    stop_gracefully "$demo_pid"
    demo_pid=""
done
read -r start_median start_max < <(stats <"$work/start")
read -r panel_median panel_max < <(stats <"$work/panelstart")
read -r startcpu_median _ < <(stats <"$work/startcpu")
read -r floor_median floor_max < <(stats <"$work/floor")
ratio=$(awk -v a="$start_median" -v b="$floor_median" 'BEGIN { printf "%.2f", a / b }')
first_mb=$(stats <"$work/firsthwm" | awk '{ printf "%.1f", $1 / 1024 }')
phase_names=$(cut -d'|' -f1 "$work/phases" | awk '!seen[$0]++')
phase_table=""
while IFS= read -r name; do
    read -r median _ < <(awk -F'|' -v n="$name" '$1 == n { print $2 }' "$work/phases" | stats)
    phase_table+=$(printf '  %-28s %s ms' "$name" "$median")$'\n'
done <<<"$phase_names"
floor_mb=$(awk -v k="$(cat "$work/floorhwm")" 'BEGIN { printf "%.1f", k / 1024 }')

# 2. Clicks, 3. idle, 4. memory: one run.
start_demo
win=$(xdotool search --sync --onlyvisible --name "^$demo_title\$" | head -1)
read -r _ sx sy sw sh < <("$bin/demo-pixels" layout | grep '^switch ')
hwm_start=$(awk '/VmHWM/ { print $2 }' /proc/"$demo_pid"/status)
xdotool mousemove --window "$win" $((sx + sw / 2)) $((sy + sh / 2))
sleep 0.3
before=$(grep -c "^kt-trace: present" "$work/trace")
for _ in $(seq 20); do
    xdotool click 1 click 3
    sleep 0.02
done
sleep 0.5
tail -n +$((before + 1)) "$work/trace" | grep "after input" >"$work/clicks" || true
clicks=$(wc -l <"$work/clicks")
read -r click_median click_max < <(sed -n 's/.* at \([0-9.]*\) ms after input.*/\1/p' "$work/clicks" | stats)
rects=$(sed 's/.*after input: //' "$work/clicks" | sort | uniq -c | sed 's/^ *//' | paste -sd ';')
hwm_clicks=$(awk '/VmHWM/ { print $2 }' /proc/"$demo_pid"/status)
idle0=$(cpu_ns "$demo_pid")
sleep 10
idle1=$(cpu_ns "$demo_pid")
idle_ms=$(awk -v a="$idle0" -v b="$idle1" 'BEGIN { printf "%.2f", (b - a) / 1e6 }')

verdict() { awk -v v="$1" -v t="$2" -v op="$3" 'BEGIN { ok = op == "<" ? v < t : v <= t; print ok ? "ok" : "MISSED" }'; }
hwm_mb=$(awk -v k="$hwm_clicks" 'BEGIN { printf "%.1f", k / 1024 }')
printf '\nSwitchDemo on Xvfb %s, platform %s, %d start-ups, %d presented clicks (%s)\n\n' "$DISPLAY" "${KT_PLATFORM:-default}" "$runs" "$clicks" "$(nproc) cores, load $(cut -d' ' -f1 /proc/loadavg)"
printf '%-30s %-24s %-10s %s\n' measure value target result
printf '%-30s %-24s %-10s %s\n' "start to first frame" "median $start_median ms, max $start_max" "<= 28 ms" "$(verdict "$start_median" 28 "<=")"
printf '%-30s %-24s %-10s %s\n' "  XCB floor (xcb_floor.c)" "median $floor_median ms, max $floor_max" "" "peak $floor_mb MB"
printf '%-30s %-24s %-10s %s\n' "  demo / floor" "$ratio" "<= 1.5" "$(verdict "$ratio" 1.5 "<=")"
printf '%-30s %-24s %-10s %s\n' "  peak memory until then" "median $first_mb MB" "<= 4.5 MB" "$(verdict "$first_mb" 4.5 "<=")"
printf '%-30s %-24s %-10s %s\n' "  CPU time until then" "median $startcpu_median ms" "" ""
printf '%-30s %-24s %-10s %s\n' "start, $panel_switches-switch panel" "median $panel_median ms, max $panel_max" "<= 100 ms" "$(verdict "$panel_median" 100 "<=")"
printf '%-30s %-24s %-10s %s\n' "click to presented frame" "median $click_median ms, max $click_max" "<= 1 ms" "$(verdict "$click_median" 1 "<=")"
printf '%-30s %-24s %-10s %s\n' "idle CPU over 10 s" "$idle_ms ms" "< 20 ms" "$(verdict "$idle_ms" 20 "<")"
printf '%-30s %-24s %-10s %s\n' "peak resident memory" "$hwm_mb MB (start $((hwm_start / 1024)) MB)" "<= 8 MB" "$(verdict "$hwm_mb" 8 "<=")"
printf '\nstart-up by phase (median time since the phase before; "loaded" counts from exec):\n%s' "$phase_table"
printf '\nrectangles presented per click (count WxH+X+Y): %s\n' "$rects"
