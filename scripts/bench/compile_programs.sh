#!/usr/bin/env bash
# Compile speed on real sources: every single-file program case of
# tests/programs/cases compiled by `zt95 -c` at -O0 and at -O3 and, where
# gfortran is installed, by `gfortran -c` at -O0 and -O2 (each source once,
# in its own work folder). Prints each compiler's total wall time, lines per
# second, the sources it refused (cases that test diagnostics are among
# them) and the ratio to gfortran's time over the sources both compiled,
# then the peak memory of rzq_comp at -O3 on the largest source. Measures
# and prints; it asserts nothing. Run after scripts/build.sh.
# Usage: scripts/bench/compile_programs.sh [build directory]
set -euo pipefail
cd "$(dirname "$0")/../.."
top=$PWD
build=${1:-build}
case $build in /*) ;; *) build=$top/$build ;; esac
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sources=$(ls "$top"/tests/programs/cases/*.f90 "$top"/tests/programs/cases/*.f)
lines=$(cat $sources | wc -l)
gfortran=$(command -v gfortran || true)

# run NAME COMMAND...: compiles every source with COMMAND SOURCE; writes the
# seconds of each to $work/NAME.times ("source seconds status").
run() {
  local name=$1
  shift
  : > "$work/$name.times"
  for s in $sources; do
    local dir=$work/$name/$(basename "$s")
    mkdir -p "$dir"
    local start end status=0
    start=$(date +%s.%N)
    (cd "$dir" && "$@" "$s" > out.log 2>&1) || status=$?
    end=$(date +%s.%N)
    echo "$(basename "$s") $(echo "$end - $start" | bc -l) $status" >> "$work/$name.times"
  done
}

run rzq.O0 "$build"/bin/zt95 -c -O0
run rzq.O3 "$build"/bin/zt95 -c -O3
if [ -n "$gfortran" ]; then
  run gf.O0 "$gfortran" -c -O0 -w -std=legacy
  run gf.O2 "$gfortran" -c -O2 -w -std=legacy
fi

echo "$(echo "$sources" | wc -w) sources, $lines lines"
printf '%-12s %9s %12s %9s\n' compiler seconds lines/s refused
for name in rzq.O0 rzq.O3 gf.O0 gf.O2; do
  [ -f "$work/$name.times" ] || continue
  awk -v name="$name" -v lines="$lines" '{ t += $2; if ($3 != 0) bad++ }
    END { printf "%-12s %9.2f %12.0f %9d\n", name, t, lines / t, bad }' "$work/$name.times"
done
if [ -n "$gfortran" ]; then
  for pair in "rzq.O0 gf.O0" "rzq.O3 gf.O2"; do
    set -- $pair
    # Only the sources both compilers took.
    join <(sort "$work/$1.times") <(sort "$work/$2.times") |
      awk -v a="$1" -v b="$2" '$3 == 0 && $5 == 0 { x += $2; y += $4; n++ }
        END { printf "%s / %s over %d sources both compiled: %.2f\n", a, b, n, x / y }'
  done
fi
# The largest source that compiled at -O3.
largest=$(for s in $(awk '$3 == 0 { print $1 }' "$work/rzq.O3.times"); do
  echo "$(wc -c < "$top/tests/programs/cases/$s") $top/tests/programs/cases/$s"; done |
  sort -n | tail -1 | awk '{ print $2 }')
mkdir -p "$work/peak" && cd "$work/peak"
form=-Fixed
[ "${largest##*.}" = f90 ] && form=-Free
peak=$( { /usr/bin/time -v "$build"/bin/rzq_comp -X9 -nobjout -O3 $form "$largest" peak.obj > /dev/null; } 2>&1 |
  sed -n 's/.*Maximum resident set size (kbytes): //p')
echo "peak memory of rzq_comp -O3 on $(basename "$largest") ($(wc -l < "$largest") lines): $peak KB"
