#!/usr/bin/env bash
# Redraws the README's panel pictures, docs/panels/*.png, from the forms beside them with
# form-render. Look at every picture before committing it.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
cmake -S . -B "$dir" >/dev/null
cmake --build "$dir" --target form-render -j 2 >/dev/null
for form in docs/panels/*.dfm; do
    "$dir/bin/form-render" "$form"
done
echo "panel pictures written to docs/panels"
