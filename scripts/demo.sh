#!/usr/bin/env bash
# Builds the suite and shows its main job as far as it goes today: the
# driver zt95 compiles the example (the compiler does not emit code yet, so
# its object holds no main program) and links a main program written by
# the compiler's object writer into a Win32 console image.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh >/dev/null
top=$PWD
work=build/demo
rm -rf "$work"
mkdir -p "$work"
cp examples/hello.f90 "$work"/
cd "$work"
echo "== zt95 -v -c hello.f90"
"$top"/build/bin/zt95 -v -c hello.f90
echo "== zt95 -v hello.obj   (hello.obj from the object writer's test tool)"
"$top"/build/tests/rzq_drv_main_object hello.obj
"$top"/build/bin/zt95 -v hello.obj
echo "== imports of hello.exe"
llvm-readobj --coff-imports hello.exe | grep -E 'Name:|Symbol:'
cd "$top"
ctest --test-dir build -R '^run\.' --output-on-failure
