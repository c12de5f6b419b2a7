#!/bin/sh
# Peak memory of formconv converting large generated forms, both ways, against the input's
# size: scripts/measure-formconv.sh [BUILD_DIR] [SIZE_MB]. Prints one line a conversion and
# exits 1 when a peak passes 4 times the input.
set -eu
build=${1:-build}
size=${2:-60}
here=$(cd "$(dirname "$0")" && pwd)
formconv=$build/bin/formconv
[ -x "$formconv" ] || { echo "no $formconv: build the formconv target first" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (Debian package time)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
peak() { # FILE OUT: prints the input's bytes, the peak in bytes and their ratio
    /usr/bin/time -f %M "$formconv" "$1" -o "$2" 2>"$work/time" >/dev/null
    in=$(stat -c %s "$1")
    kb=$(tail -n 1 "$work/time")
    awk -v size="$in" -v kb="$kb" 'BEGIN { r = kb * 1024 / size; printf "%6.1f MB in, peak %6.1f MB, %4.2f x\n", size / 1e6, kb * 1024 / 1e6, r; exit (r > 4) }'
}
for kind in mixed string wide binary nested; do
    python3 "$here/big-form.py" "$work/$kind.txt" "$size" --kind "$kind"
    printf '%-7s text -> binary: ' "$kind"
    peak "$work/$kind.txt" "$work/$kind.bin" || failed=1
    printf '%-7s binary -> text: ' "$kind"
    peak "$work/$kind.bin" "$work/$kind.back.txt" || failed=1
    rm -f "$work/$kind".*
done
exit $failed
