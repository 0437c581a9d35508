#!/usr/bin/env bash
# Configures and builds the whole tree in build/ (host and i386 targets).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# A compiler cache, where the machine has one, serves every checkout alike.
if command -v ccache >/dev/null; then
  export CMAKE_CXX_COMPILER_LAUNCHER=ccache CMAKE_C_COMPILER_LAUNCHER=ccache
fi
werror=OFF
[ "${CI:-}" = true ] && werror=ON
cmake -S . -B build -G Ninja -DRZQ_WERROR=$werror >/dev/null
cmake --build build -j"${RZQ_JOBS:-$(nproc)}"
