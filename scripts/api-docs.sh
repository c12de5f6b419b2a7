#!/usr/bin/env bash
# Builds the API reference with Doxygen (docs/Doxyfile) into out/api/ (index.html). An
# undocumented public member of the rotary switch unit or of the toolkit classes a program
# touches first, or any other Doxygen warning, fails the build; undocumented members of the
# rest of the toolkit are only counted.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v doxygen >/dev/null || { echo "api-docs: doxygen is missing (scripts/setup.sh installs it)" >&2; exit 1; }
version=$(awk '/^#define KT_VERSION_(MAJOR|MINOR|PATCH) /{v = v (v == "" ? "" : ".") $3} END{print v}' src/kt/Version.h)
rm -rf out/api
mkdir -p out/api
log=out/api-warnings.log
(cat docs/Doxyfile; echo "PROJECT_NUMBER = $version") | doxygen - >/dev/null
# The headers whose every public member must be documented.
strict='src/kt/ktswitch/[^:]*\.h|src/kt/forms/(Application|Form|Label|Edit|Timer|PopupMenu)\.h'
undocumented='is not documented|has no documentation'
failures=$(grep -E "^$PWD/($strict):[0-9]+: .*($undocumented)" "$log" || true)
others=$(grep -vE "$undocumented" "$log" | grep -E ': (warning|error):' || true)
if [ -n "$failures$others" ]; then
    printf '%s\n' "$failures" "$others" | sed '/^$/d' | sed "s|^$PWD/||" >&2
    echo "api-docs: $(printf '%s\n' "$failures" "$others" | sed '/^$/d' | wc -l) warnings treated as errors (above)" >&2
    exit 1
fi
rest=$(grep -cE "$undocumented" "$log" || true)
echo "API reference: out/api/index.html ($rest undocumented members elsewhere in the toolkit)"
