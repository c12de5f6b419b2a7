#!/usr/bin/env bash
# Rewrites the golden switch pictures in tests/fixtures, those listed in
# tests/fixtures/goldens.txt, from the current build. Look at every picture before committing it.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
cmake -S . -B "$dir" >/dev/null
cmake --build "$dir" --target switch-render -j 2 >/dev/null
render="$dir/bin/switch-render"
out=tests/fixtures
while read -r file picture mode width height; do
    case $file in '' | '#'*) continue ;; esac
    if [ "$picture" = gallery ]; then
        "$render" --gallery --output "$out/$file"
    else
        "$render" --width "$width" --height "$height" --mode "$mode" --position 0 \
            --picture "$picture" --output "$out/$file"
    fi
done <"$out/goldens.txt"
echo "golden pictures written to $out"
