#!/usr/bin/env bash
# Makes the Debian package of the static build, out/libktrotaryswitch-dev_1.0.0_amd64.deb:
# libraries, headers, the CMake package, ktrotaryswitch.pc and the tools, for /usr.
# Install it with: sudo apt install ./out/libktrotaryswitch-dev_1.0.0_amd64.deb
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
dir=build-package
cmake -C cmake/Release.cmake -S . -B $dir >/dev/null
cmake --build $dir -j "$(nproc)"
(cd $dir && cpack -G DEB >/dev/null)
mkdir -p out
cp $dir/libktrotaryswitch-dev_*.deb out/
echo "package written to $(pwd)/$(ls out/libktrotaryswitch-dev_*.deb)"
