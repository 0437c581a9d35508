#!/usr/bin/env bash
# Time of DO loops of run-time bounds whose inner loop runs few trips, so
# that computing the trip count at each entry shows: steps 1, -1, 2 and 3
# (a constant step other than 1 or -1 halves the INTEGER(8) span into
# INTEGER(4), then shifts or divides it by the step). Compiled at -O3 by the build's rzq_comp, linked
# with the i386 run time and run under qemu-i386-static; prints the seconds
# of each form. Prints, asserts nothing.
# Usage: scripts/bench/do_loop_counts.sh [build directory] [outer rounds]
set -euo pipefail
cd "$(dirname "$0")/../.."
top=$PWD
build=${1:-build}
rounds=${2:-3000000}
case $build in /*) ;; *) build=$top/$build ;; esac
work=$build/bench/do_loop_counts
rm -rf "$work"
mkdir -p "$work"
cd "$work"
rt=$build/runtime
for step in 1 -1 2 3; do
  if [ "$step" = -1 ]; then bounds="n, m, -1"; else bounds="m, n, $step"; fi
  cat > loop.f90 <<F90
program do_loop_counts
  implicit none
  integer :: rounds, k, i, m, n, s
  read *, rounds, m, n
  s = 0
  do k = 1, rounds
    do i = $bounds
      s = s + i
    end do
    m = m + ishft(k, -30)
  end do
  print *, s
end program do_loop_counts
F90
  "$build"/bin/rzq_comp -X9 -Free -nobjout -O3 loop.f90 loop.obj >/dev/null
  cmake -DOBJECT=loop.obj -DPROGRAM=loop -DFIXUP="$build"/bin/rzq_coff_elf_fixup \
    -DLIBS="$rt/librzv_xrt0_i386.a;$rt/libqbruni_i386.a;$rt/libqbrung_i386.a;$rt/libqbrunf_i386.a" \
    -P "$top"/tests/run/elf_link.cmake >/dev/null
  start=$(date +%s.%N)
  echo "$rounds 1 4" | qemu-i386-static ./loop >/dev/null
  end=$(date +%s.%N)
  awk -v s="$step" -v a="$start" -v b="$end" -v r="$rounds" \
    'BEGIN { printf "step %2s: %.2f s for %s entries of the inner loop (1 to 4)\n", s, b - a, r }'
done
