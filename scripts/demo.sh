#!/usr/bin/env bash
# Installs what is missing, builds, and renders the switch gallery.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
./scripts/build.sh build
mkdir -p out
build/bin/switch-render --gallery --output out/gallery.png
echo "gallery written to $(pwd)/out/gallery.png"
