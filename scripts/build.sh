#!/usr/bin/env bash
# Configures and builds the whole tree in build/ (host and i386 targets).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
werror=OFF
[ "${CI:-}" = true ] && werror=ON
cmake -S . -B build -G Ninja -DRZQ_WERROR=$werror >/dev/null
cmake --build build -j"$(nproc)"
