#!/usr/bin/env bash
# Memory of ALLOCATE and DEALLOCATE in a loop: a program allocates and
# frees a 1000-element array the given number of rounds; it is compiled by
# the build's rzq_comp, linked with the i386 run time and run under
# qemu-i386-static at 10^4 and at 10^6 rounds, and the peak resident size
# of each run is printed with their difference (which should stay below
# 1 MB: freed blocks are cached, not leaked). Prints, asserts nothing.
# Usage: scripts/bench/allocate_loop.sh [build directory]
set -euo pipefail
cd "$(dirname "$0")/../.."
top=$PWD
build=${1:-build}
case $build in /*) ;; *) build=$top/$build ;; esac
work=$build/bench/allocate_loop
rm -rf "$work"
mkdir -p "$work"
cd "$work"
cat > loop.f90 <<'F90'
program allocate_loop
  implicit none
  integer, allocatable :: a(:)
  integer :: rounds, i, s
  read *, rounds
  s = 0
  do i = 1, rounds
    allocate (a(1000))
    a(1000) = i
    s = s + a(1000) - i
    deallocate (a)
  end do
  print *, rounds, s
end program allocate_loop
F90
"$build"/bin/rzq_comp -X9 -Free -nobjout -O3 loop.f90 loop.obj >/dev/null
rt=$build/runtime
cmake -DOBJECT=loop.obj -DPROGRAM=loop -DFIXUP="$build"/bin/rzq_coff_elf_fixup \
  -DLIBS="$rt/librzv_xrt0_i386.a;$rt/libqbruni_i386.a;$rt/libqbrung_i386.a;$rt/libqbrunf_i386.a" \
  -P "$top"/tests/run/elf_link.cmake >/dev/null
peak() {
  echo "$1" | /usr/bin/time -f %M -o rss.txt qemu-i386-static ./loop >/dev/null
  cat rss.txt
}
small=$(peak 10000)
large=$(peak 1000000)
echo "peak resident size, 10^4 rounds: ${small} KB"
echo "peak resident size, 10^6 rounds: ${large} KB"
echo "difference: $((large - small)) KB"
