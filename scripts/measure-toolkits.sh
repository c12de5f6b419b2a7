#!/usr/bin/env bash
# Our GTK and FLTK widgets against each toolkit's own scale or dial in the same run, on a
# private Xvfb:
#   start to first frame   exec to the first painted frame of a window with our panel of eight
#                          and our switch, and of the same window with nine GtkScales or
#                          Fl_Dials, started in turn; medians of RUNS each; target: ours no slower
#   peak memory            VmHWM of each at that frame; target: ours at most 1 MB more
# Then the repaint and window benchmarks (bench/gtk, bench/fltk, Google Benchmark).
#   measure-toolkits.sh [RUNS]   RUNS start-ups each (default 20); BUILD_DIR picks the tree (build)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-20}
build=${BUILD_DIR:-build}
cmake -S . -B "$build" >/dev/null
cmake --build "$build" --target gtk-startup fltk-startup kt_gtk_bench kt_fltk_bench -j 2 >/dev/null
. scripts/display.sh
trap display_stop EXIT
display_start
export GDK_BACKEND=x11
unset GDK_SCALE KT_SCALE

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
# measure TOOLKIT THEIRS LABEL
measure() {
    local toolkit=$1 theirs=$2 label=$3 kind
    : >"/tmp/measure-$toolkit-ours.$$"
    : >"/tmp/measure-$toolkit-$theirs.$$"
    for _ in $(seq "$runs"); do
        for kind in ours "$theirs"; do
            KT_T0=$(date +%s%N) "$build/bin/$toolkit-startup" "$kind" 2>/dev/null \
                >>"/tmp/measure-$toolkit-$kind.$$"
        done
    done
    local ours_ms theirs_ms ours_kb theirs_kb
    ours_ms=$(cut -d' ' -f1 "/tmp/measure-$toolkit-ours.$$" | median)
    theirs_ms=$(cut -d' ' -f1 "/tmp/measure-$toolkit-$theirs.$$" | median)
    ours_kb=$(cut -d' ' -f2 "/tmp/measure-$toolkit-ours.$$" | median)
    theirs_kb=$(cut -d' ' -f2 "/tmp/measure-$toolkit-$theirs.$$" | median)
    rm -f "/tmp/measure-$toolkit-ours.$$" "/tmp/measure-$toolkit-$theirs.$$"
    echo "$toolkit start to first frame: ours ${ours_ms} ms, $label ${theirs_ms} ms (medians of $runs)"
    echo "$toolkit peak memory: ours ${ours_kb} KiB, $label ${theirs_kb} KiB" \
        "($((ours_kb - theirs_kb)) KiB more)"
}
measure gtk scales "nine GtkScales"
measure fltk dials "nine Fl_Dials"
"$build/bin/kt_gtk_bench" 2>/dev/null | grep '^BM_'
"$build/bin/kt_fltk_bench" 2>/dev/null | grep '^BM_'
