#!/usr/bin/env bash
# Generated code against gfortran: each kernel of scripts/bench/vs_gfortran/
# (a 200x200 REAL(8) matrix product, daxpy, a 2-D stencil, an insertion
# sort, a loop calling SIN and EXP, a formatted WRITE of 100,000 numbers, a
# list-directed READ of 100,000 numbers) is compiled by the build's rzq_comp
# at -O3 and linked with the i386 run time, and by
# `gfortran -m32 -static -O2 -mfpmath=387`; both run under qemu-i386-static
# (best of the given number of runs). Prints each time, the ratio
# rzq/gfortran and whether the outputs agree; it measures and prints, it
# asserts nothing. Needs gfortran with its 32-bit library (gfortran-multilib).
# Usage: scripts/bench/vs_gfortran.sh [build directory] [runs]
set -euo pipefail
cd "$(dirname "$0")/../.."
top=$PWD
build=${1:-build}
runs=${2:-3}
case $build in /*) ;; *) build=$top/$build ;; esac
if ! command -v gfortran >/dev/null; then
  echo "vs_gfortran: gfortran is not installed" >&2
  exit 2
fi
work=$build/bench/vs_gfortran
rm -rf "$work"
mkdir -p "$work"
cd "$work"
rt=$build/runtime
libs="$rt/librzv_xrt0_i386.a;$rt/libqbruni_i386.a;$rt/libqbrung_i386.a;$rt/libqbrunf_i386.a"
python3 -c "
for i in range(100000): print(f'{(i*7919)%100003/7.0:.5f}')" > read_numbers.in

# Best wall-clock seconds of $runs runs of a program (standard input from
# the kernel's .in file when there is one); its output goes to $2.
best_time() {
  local program=$1 out=$2 input=/dev/null best=
  [ -f "$kernel.in" ] && input=$kernel.in
  for _ in $(seq "$runs"); do
    local start end t
    start=$(date +%s.%N)
    qemu-i386-static "./$program" < "$input" > "$out"
    end=$(date +%s.%N)
    t=$(echo "$end - $start" | bc -l)
    if [ -z "$best" ] || [ "$(echo "$t < $best" | bc -l)" = 1 ]; then best=$t; fi
  done
  printf '%.3f' "$best"
}

printf '%-16s %10s %10s %8s  %s\n' kernel "rzq -O3" "gfortran" ratio output
for source in "$top"/scripts/bench/vs_gfortran/*.f90; do
  kernel=$(basename "$source" .f90)
  cp "$source" .
  if ! "$build"/bin/rzq_comp -X9 -Free -nobjout -O3 "$kernel.f90" "$kernel.obj" > "$kernel.rzq.log" 2>&1; then
    printf '%-16s %10s\n' "$kernel" "compile failed (see $work/$kernel.rzq.log)"
    continue
  fi
  cmake -DOBJECT="$kernel.obj" -DPROGRAM="$kernel.rzq" -DFIXUP="$build/bin/rzq_coff_elf_fixup" \
    -DLIBS="$libs" -P "$top"/tests/run/elf_link.cmake > /dev/null
  gfortran -m32 -static -O2 -mfpmath=387 "$kernel.f90" -o "$kernel.gf"
  rzq=$(best_time "$kernel.rzq" "$kernel.rzq.out")
  [ -f numbers.txt ] && mv numbers.txt numbers.rzq.txt
  gf=$(best_time "$kernel.gf" "$kernel.gf.out")
  [ -f numbers.txt ] && mv numbers.txt numbers.gf.txt
  same=same
  cmp -s "$kernel.rzq.out" "$kernel.gf.out" || same=differs
  if [ -f numbers.rzq.txt ]; then
    # The run time ends records with CR LF, as on Windows.
    cmp -s <(tr -d '\r' < numbers.rzq.txt) numbers.gf.txt || same="differs (numbers.txt)"
    rm -f numbers.rzq.txt numbers.gf.txt
  fi
  printf '%-16s %10s %10s %8.2f  %s\n' "$kernel" "$rzq" "$gf" "$(echo "$rzq / $gf" | bc -l)" "$same"
done
