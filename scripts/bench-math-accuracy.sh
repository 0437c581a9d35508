#!/usr/bin/env bash
# Math accuracy benchmark: prints, per function family and kind, the
# largest error in units in the last place of the i386 math library's
# entries over a dense sweep of arguments, against references from the
# host's libquadmath. Measures and prints; it judges nothing (the bounds
# are checked by the math_accuracy_* tests). Run after scripts/build.sh.
#   scripts/bench-math-accuracy.sh [POINTS_PER_FAMILY]
set -euo pipefail
cd "$(dirname "$0")/.."
points=${1:-2000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
g++ -O2 -std=gnu++20 -fext-numeric-literals runtime/func/tools/make_math_accuracy.cpp -lquadmath \
    -o "$work/make_math_accuracy"
"$work/make_math_accuracy" sweep "$points" > "$work/sweep.txt"
cmake --build build --target rzv_math_accuracy_bench >/dev/null
qemu-i386-static build/bench/rzv_math_accuracy_bench < "$work/sweep.txt"
