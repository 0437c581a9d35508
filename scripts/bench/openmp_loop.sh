#!/usr/bin/env bash
# Speed-up of an OpenMP loop: a PARALLEL DO of heavy arithmetic with a
# REDUCTION is compiled by the build's rzq_comp with -Nopenmp at -O3,
# linked with the i386 run time and run under qemu-i386-static with 1, 2
# and 4 threads (OMP_NUM_THREADS); each run's time is printed with its
# speed-up over one thread. Prints, asserts nothing.
# Usage: scripts/bench/openmp_loop.sh [build directory]
set -euo pipefail
cd "$(dirname "$0")/../.."
top=$PWD
build=${1:-build}
case $build in /*) ;; *) build=$top/$build ;; esac
work=$build/bench/openmp_loop
rm -rf "$work"
mkdir -p "$work"
cd "$work"
cat > loop.f90 <<'F90'
program openmp_loop
  implicit none
  integer :: i, j
  real(8) :: s, x
  s = 0d0
!$omp parallel do private(j, x) reduction(+:s)
  do i = 1, 4000
    x = 0d0
    do j = 1, 2000
      x = x + sqrt(real(i * j, 8)) / (1d0 + real(j, 8))
    end do
    s = s + x
  end do
!$omp end parallel do
  print '(f20.4)', s
end program openmp_loop
F90
"$build"/bin/rzq_comp -X9 -Free -nobjout -O3 -Nopenmp loop.f90 loop.obj >/dev/null
rt=$build/runtime
cmake -DOBJECT=loop.obj -DPROGRAM=loop -DFIXUP="$build"/bin/rzq_coff_elf_fixup \
  -DLIBS="$rt/librzv_xrt0_i386.a;$rt/libqbruni_i386.a;$rt/libqbrung_i386.a;$rt/libqbrunf_i386.a" \
  -P "$top"/tests/run/elf_link.cmake >/dev/null
seconds() {
  local start end
  start=$(date +%s.%N)
  OMP_NUM_THREADS=$1 qemu-i386-static ./loop >/dev/null
  end=$(date +%s.%N)
  echo "$end - $start" | bc -l
}
base=$(seconds 1)
printf 'threads %d: %8.3f s  speed-up %5.2f\n' 1 "$base" 1
for n in 2 4; do
  t=$(seconds "$n")
  printf 'threads %d: %8.3f s  speed-up %5.2f\n' "$n" "$t" "$(echo "$base / $t" | bc -l)"
done
