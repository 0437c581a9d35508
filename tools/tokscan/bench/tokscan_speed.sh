#!/bin/sh
# Statement items per second of tokscan's fixed-form chain: writes a
# 100,000-line fixed-form source and pulls every statement token through
# phase_dump.
#   tokscan_speed.sh [BUILD-DIR]     (default: build)
set -eu
build=${1:-build}
dump=$build/tests/tokscan/phase_dump
cer=$build/bin/fend_x.cer
[ -x "$dump" ] || { echo "tokscan_speed: $dump is not built" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
awk 'BEGIN {
  for (i = 0; i < 100000; i += 4) {
    printf "%5d X%d = Y(I, J) * 1.5E10 + %d\n", i % 99999 + 1, i, i
    printf "      CALL SUB%d('"'"'TEXT IT'"'"''"'"'S'"'"', 5HHELLO, A.EQ.B)\n", i
    printf "     1  , LAST; K = K + 1\n"
    printf "C     a comment line\n"
  }
}' > "$work/speed.f"
start=$(date +%s.%N)
items=$("$dump" "$cer" statement -an "$work/speed.f" | awk '{ print $1 }')
end=$(date +%s.%N)
awk -v n="$items" -v s="$start" -v e="$end" 'BEGIN {
  t = e - s; if (t <= 0) t = 1e-9
  printf "tokscan fixed form: %d statement items in %.3f s: %.0f items per second\n", n, t, n / t
}'
