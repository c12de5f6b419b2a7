#!/usr/bin/env bash
# Runs a program on a private display (scripts/display.sh), for the toolkits that need one.
#   under-display.sh PROGRAM [ARGS...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=display.sh
. "$here/display.sh"
display_session
"$@"
