#!/usr/bin/env bash
# Writes cmake/kt-startup-hot.ld, the list of the code SwitchDemo runs until its first frame,
# which kt_fast_startup places together. Run it after changes to what a start-up calls; a
# stale list costs memory only (what it names and no longer runs, or what runs and it misses).
# Needs valgrind (callgrind). BUILD_DIR picks the tree (build).
#   startup-profile.sh
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
cmake -S . -B "$build" >/dev/null
cmake --build "$build" --target SwitchDemo -j 3 >/dev/null
work=$(mktemp -d)
program_pid=""
. scripts/display.sh
finish() {
    [ -n "$program_pid" ] && stop_gracefully "$program_pid"
    display_stop
    rm -rf "$work"
}
trap finish EXIT
# The demo linked as kt_fast_startup links it but without our linker scripts, with a map: all
# its code in .text, which is where valgrind looks for a program's symbols.
link=$(sed -e 's/-Wl,-T,[^ ]*//g' -e "s# -o [^ ]*SwitchDemo # -o $work/SwitchDemo -Wl,-Map,$work/map #" \
    "$build/demo/CMakeFiles/SwitchDemo.dir/link.txt")
(cd "$build/demo" && eval "$link")
display_start
KT_TRACE=1 valgrind --tool=callgrind --dump-instr=yes --callgrind-out-file="$work/profile" \
    "$work/SwitchDemo" 2>"$work/trace" &
program_pid=$!
for _ in $(seq 600); do
    grep -q "^kt-trace: present 1 " "$work/trace" && break
    sleep 0.05
done
grep -q "^kt-trace: present 1 " "$work/trace" || { echo "no first frame: $(cat "$work/trace")" >&2; exit 1; }
callgrind_control -d "$program_pid" >/dev/null 2>&1
for _ in $(seq 100); do
    [ -s "$work/profile.1" ] && break
    sleep 0.05
done
python3 scripts/startup_hot.py "$work/map" "$work/profile.1" "$work/SwitchDemo" cmake/kt-startup-hot.ld
