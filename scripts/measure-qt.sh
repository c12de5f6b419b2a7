#!/usr/bin/env bash
# Our Qt widgets against Qt's QDial in the same run, on a private Xvfb (Qt's xcb platform):
#   start to first frame   exec to the first painted frame of a window with our panel of eight
#                          and our switch, and of the same window with nine QDials, started in
#                          turn; medians of RUNS each; target: ours no slower
#   peak memory            VmHWM of each at that frame; target: ours at most 1 MB more
# Then the repaint and click benchmarks (bench/qt, Google Benchmark): ours against QDial's.
#   measure-qt.sh [RUNS]   RUNS start-ups each (default 20); BUILD_DIR picks the tree (build)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-20}
build=${BUILD_DIR:-build}
cmake -S . -B "$build" >/dev/null
cmake --build "$build" --target qt-startup kt_qt_bench -j 2 >/dev/null
. scripts/display.sh
trap display_stop EXIT
display_start
export QT_QPA_PLATFORM=xcb
unset QT_SCALE_FACTOR KT_SCALE

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
: >/tmp/measure-qt-ours.$$
: >/tmp/measure-qt-dials.$$
for _ in $(seq "$runs"); do
    for kind in ours dials; do
        KT_T0=$(date +%s%N) "$build/bin/qt-startup" $kind 2>/dev/null >>/tmp/measure-qt-$kind.$$
    done
done
ours_ms=$(cut -d' ' -f1 /tmp/measure-qt-ours.$$ | median)
dials_ms=$(cut -d' ' -f1 /tmp/measure-qt-dials.$$ | median)
ours_kb=$(cut -d' ' -f2 /tmp/measure-qt-ours.$$ | median)
dials_kb=$(cut -d' ' -f2 /tmp/measure-qt-dials.$$ | median)
rm -f /tmp/measure-qt-ours.$$ /tmp/measure-qt-dials.$$
echo "start to first frame: ours ${ours_ms} ms, nine QDials ${dials_ms} ms (medians of $runs)"
echo "peak memory: ours ${ours_kb} KiB, nine QDials ${dials_kb} KiB ($((ours_kb - dials_kb)) KiB more)"
QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES="*=false" "$build/bin/kt_qt_bench" \
    --benchmark_filter='Repaint|Click' 2>/dev/null | grep '^BM_'
