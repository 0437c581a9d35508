#!/usr/bin/env bash
# What the optimizer gains: each kernel of bench/kernels/ (a subroutine
# called from a main program) is compiled by the build's rzq_comp at -O0
# and at -O3 and, when bench/kernels/<kernel>.options exists, at -O3 with
# those options too; each build is linked with tests/run/elf_link.cmake and
# run under qemu-i386-static (best of the given number of runs). Prints one
# line per kernel: the times, the ratio -O0/-O3 (and -O0/-O3 with the
# options) and whether every build printed the same. Measures and prints;
# it asserts nothing.
# Usage: scripts/bench/opt_kernels.sh [build directory] [runs]
set -euo pipefail
cd "$(dirname "$0")/../.."
top=$PWD
build=${1:-build}
runs=${2:-3}
case $build in /*) ;; *) build=$top/$build ;; esac
work=$build/bench/opt_kernels
rm -rf "$work"
mkdir -p "$work"
cd "$work"
rt=$build/runtime
libs="$rt/librzv_xrt0_i386.a;$rt/libqbruni_i386.a;$rt/libqbrung_i386.a;$rt/libqbrunf_i386.a"

# build NAME PROGRAM OPTIONS...: compiles and links; false when the compile fails.
build_one() {
  local kernel=$1 program=$2
  shift 2
  "$build"/bin/rzq_comp -X9 -Free -nobjout "$@" "$kernel.f90" "$program.obj" > "$program.log" 2>&1 || return 1
  cmake -DOBJECT="$program.obj" -DPROGRAM="$program" -DFIXUP="$build/bin/rzq_coff_elf_fixup" \
    -DLIBS="$libs" -P "$top"/tests/run/elf_link.cmake > /dev/null
}

# Best wall-clock seconds of the runs; the output goes to PROGRAM.out.
best_time() {
  local program=$1 best=
  for _ in $(seq "$runs"); do
    local start end t
    start=$(date +%s.%N)
    qemu-i386-static "./$program" > "$program.out"
    end=$(date +%s.%N)
    t=$(echo "$end - $start" | bc -l)
    if [ -z "$best" ] || [ "$(echo "$t < $best" | bc -l)" = 1 ]; then best=$t; fi
  done
  printf '%.3f' "$best"
}

printf '%-16s %8s %8s %8s %-10s %8s %8s  %s\n' kernel -O0 -O3 ratio options time ratio output
for source in "$top"/bench/kernels/*.f90; do
  kernel=$(basename "$source" .f90)
  cp "$source" .
  extra=
  [ -f "${source%.f90}.options" ] && extra=$(cat "${source%.f90}.options")
  if ! build_one "$kernel" "$kernel.O0" -O0 || ! build_one "$kernel" "$kernel.O3" -O3; then
    printf '%-16s compile failed (logs in %s)\n' "$kernel" "$work"
    continue
  fi
  t0=$(best_time "$kernel.O0")
  t3=$(best_time "$kernel.O3")
  same=same
  cmp -s "$kernel.O0.out" "$kernel.O3.out" || same=differs
  tx=- rx=-
  if [ -n "$extra" ]; then
    # shellcheck disable=SC2086
    if build_one "$kernel" "$kernel.X" -O3 $extra; then
      tx=$(best_time "$kernel.X")
      rx=$(printf '%.2f' "$(echo "$t0 / $tx" | bc -l)")
      cmp -s "$kernel.O0.out" "$kernel.X.out" || same=differs
    else
      tx="failed"
    fi
  fi
  printf '%-16s %8s %8s %8.2f %-10s %8s %8s  %s\n' "$kernel" "$t0" "$t3" "$(echo "$t0 / $t3" | bc -l)" \
    "${extra:--}" "$tx" "$rx" "$same"
done
