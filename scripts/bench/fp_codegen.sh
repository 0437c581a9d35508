#!/usr/bin/env bash
# Floating-point code: each kernel of scripts/bench/fp_kernels/ (dot product,
# three-point stencil, Horner polynomial), as REAL(4) and as REAL(8), is
# compiled by the build's rzq_comp at -O3 as x87 code, with -KSSE2, and each
# of the two with GS scheduling off (-zgs=gl0); each build is linked with
# tests/run/elf_link.cmake (the SSE2 builds against the SSE2 set) and run
# under qemu-i386-static (best of the given number of runs). Prints one line
# per kernel and build: the code bytes (.text of the object), the time and
# the printed result. Measures and prints; it asserts nothing.
# Usage: scripts/bench/fp_codegen.sh [build directory] [runs]
set -euo pipefail
cd "$(dirname "$0")/../.."
top=$PWD
build=${1:-build}
runs=${2:-3}
case $build in /*) ;; *) build=$top/$build ;; esac
objdump=$(command -v llvm-objdump || command -v llvm-objdump-19 || command -v llvm-objdump-14)
work=$build/bench/fp_codegen
rm -rf "$work"
mkdir -p "$work"
cd "$work"
rt=$build/runtime
x87_libs="$rt/librzv_xrt0_i386.a;$rt/libqbruni_i386.a;$rt/libqbrung_i386.a;$rt/libqbrunf_i386.a"
sse2_libs="$rt/librzv_xrt0_i386.a;$rt/libqbruni_i386.a;$rt/libqbrungsse2_i386.a;$rt/libqbrunfsse2_i386.a"

# build SOURCE PROGRAM LIBS OPTIONS...: compiles and links; false when either fails.
build_one() {
  local source=$1 program=$2 libs=$3
  shift 3
  "$build"/bin/rzq_comp -X9 -Free -nobjout "$@" "$source" "$program.obj" > "$program.log" 2>&1 || return 1
  cmake -DOBJECT="$program.obj" -DPROGRAM="$program" -DFIXUP="$build/bin/rzq_coff_elf_fixup" \
    -DLIBS="$libs" -P "$top"/tests/run/elf_link.cmake > /dev/null 2>&1
}

# The size of the object's .text section in bytes.
code_bytes() {
  local size
  size=$("$objdump" -h "$1.obj" | awk '$2 == ".text" { print $3; exit }')
  printf '%d' "0x${size:-0}"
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

printf '%-12s %-14s %8s %8s  %s\n' kernel build bytes seconds output
for template in "$top"/scripts/bench/fp_kernels/*.f90; do
  name=$(basename "$template" .f90)
  for kind in 4 8; do
    kernel=$name$kind
    sed "s/= WP,/= $kind,/" "$template" > "$kernel.f90"
    for variant in x87 x87.gl0 sse2 sse2.gl0; do
      options=(-O3)
      libs=$x87_libs
      case $variant in sse2*) options+=(-KSSE2); libs=$sse2_libs ;; esac
      case $variant in *.gl0) options+=(-zgs=gl0) ;; esac
      program=$kernel.$variant
      if ! build_one "$kernel.f90" "$program" "$libs" "${options[@]}"; then
        printf '%-12s %-14s build failed (logs in %s)\n' "$kernel" "$variant" "$work"
        continue
      fi
      t=$(best_time "$program")
      printf '%-12s %-14s %8s %8s  %s\n' "$kernel" "$variant" "$(code_bytes "$program")" "$t" \
        "$(tr -s ' ' < "$program.out" | tr -d '\n')"
    done
  done
done
