#!/usr/bin/env bash
# Makes the Debian package of the static build, out/libktrotaryswitch-dev_1.0.0_amd64.deb:
# libraries, headers, the CMake package, ktrotaryswitch.pc and the tools, for /usr.
# Install it with: sudo apt install ./out/libktrotaryswitch-dev_1.0.0_amd64.deb
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
dir=build-package
# -O2 as Debian builds: GCC 12 at -O3 warns wrongly of overlapping copies in std::string.
cmake -S . -B $dir -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DCMAKE_INSTALL_PREFIX=/usr -DBUILD_TESTING=OFF -DKT_BENCH=OFF >/dev/null
cmake --build $dir -j "$(nproc)"
(cd $dir && cpack -G DEB >/dev/null)
mkdir -p out
cp $dir/libktrotaryswitch-dev_*.deb out/
echo "package written to $(pwd)/$(ls out/libktrotaryswitch-dev_*.deb)"
