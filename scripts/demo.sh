#!/usr/bin/env bash
# Builds the suite and shows its main job as far as it goes today.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh >/dev/null
./build/bin/rzq_comp -V -Free examples/hello.f90
ctest --test-dir build -R '^run\.' --output-on-failure
