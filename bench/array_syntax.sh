#!/usr/bin/env bash
# Array syntax against DO loops: compiles one kernel at -O3 twice, written
# with array assignments (a = b*c + d on 10**6 elements, and the shifted
# stencil a(2:n-1) = (b(1:n-2) + b(3:n))*0.5) and written as DO loops, runs
# both under qemu-i386-static and prints their times and the ratio. It
# measures and prints; it judges nothing. Run after the build.
#   bench/array_syntax.sh [REPEATS]
# RZQ_BUILD names another build folder, RZQ_COMP another compiler.
set -euo pipefail
cd "$(dirname "$0")/.."
repeats=${1:-20}
build=$(realpath "${RZQ_BUILD:-build}")
compiler=${RZQ_COMP:-$build/bin/rzq_comp}
rt=$build/runtime
if [ ! -e "$rt/libqbruni_i386.a" ]; then
  echo "array_syntax: no i386 run time under $build; build first" >&2
  exit 2
fi
libs="$rt/librzv_xrt0_i386.a;$rt/libqbruni_i386.a;$rt/libqbrung_i386.a;$rt/libqbrunf_i386.a"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat > "$work/arrays.f90" <<F
program arrays
  integer, parameter :: n = 1000000
  real a(n), b(n), c(n), d(n)
  integer k
  b = 1.5
  c = 2.0
  d = 0.25
  do k = 1, $repeats
    a = b*c + d
    a(2:n-1) = (b(1:n-2) + b(3:n))*0.5
    b(2) = a(k+1)
  end do
  print *, a(2), a(n)
end
F
cat > "$work/loops.f90" <<F
program loops
  integer, parameter :: n = 1000000
  real a(n), b(n), c(n), d(n)
  integer i, k
  do i = 1, n
    b(i) = 1.5
    c(i) = 2.0
    d(i) = 0.25
  end do
  do k = 1, $repeats
    do i = 1, n
      a(i) = b(i)*c(i) + d(i)
    end do
    do i = 2, n - 1
      a(i) = (b(i-1) + b(i+1))*0.5
    end do
    b(2) = a(k+1)
  end do
  print *, a(2), a(n)
end
F

seconds() {
  local start end
  start=$(date +%s.%N)
  qemu-i386-static "$1" > "$1.out"
  end=$(date +%s.%N)
  echo "$end - $start" | bc -l
}

for kernel in arrays loops; do
  "$compiler" -X9 -Free -nobjout -O3 "$work/$kernel.f90" "$work/$kernel.obj" > "$work/$kernel.log"
  cmake -DOBJECT="$work/$kernel.obj" -DPROGRAM="$work/$kernel" -DLIBS="$libs" \
    -DFIXUP="$build/bin/rzq_coff_elf_fixup" -P tests/run/elf_link.cmake > /dev/null
done
t_arrays=$(seconds "$work/arrays")
t_loops=$(seconds "$work/loops")
printf 'array syntax: %.3f s  (%s)\n' "$t_arrays" "$(tr -s ' ' < "$work/arrays.out")"
printf 'DO loops:     %.3f s  (%s)\n' "$t_loops" "$(tr -s ' ' < "$work/loops.out")"
printf 'ratio array/loops: %.2f\n' "$(echo "$t_arrays / $t_loops" | bc -l)"
