#!/usr/bin/env bash
# Rewrites the golden switch pictures in tests/fixtures from the current build. Look at every
# picture before committing it.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
cmake -S . -B "$dir" >/dev/null
cmake --build "$dir" --target switch-render -j 2 >/dev/null
render="$dir/bin/switch-render"
out=tests/fixtures
"$render" --gallery --output "$out/gallery.png"
"$render" --width 40 --height 70 --mode decimal --position 0 --picture strip --output "$out/strip-decimal-40x70.png"
"$render" --width 30 --height 50 --mode hexadecimal --position 0 --picture strip --output "$out/strip-hexadecimal-30x50.png"
"$render" --width 40 --height 70 --mode decimal --position 0 --picture body --output "$out/body-40x70.png"
echo "golden pictures written to $out"
