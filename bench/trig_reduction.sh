#!/usr/bin/env bash
# SIN, COS and TAN of REAL(8) through the run time (-O0 keeps the calls)
# on ordinary arguments (0.1 to 100) and on large ones (up to 1e15): runs
# the kernel under qemu-i386-static and prints the times, for this build
# and, when RZQ_BASE names another build folder, for that one too. It
# measures and prints; it judges nothing. Run after the build.
#   bench/trig_reduction.sh [REPEATS]
set -euo pipefail
cd "$(dirname "$0")/.."
repeats=${1:-5}
build=$(realpath "${RZQ_BUILD:-build}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat > "$work/trigk.f90" <<F
program trigk
  implicit none
  integer, parameter :: n = 300000
  real(8) :: s, x, scale
  integer :: i, k
  read (*, *) scale
  s = 0
  do k = 1, 3
    do i = 1, n
      x = 0.1d0 + scale * i / n
      s = s + sin(x) + cos(x) + tan(x)
    end do
  end do
  print '(es24.16)', s
end program trigk
F

run_with() {
  local b=$1 label=$2
  local rt=$b/runtime
  if [ ! -e "$rt/libqbruni_i386.a" ]; then
    echo "trig_reduction: no i386 run time under $b; build first" >&2
    exit 2
  fi
  (cd "$work" && "$b/bin/zt95" -c -O0 trigk.f90 >/dev/null)
  cmake -DOBJECT="$work/trigk.obj" -DPROGRAM="$work/trigk_$label" -DFIXUP="$b/bin/rzq_coff_elf_fixup" \
    -DLIBS="$rt/librzv_xrt0_i386.a;$rt/libqbruni_i386.a;$rt/libqbrung_i386.a;$rt/libqbrunf_i386.a" \
    -P tests/run/elf_link.cmake >/dev/null
  for scale in 100 1e15; do
    local best=
    for ((r = 0; r < repeats; ++r)); do
      local t0 t1
      t0=$(date +%s.%N)
      echo "$scale" | qemu-i386-static "$work/trigk_$label" >/dev/null
      t1=$(date +%s.%N)
      local t
      t=$(echo "$t1 - $t0" | bc)
      if [ -z "$best" ] || [ "$(echo "$t < $best" | bc)" = 1 ]; then best=$t; fi
    done
    printf '%-6s arguments up to %-6s  best of %d: %.3f s (2.7e6 calls)\n' "$label" "$scale" "$repeats" "$best"
  done
}

run_with "$build" this
if [ -n "${RZQ_BASE:-}" ]; then
  run_with "$(realpath "$RZQ_BASE")" base
fi
