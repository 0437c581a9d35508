#!/usr/bin/env bash
# MATMUL benchmark: prints MFLOP/s of REAL(8) MATMUL on 200 x 200 matrices
# through the plain MATMUL kernel (g_matmld) and through the SSE2 DGEMM of
# the SSE2 set, on the i386 build under qemu-i386-static (the figures only
# compare the two paths). Measures and prints; it judges nothing. Run after
# scripts/build.sh.
#   scripts/bench-dgemm.sh
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build build --target rzv_dgemm_bench >/dev/null
qemu-i386-static build/bench/rzv_dgemm_bench
