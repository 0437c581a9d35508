#!/usr/bin/env bash
# Builds the i386 run-time libraries and their tests with -fsanitize=undefined
# in build-ubsan/ and runs those tests; undefined behaviour traps, so the test
# that reaches it fails and is named. Then builds the compiler with the
# address and undefined sanitizers (scripts/asan-build.sh, build-asan/) and
# compiles a fixed batch of mutated program sources with it
# (scripts/fuzz-compiler): a crash, sanitizer report or hang fails the check.
# RZQ_FUZZ_COUNT sets the batch's size (0: no batch).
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

count=${RZQ_FUZZ_COUNT:-200}
[ "$count" -gt 0 ] || exit 0
SECONDS=0
bash scripts/asan-build.sh
echo "ubsan-check: sanitizer build of rzq_comp took ${SECONDS} s"
SECONDS=0
python3 scripts/fuzz-compiler --compiler build-asan/bin/rzq_comp --seed 1 --count "$count" --jobs "$(nproc)" --quiet
echo "ubsan-check: $count mutants at -O0 and -O3 took ${SECONDS} s"
