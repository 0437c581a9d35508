#!/usr/bin/env bash
# Cost of the run-time checks: a 200x200 matrix product written with DO
# loops is compiled by the build's rzq_comp without -H, with -Hs, -Hasux
# and -Haesux, linked with the i386 run time and run under
# qemu-i386-static; the run times and their ratios to the unchecked run
# are printed.
# A letter whose check lowering is not built yet is reported as such.
# Prints, asserts nothing.
# Usage: scripts/bench/runtime_checks.sh [build directory]
set -euo pipefail
cd "$(dirname "$0")/../.."
top=$PWD
build=${1:-build}
case $build in /*) ;; *) build=$top/$build ;; esac
work=$build/bench/runtime_checks
rm -rf "$work"
mkdir -p "$work"
cd "$work"
cat > product.f90 <<'F90'
program product
  implicit none
  integer, parameter :: n = 200
  real :: a(n, n), b(n, n), c(n, n), s
  integer :: i, j, k
  do j = 1, n
    do i = 1, n
      a(i, j) = real(i + j) / n
      b(i, j) = real(i - j) / n
    end do
  end do
  do j = 1, n
    do i = 1, n
      s = 0.0
      do k = 1, n
        s = s + a(i, k) * b(k, j)
      end do
      c(i, j) = s
    end do
  end do
  print *, c(1, 1), c(n, n)
end program product
F90
rt=$build/runtime
seconds() {
  local start end
  start=$(date +%s.%N)
  qemu-i386-static "./$1" >/dev/null
  end=$(date +%s.%N)
  echo "$end - $start" | bc
}
declare -A took
for variant in plain Hs Hasux Haesux; do
  options=()
  [ "$variant" = plain ] || options=("-$variant")
  if ! "$build"/bin/rzq_comp -X9 -Free -nobjout -O3 "${options[@]}" product.f90 "$variant.obj" >"$variant.log" 2>&1; then
    echo "$variant: not compiled ($(grep -m1 -o 'rzq[0-9]*[a-z]-[a-z].*' "$variant.log" || echo 'see log'))"
    continue
  fi
  cmake -DOBJECT="$variant.obj" -DPROGRAM="$variant" -DFIXUP="$build"/bin/rzq_coff_elf_fixup \
    -DLIBS="$rt/librzv_xrt0_i386.a;$rt/libqbruni_i386.a;$rt/libqbrung_i386.a;$rt/libqbrunf_i386.a" \
    -P "$top"/tests/run/elf_link.cmake >/dev/null
  took[$variant]=$(seconds "$variant")
  echo "$variant: ${took[$variant]} s"
done
if [ -n "${took[plain]:-}" ]; then
  for variant in Hs Hasux Haesux; do
    [ -n "${took[$variant]:-}" ] && echo "ratio $variant/plain: $(echo "scale=2; ${took[$variant]} / ${took[plain]}" | bc)"
  done
fi
exit 0
