#!/usr/bin/env bash
# READ of decimal numbers from an internal file through the run time: short
# values (the everyday case) by F editing and list-directed, and long ones
# (40 and 800 significant digits) list-directed, into REAL(4) and REAL(8).
# Runs the kernel under qemu-i386-static and prints the time of each kind
# of read, for this build and, when RZQ_BASE names another build folder,
# for that one too. It measures and prints; it judges nothing. Run after
# the build.
#   bench/decimal_input.sh [REPEATS]
set -euo pipefail
cd "$(dirname "$0")/.."
repeats=${1:-3}
build=$(realpath "${RZQ_BUILD:-build}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat > "$work/rdk.f90" <<'F'
program rdk
  implicit none
  integer, parameter :: n = 40000
  character(len=900) :: t
  character(len=40) :: short(4)
  real(4) :: r4
  real(8) :: r8, s
  integer :: i, j, mode
  read (*, *) mode
  short = (/ '3.25          ', '-1234.5678    ', '0.1E-3        ', '98765.4321D+05' /)
  s = 0
  select case (mode)
  case (1)
    do i = 1, n
      j = mod(i, 4) + 1
      read (short(j), '(f40.0)') r8
      read (short(j), '(f40.0)') r4
      s = s + r8 + r4
    end do
  case (2)
    do i = 1, n
      j = mod(i, 4) + 1
      read (short(j), *) r8
      read (short(j), *) r4
      s = s + r8 + r4
    end do
  case (3)
    t = '1.234567890123456789012345678901234567891'
    do i = 1, n
      read (t, *) r8
      read (t, *) r4
      s = s + r8 + r4
    end do
  case (4)
    t = '1.'
    do i = 3, 800
      t(i:i) = achar(48 + mod(i * 7, 10))
    end do
    do i = 1, n / 10
      read (t, *) r8
      s = s + r8
    end do
  end select
  print '(es24.16)', s
end program rdk
F

labels=("short, F editing (8e4 reads)" "short, list-directed (8e4 reads)"
        "40 digits, list-directed (8e4 reads)" "800 digits, list-directed (4e3 reads)")

run_with() {
  local b=$1 label=$2
  local rt=$b/runtime
  if [ ! -e "$rt/libqbruni_i386.a" ]; then
    echo "decimal_input: no i386 run time under $b; build first" >&2
    exit 2
  fi
  (cd "$work" && "$b/bin/zt95" -c -O0 rdk.f90 >/dev/null)
  cmake -DOBJECT="$work/rdk.obj" -DPROGRAM="$work/rdk_$label" -DFIXUP="$b/bin/rzq_coff_elf_fixup" \
    -DLIBS="$rt/librzv_xrt0_i386.a;$rt/libqbruni_i386.a;$rt/libqbrung_i386.a;$rt/libqbrunf_i386.a" \
    -P tests/run/elf_link.cmake >/dev/null
  for mode in 1 2 3 4; do
    local best=
    for ((r = 0; r < repeats; ++r)); do
      local t0 t1 t
      t0=$(date +%s.%N)
      echo "$mode" | qemu-i386-static "$work/rdk_$label" >/dev/null
      t1=$(date +%s.%N)
      t=$(echo "$t1 - $t0" | bc)
      if [ -z "$best" ] || [ "$(echo "$t < $best" | bc)" = 1 ]; then best=$t; fi
    done
    printf '%-6s %-40s best of %d: %.3f s\n' "$label" "${labels[mode - 1]}" "$repeats" "$best"
  done
}

run_with "$build" this
if [ -n "${RZQ_BASE:-}" ]; then
  run_with "$(realpath "$RZQ_BASE")" base
fi
