#!/usr/bin/env bash
# The two register allocators on register-heavy kernels: the pressure case
# (eight sums live across a loop), an unrolled 4x4 INTEGER matrix product and
# a REAL(8) stencil under -NSSE2 are compiled by the build's rzq_comp at -O3
# with the default allocator and with -zra=new (its default spill strategy
# spill8, and spill2 and spill4 by "rah" letters s), linked with the i386 run time
# and run under qemu-i386-static. Prints, per kernel and allocator, the
# spill loads and stores the allocators report ("ra" letter z, "rah" letter
# S; "-" when the allocator reports none), the bytes of the .text section,
# the run time and whether the output equals the default allocator's.
# Prints, asserts nothing.
# Usage: scripts/bench/ra_allocators.sh [build directory]; the work files go
# to RA_BENCH_WORK, else to bench/ra_allocators in the build directory.
set -euo pipefail
cd "$(dirname "$0")/../.."
top=$PWD
build=${1:-build}
case $build in /*) ;; *) build=$top/$build ;; esac
work=${RA_BENCH_WORK:-$build/bench/ra_allocators}
rm -rf "$work"
mkdir -p "$work"
rt=$build/runtime
libs="$rt/librzv_xrt0_i386.a;$rt/libqbruni_i386.a;$rt/libqbrung_i386.a;$rt/libqbrunf_i386.a"
kernels="$top/tests/programs/cases/ra_pressure.f90 $top/scripts/bench/kernels/matmul4.f90 $top/scripts/bench/kernels/stencil8.f90"
printf '%-12s %-9s %7s %7s %8s %9s %s\n' kernel allocator loads stores text_bytes seconds output
for src in $kernels; do
  name=$(basename "$src" .f90)
  extra=
  [ "$name" = stencil8 ] && extra=-NSSE2
  for allocator in default new new.s2 new.s4; do
    dir=$work/$name.$allocator
    mkdir -p "$dir"
    cd "$dir"
    options="-O3 $extra -zra=z -zrah=S"
    case $allocator in
    new) options="$options -zra=new" ;;
    new.s2) options="-O3 $extra -zra=z -zrah=Sss -zra=new" ;;
    new.s4) options="-O3 $extra -zra=z -zrah=Sssss -zra=new" ;;
    esac
    # shellcheck disable=SC2086
    if ! "$build"/bin/rzq_comp -X9 -Free -nobjout $options "$src" prog.obj >compile.out 2>compile.err; then
      printf '%-12s %-9s compile failed (%s)\n' "$name" $allocator "$dir/compile.err"
      continue
    fi
    loads=$({ grep -o 'load=[0-9]*' compile.err || true; } | awk -F= '{s+=$2} END {print NR ? s : "-"}')
    stores=$({ grep -o 'store=[0-9]*' compile.err || true; } | awk -F= '{s+=$2} END {print NR ? s : "-"}')
    text=$(llvm-readobj --sections prog.obj | awk '/Name: .text/ {t=1} t && /RawDataSize:/ {print $2; exit}')
    cmake -DOBJECT=prog.obj -DPROGRAM=prog -DFIXUP="$build"/bin/rzq_coff_elf_fixup -DLIBS="$libs" \
      -P "$top"/tests/run/elf_link.cmake >/dev/null
    start=$(date +%s.%N)
    qemu-i386-static ./prog >run.out 2>&1 || true
    end=$(date +%s.%N)
    same=same
    cmp -s run.out "$work/$name.default/run.out" || same=differs
    printf '%-12s %-9s %7s %7s %8s %9.2f %s\n' "$name" $allocator "$loads" "$stores" "${text:--}" \
      "$(echo "$end - $start" | bc)" $same
  done
done
