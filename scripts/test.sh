#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the unit tests, the same tests under
# AddressSanitizer and UndefinedBehaviorSanitizer (built with clang, which also builds the
# fuzz targets that run briefly over the corpus), and the end-to-end tests.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh

./scripts/build.sh build
(cd build && ctest --output-on-failure -j 2 -LE e2e)

CC=clang CXX=clang++ BUILD_TYPE=Debug ./scripts/build.sh build-asan -DKT_SANITIZE=ON -DKT_FUZZ=ON -DKT_BENCH=OFF
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j 2 -LE e2e)

# The real program on its own Xvfb, driven by xdotool (needs no display of the machine's).
(cd build && ctest --output-on-failure -L e2e)
