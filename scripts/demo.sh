#!/usr/bin/env bash
# Builds the suite and shows its main job: the driver zt95 compiles
# examples/hello.f90 and links it into the Win32 console image hello.exe;
# the same object is then linked with the i386 Linux run time for this
# machine and run under qemu-i386-static, printing " Hello, world".
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh >/dev/null
top=$PWD
work=build/demo
rm -rf "$work"
mkdir -p "$work"
cp examples/hello.f90 "$work"/
cd "$work"
echo "== zt95 -v hello.f90"
"$top"/build/bin/zt95 -v hello.f90
echo "== imports of hello.exe"
llvm-readobj --coff-imports hello.exe | grep -E 'Name:|Symbol:'
echo "== hello.obj linked for this machine, run under qemu-i386-static"
rt="$top"/build/runtime
cmake -DOBJECT=hello.obj -DPROGRAM=hello -DFIXUP="$top"/build/bin/rzq_coff_elf_fixup \
  -DLIBS="$rt/librzv_xrt0_i386.a;$rt/libqbruni_i386.a;$rt/libqbrung_i386.a;$rt/libqbrunf_i386.a" \
  -P "$top"/tests/run/elf_link.cmake
status=0
qemu-i386-static ./hello || status=$?
echo "== exit status $status"
cd "$top"
ctest --test-dir build -R '^run\.' --output-on-failure
