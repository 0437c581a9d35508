#!/bin/sh
# Records per second of tokscan's interfaces: writes a 100,000-line source
# in fixed form and the same statements in free form, pulls every record of
# the statement, classifier, lexeme and final-token interfaces of both forms
# and of the free-form line interface through phase_dump, and times the
# whole program (tokscan -an) over both sources.
#   scripts/bench/tokscan_speed.sh [BUILD-DIR]     (default: build)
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
awk 'BEGIN {
  for (i = 0; i < 100000; i += 4) {
    printf "%d X%d = Y(I, J) * 1.5E10 + %d\n", i % 99999 + 1, i, i
    printf "      CALL SUB%d('"'"'TEXT IT'"'"''"'"'S'"'"', 5HHELLO, A.EQ.B &\n", i
    printf "        , LAST); K = K + 1\n"
    printf "! a comment line\n"
  }
}' > "$work/speed.f90"
measure() {   # label interface source
  start=$(date +%s.%N)
  # shellcheck disable=SC2086
  items=$("$dump" "$cer" $2 -an "$3" | awk '{ print $1 }')
  end=$(date +%s.%N)
  awk -v l="$1" -v n="$items" -v s="$start" -v e="$end" 'BEGIN {
    t = e - s; if (t <= 0) t = 1e-9
    printf "tokscan %s: %d records in %.3f s: %.0f records per second\n", l, n, t, n / t
  }'
}
measure "fixed form, statement items" statement "$work/speed.f"
measure "fixed form, classified items" classifier "$work/speed.f"
measure "fixed form, lexemes" lexer "$work/speed.f"
measure "fixed form, final tokens" keyword "$work/speed.f"
measure "free form, line records" freeline "$work/speed.f90"
measure "free form, statement items" freestatement "$work/speed.f90"
measure "free form, final tokens" "keyword -free" "$work/speed.f90"
# The program itself: final tokens per second of a listing run without output.
tokscan=$build/bin/tokscan
program() {   # label source [-free]
  finals=$("$dump" "$cer" keyword $3 -an "$2" | awk '{ print $1 }')
  start=$(date +%s.%N)
  "$tokscan" -ztokscan $3 -an "$2" > /dev/null || true
  end=$(date +%s.%N)
  awk -v l="$1" -v n="$finals" -v s="$start" -v e="$end" 'BEGIN {
    t = e - s; if (t <= 0) t = 1e-9
    printf "tokscan -an, %s: %d final tokens in %.3f s: %.0f final tokens per second\n", l, n, t, n / t
  }'
}
if [ -x "$tokscan" ]; then
  program "fixed form" "$work/speed.f" ""
  program "free form" "$work/speed.f90" -free
fi
