#!/usr/bin/env bash
# Builds the suite and shows its main job, without running the test suite:
# the driver zt95 compiles examples/hello.f90, and the module
# examples/grid.f90 with the main program examples/smooth.f90, into Win32
# console images (the tool command lines shown with -v, the imports of the
# image listed); the same objects are then linked with the i386 Linux run
# time for this machine and run under qemu-i386-static.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh >/dev/null
top=$PWD
work=build/demo
rm -rf "$work"
mkdir -p "$work"
cp examples/hello.f90 examples/grid.f90 examples/smooth.f90 "$work"/
cd "$work"
rt="$top"/build/runtime
# Links objects for this machine and runs the program under qemu-i386-static.
run_here() {
  local program=$1 objects=$2
  cmake -DOBJECT="$objects" -DPROGRAM="$program" -DFIXUP="$top"/build/bin/rzq_coff_elf_fixup \
    -DLIBS="$rt/librzv_xrt0_i386.a;$rt/libqbruni_i386.a;$rt/libqbrung_i386.a;$rt/libqbrunf_i386.a" \
    -P "$top"/tests/run/elf_link.cmake
  local status=0
  qemu-i386-static ./"$program" || status=$?
  echo "== exit status $status"
}
echo "== zt95 -v -c hello.f90; zt95 -v hello.obj"
"$top"/build/bin/zt95 -v -c hello.f90
"$top"/build/bin/zt95 -v hello.obj
echo "== imports of hello.exe"
llvm-readobj --coff-imports hello.exe | grep -E 'Name:|Symbol:'
echo "== hello.obj linked for this machine, run under qemu-i386-static"
run_here hello hello.obj
echo "== zt95 -v -c -O3 grid.f90 smooth.f90; zt95 -v grid.obj smooth.obj -o smooth.exe"
"$top"/build/bin/zt95 -v -c -O3 grid.f90 smooth.f90
"$top"/build/bin/zt95 -v grid.obj smooth.obj -o smooth.exe
echo "== grid.obj and smooth.obj linked for this machine, run under qemu-i386-static"
run_here smooth "grid.obj;smooth.obj"
