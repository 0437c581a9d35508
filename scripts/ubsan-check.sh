#!/usr/bin/env bash
# Builds the i386 run-time libraries and their tests with -fsanitize=undefined
# in build-ubsan/ and runs those tests; undefined behaviour traps, so the test
# that reaches it fails and is named.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
tests=(rzv_func_test rzv_io_core_test)
cmake -S . -B build-ubsan -G Ninja -DRZQ_UBSAN=ON >/dev/null
cmake --build build-ubsan -j4 --target "${tests[@]}"
suites=$(for t in "${tests[@]}"; do
  qemu-i386-static "build-ubsan/tests/$t" --gtest_list_tests | grep -E '^[A-Za-z_0-9/]+\.$' | tr -d .
done | sort -u | paste -sd '|')
ctest --test-dir build-ubsan -j4 --output-on-failure -R "^($suites)\\."
