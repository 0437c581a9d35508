#!/usr/bin/env bash
# Time of a 200x200 REAL(8) MATMUL: a program multiplies two matrices the
# given number of times; it is compiled by the build's rzq_comp at -O0 and
# -O3, and at -O3 once more with -znoinline=8 (every array intrinsic by its
# run-time entry), linked with the i386 run time and run under
# qemu-i386-static. Prints the wall-clock time of each build and the
# checksum it printed; asserts nothing.
# Usage: scripts/bench/matmul.sh [build directory] [rounds]
set -euo pipefail
cd "$(dirname "$0")/../.."
top=$PWD
build=${1:-build}
rounds=${2:-5}
case $build in /*) ;; *) build=$top/$build ;; esac
work=$build/bench/matmul
rm -rf "$work"
mkdir -p "$work"
cd "$work"
cat > mm.f90 <<'F90'
program matmul_bench
  implicit none
  integer, parameter :: n = 200
  real(8) :: a(n, n), b(n, n), c(n, n)
  integer :: rounds, i, j
  read *, rounds
  do j = 1, n
    do i = 1, n
      a(i, j) = mod(i + j, 7) - 3
      b(i, j) = mod(i * j, 5) - 2
    end do
  end do
  do i = 1, rounds
    c = matmul(a, b)
  end do
  print '(F20.1)', sum(c)
end program matmul_bench
F90
rt=$build/runtime
run() {
  local name=$1
  shift
  "$build"/bin/rzq_comp -X9 -Free -nobjout "$@" mm.f90 "$name.obj" >/dev/null
  cmake -DOBJECT="$name.obj" -DPROGRAM="$name" -DFIXUP="$build"/bin/rzq_coff_elf_fixup \
    -DLIBS="$rt/librzv_xrt0_i386.a;$rt/libqbruni_i386.a;$rt/libqbrung_i386.a;$rt/libqbrunf_i386.a" \
    -P "$top"/tests/run/elf_link.cmake >/dev/null
  local start end sum
  start=$(date +%s.%N)
  sum=$(echo "$rounds" | qemu-i386-static "./$name")
  end=$(date +%s.%N)
  printf '%-22s %8.2f s  (checksum %s)\n' "$name" "$(echo "$end - $start" | bc)" "$(echo $sum)"
}
echo "200x200 REAL(8) MATMUL, $rounds rounds"
run O0 -O0
run O3 -O3
run O3-noinline8 -O3 -znoinline=8
