#!/usr/bin/env bash
# Redraws the pictures of docs/using.md and examples/README.md, docs/pictures/*.png: two
# switches (switch-render), examples/SwitchForm.dfm (form-render) and the window of the
# switches-in-code example, built against BUILD_DIR installed into a temporary prefix.
# Look at every picture before committing it.
#   doc-pictures.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
out=docs/pictures
cmake -S . -B "$dir" >/dev/null
cmake --build "$dir" --target switch-render form-render formconv -j 2 >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p $out

"$dir/bin/switch-render" --width 60 --height 105 --mode decimal --position 4 --output "$work/d.png"
"$dir/bin/switch-render" --width 60 --height 105 --mode hexadecimal --position 11 --output "$work/h.png"
convert "$work/d.png" -size 20x105 xc:"#f0f0f0" "$work/h.png" +append $out/switches.png
"$dir/bin/form-render" examples/SwitchForm.dfm --output $out/form-from-file.png

# What the install takes.
cmake --build "$dir" -j 2 --target kt_sysutils kt_graphics kt_classes kt_platform kt_controls \
    kt_forms ktswitch >/dev/null
cmake --install "$dir" --prefix "$work/prefix" >/dev/null
cmake -S examples -B "$work/examples" -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null
cmake --build "$work/examples" --target switches-in-code >/dev/null
KT_PLATFORM=headless "$work/examples/switches-in-code" --check --screenshot $out/switches-in-code.png >/dev/null
echo "pictures written to $out"
