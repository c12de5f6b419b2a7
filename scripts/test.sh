#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the unit tests, the API reference
# (scripts/api-docs.sh), the installed package (scripts/test-install.sh), the unit tests under
# AddressSanitizer and UndefinedBehaviorSanitizer (built with clang, which also builds the fuzz
# targets that run briefly over the corpus), and the end-to-end tests.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh

./scripts/build.sh build
(cd build && ctest --output-on-failure -j 2 -LE e2e)

# The API reference (out/api/); an undocumented member of the switch unit or of the toolkit
# classes a program touches first fails it.
./scripts/api-docs.sh

# The package as a user installs it: static and shared, the examples, pkg-config, the .deb.
./scripts/test-install.sh

CC=clang CXX=clang++ BUILD_TYPE=Debug ./scripts/build.sh build-asan -DKT_SANITIZE=ON -DKT_FUZZ=ON -DKT_BENCH=OFF
# Leak detection stays on for our code; scripts/lsan.supp names the leaks of other libraries.
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
(cd build-asan && ctest --output-on-failure -j 2 -LE e2e)

# The real program on its own Xvfb, driven by xdotool (needs no display of the machine's);
# from the sanitizer build, its normal exit, a run of random input and the Wayland clipboard.
(cd build && ctest --output-on-failure -L e2e)
(cd build-asan && ctest --output-on-failure -L e2e -R 'e2e_platform_clean_exit|e2e_random_input|e2e_wayland_clipboard')
