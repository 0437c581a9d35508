#!/usr/bin/env bash
# Compile time of rzq_comp on a handful of the slower program cases: each
# source compiled at -O0, at -O3 and at -O3 -zra=new (with its .options),
# the best of REPEAT runs. Prints one line per case, then the totals.
# Measures and prints; it asserts nothing. Run after scripts/build.sh.
# Usage: scripts/bench/compile_time.sh [rzq_comp binary] [repeat] [case ...]
set -euo pipefail
cd "$(dirname "$0")/../.."
top=$PWD
comp=${1:-build/bin/rzq_comp}
case $comp in /*) ;; *) comp=$top/$comp ;; esac
repeat=${2:-3}
shift $(( $# < 2 ? $# : 2 ))
cases=("$@")
# The slowest cases under -zra=new, then the longest sources.
[ ${#cases[@]} -gt 0 ] || cases=(component_values_evaluated_once user_arr_matmul_orders user_arr_gauss_pivot
  user_arr_vector_subscripts forall_where_crossing_shapes nan_relationals loop_fusion omp_private_types
  loop_scalar_induction)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# seconds SOURCE OPTION...: the best wall time of REPEAT compiles.
seconds() {
  local src=$1 form=-Free best=
  shift
  [ "${src##*.}" = f ] && form=-Fixed
  for _ in $(seq "$repeat"); do
    local start end t
    start=$(date +%s.%N)
    (cd "$work" && "$comp" -X9 $form -nobjout "$@" "$src" out.obj > out.log 2>&1) || true
    end=$(date +%s.%N)
    t=$(echo "$end - $start" | bc -l)
    if [ -z "$best" ] || [ "$(echo "$t < $best" | bc -l)" = 1 ]; then best=$t; fi
  done
  printf '%.2f' "$best"
}

printf '%-34s %6s %8s %8s %8s\n' case lines -O0 -O3 newra.O3
t0=0 t3=0 tn=0
for name in "${cases[@]}"; do
  src=
  for s in "$top/tests/programs/cases/$name".f90 "$top/tests/programs/cases/$name".f; do
    [ -f "$s" ] && src=$s && break
  done
  [ -n "$src" ] || { echo "$name: no such single-file case" >&2; continue; }
  opts=$(cat "$top/tests/programs/cases/$name.options" 2>/dev/null || true)
  a=$(seconds "$src" -O0 $opts)
  b=$(seconds "$src" -O3 $opts)
  c=$(seconds "$src" -O3 -zra=new $opts)
  printf '%-34s %6d %8s %8s %8s\n' "$name" "$(wc -l < "$src")" "$a" "$b" "$c"
  t0=$(echo "$t0 + $a" | bc -l) t3=$(echo "$t3 + $b" | bc -l) tn=$(echo "$tn + $c" | bc -l)
done
printf '%-34s %6s %8.2f %8.2f %8.2f\n' total "" "$t0" "$t3" "$tn"
