#!/usr/bin/env bash
# Makes the Debian packages in out/, as Debian ships a library (cmake/Debian.cmake):
#   libktrotaryswitch1_V_amd64.deb      the shared libraries
#   libktrotaryswitch-dev_V_amd64.deb   headers, CMake package, .pc, static libraries, docs, examples
#   ktrotaryswitch-tools_V_amd64.deb    formconv, switch-render, form-render, their manual pages
# from a static build (build-package/) and a shared one (build-package-shared/), both for /usr.
# Install them with: sudo apt install ./out/*.deb
#
#   package.sh        JOBS=N: build jobs (all cores)
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
jobs=${JOBS:-$(nproc)}
static=build-package
shared=build-package-shared
# configure DIR [cmake arguments]: the package's flags (cmake/Release.cmake: a release build for
# /usr without tests and benchmarks), as scripts/test-install.sh builds.
configure() {
    local dir=$1
    shift
    cmake -C cmake/Release.cmake -S . -B "$dir" --no-warn-unused-cli \
        -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON \
        "$@" >/dev/null
}
configure $static
cmake --build $static -j "$jobs" >/dev/null
configure $shared -DBUILD_SHARED_LIBS=ON -DKT_DEBIAN=ON -DKT_DEBIAN_STATIC_BUILD="$PWD/$static"
cmake --build $shared -j "$jobs" >/dev/null
rm -f $shared/*.deb
(cd $shared && cpack -G DEB >cpack.log 2>&1) || { cat $shared/cpack.log >&2; exit 1; }
mkdir -p out
rm -f out/*ktrotaryswitch*.deb
cp $shared/*.deb out/
for deb in $shared/*.deb; do
    echo "package written to $(pwd)/out/$(basename "$deb")"
done
