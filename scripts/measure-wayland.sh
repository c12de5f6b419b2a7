#!/usr/bin/env bash
# measure.sh's figures for the Wayland platform, on a private sway (headless, pixman), against
# the same targets: start to first frame <= 3 x the wl_shm floor of the same run, click to
# presented frame <= 1 ms, idle CPU over 10 s < 20 ms, peak memory <= 8 MB; with the peak memory
# at the first frame and the start-up by phase, as on X11. Run through `measure.sh wayland [RUNS]`.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-20}
build=${BUILD_DIR:-build}
cmake -S . -B "$build" >/dev/null
cmake --build "$build" --target SwitchDemo traced-launch demo-pixels wl-shm-floor \
    virtual-pointer -j 2 >/dev/null
bin="$build/bin"
demo_title=$("$bin/demo-pixels" title)
. scripts/display.sh
work=$(mktemp -d)
demo_pid=""
pointer_pid=""
finish() {
    [ -n "$pointer_pid" ] && kill "$pointer_pid" 2>/dev/null
    [ -n "$demo_pid" ] && stop_gracefully "$demo_pid"
    display_stop
    rm -rf "$work"
}
trap finish EXIT
display_start --server sway
export KT_PLATFORM=wayland

start_demo() {
    local program=${1:-SwitchDemo}
    "$bin/traced-launch" "$(pwd)/$bin/$program" 2>"$work/trace" &
    demo_pid=$!
    local i
    for i in $(seq 200); do
        grep -q "^kt-trace: present 1 " "$work/trace" && return 0
        sleep 0.02
    done
    echo "no first frame: $(cat "$work/trace")" >&2
    return 1
}
cpu_ns() { awk '{ s += $1 } END { print s }' /proc/"$1"/task/*/schedstat; }
stats() { sort -g | awk '{ v[NR] = $1 } END { printf "%.2f %.2f\n", v[int((NR + 1) / 2)], v[NR] }'; }
first_ms() { sed -n 's/^kt-trace: present 1 at \([0-9.]*\) ms after start.*/\1/p' "$work/trace"; }

for _ in $(seq "$runs"); do
    start_demo
    first_ms >>"$work/start"
    sed -n 's/^kt-trace: present 1 at [0-9.]* ms after start, \([0-9.]*\) ms CPU.*/\1/p' "$work/trace" >>"$work/startcpu"
    sed -n 's/^kt-trace: memory at present 1: \([0-9]*\) kB.*/\1/p' "$work/trace" >>"$work/firsthwm"
    # Each phase as the time since the one before it, one "name|ms" a line; a phase passed
    # more than once ("painted") counts at its first pass.
    sed -n -e 's/^kt-trace: phase \(.*\) at \([0-9.]*\) ms$/\1|\2/p' \
        -e 's/^kt-trace: present 1 at \([0-9.]*\) ms after start.*/presented|\1/p' "$work/trace" |
        awk -F'|' '!seen[$1]++' | awk -F'|' '{ printf "%s|%.3f\n", $1, $2 - last; last = $2 }' >>"$work/phases"
    stop_gracefully "$demo_pid"
    start_demo wl-shm-floor
    first_ms >>"$work/floor"
    awk '/VmHWM/ { print $2 }' /proc/"$demo_pid"/status >"$work/floorhwm"
    stop_gracefully "$demo_pid"
    demo_pid=""
done
read -r start_median start_max < <(stats <"$work/start")
read -r startcpu_median _ < <(stats <"$work/startcpu")
read -r floor_median floor_max < <(stats <"$work/floor")
ratio=$(awk -v a="$start_median" -v b="$floor_median" 'BEGIN { printf "%.2f", a / b }')
floor_mb=$(awk -v k="$(cat "$work/floorhwm")" 'BEGIN { printf "%.1f", k / 1024 }')
first_mb=$(stats <"$work/firsthwm" | awk '{ printf "%.1f", $1 / 1024 }')
phase_table=""
while IFS= read -r name; do
    read -r median _ < <(awk -F'|' -v n="$name" '$1 == n { print $2 }' "$work/phases" | stats)
    phase_table+=$(printf '  %-28s %s ms' "$name" "$median")$'\n'
done < <(cut -d'|' -f1 "$work/phases" | awk '!seen[$0]++')

start_demo
read -r wx wy _ < <(swaymsg -t get_tree | python3 -c '
import json, sys
def walk(n):
    if n.get("name") == sys.argv[1] and n.get("pid"):
        print(n["rect"]["x"] + n["window_rect"]["x"], n["rect"]["y"] + n["window_rect"]["y"], 0)
        sys.exit(0)
    for c in n.get("nodes", []) + n.get("floating_nodes", []):
        walk(c)
walk(json.load(sys.stdin))' "$demo_title")
read -r _ sx sy sw sh < <("$bin/demo-pixels" layout | grep '^switch ')
hwm_start=$(awk '/VmHWM/ { print $2 }' /proc/"$demo_pid"/status)
mkfifo "$work/pointer"
"$bin/virtual-pointer" <"$work/pointer" &
pointer_pid=$!
exec {pointer}>"$work/pointer"
echo "move $((wx + sx + sw / 2)) $((wy + sy + sh / 2))" >&"$pointer"
sleep 0.3
before=$(grep -c "^kt-trace: present" "$work/trace")
# Clicks 50 ms apart: a frame that follows another within a refresh (16 ms at 60 Hz) waits for
# the compositor's frame callback, as it must, and would time the compositor, not us.
for _ in $(seq 20); do
    echo "click left" >&"$pointer"
    sleep 0.05
    echo "click right" >&"$pointer"
    sleep 0.05
done
sleep 0.5
exec {pointer}>&-
wait "$pointer_pid" || true
pointer_pid=""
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
printf '\nSwitchDemo on sway %s (headless), platform wayland, %d start-ups, %d presented clicks (%s)\n\n' "$WAYLAND_DISPLAY" "$runs" "$clicks" "$(nproc) cores, load $(cut -d' ' -f1 /proc/loadavg)"
printf '%-30s %-24s %-10s %s\n' measure value target result
printf '%-30s %-24s %-10s %s\n' "start to first frame" "median $start_median ms, max $start_max" "" ""
printf '%-30s %-24s %-10s %s\n' "  wl_shm floor" "median $floor_median ms, max $floor_max" "" "peak $floor_mb MB"
printf '%-30s %-24s %-10s %s\n' "  demo / floor" "$ratio" "<= 3" "$(verdict "$ratio" 3 "<=")"
printf '%-30s %-24s %-10s %s\n' "  peak memory until then" "median $first_mb MB" "" ""
printf '%-30s %-24s %-10s %s\n' "  CPU time until then" "median $startcpu_median ms" "" ""
printf '%-30s %-24s %-10s %s\n' "click to presented frame" "median $click_median ms, max $click_max" "<= 1 ms" "$(verdict "$click_median" 1 "<=")"
printf '%-30s %-24s %-10s %s\n' "idle CPU over 10 s" "$idle_ms ms" "< 20 ms" "$(verdict "$idle_ms" 20 "<")"
printf '%-30s %-24s %-10s %s\n' "peak resident memory" "$hwm_mb MB (start $((hwm_start / 1024)) MB)" "<= 8 MB" "$(verdict "$hwm_mb" 8 "<=")"
printf '\nstart-up by phase (median time since the phase before; "loaded" counts from exec):\n%s' "$phase_table"
printf '\nrectangles presented per click (count WxH+X+Y): %s\n' "$rects"
