#!/usr/bin/env bash
# Builds the compiler rzq_comp (and its message catalogues) with
# -fsanitize=address,undefined in build-asan/, for scripts/fuzz-compiler.
# Only the compiler is built, not the tests. A sanitizer report ends the
# compilation that makes it (UBSan does not recover). Line tables (-g1) are
# all a report's stack needs, and build about a third faster than -g; -O0
# builds in half the time of -O1, and the fixed batch of compilations the
# build serves runs in well under a minute either way.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
san="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRZQ_WIN32_RUNTIME=OFF \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O0 -g1" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O0 -g1" \
  "-DCMAKE_CXX_FLAGS=$san" "-DCMAKE_C_FLAGS=$san" "-DCMAKE_EXE_LINKER_FLAGS=$san" \
  "${launcher[@]}" >/dev/null
# The catalogue tool runs during the build; its leaks are not findings.
ASAN_OPTIONS=detect_leaks=0 cmake --build build-asan -j"${RZQ_JOBS:-$(nproc)}" --target rzq_comp
