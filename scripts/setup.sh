#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks to build and test the suite.
# Quick when everything is there; names what is missing when it cannot install.
set -euo pipefail

# package -> a file that shows it is installed
declare -A probe=(
  [cmake]=/usr/bin/cmake
  [ninja-build]=/usr/bin/ninja
  [g++]=/usr/bin/g++
  [g++-multilib]=/usr/lib/gcc/x86_64-linux-gnu/12/32/crtbegin.o
  [libgtest-dev]=/usr/src/googletest/googletest/src/gtest-all.cc
  [g++-mingw-w64-i686]=/usr/bin/i686-w64-mingw32-g++
  [binutils-mingw-w64-i686]=/usr/bin/i686-w64-mingw32-ld
  [qemu-user-static]=/usr/bin/qemu-i386-static
  [lld]=/usr/bin/lld-link
  [llvm]=/usr/bin/llvm-readobj  # also llvm-mc, which the differential encoder test runs
  [llvm-19]=/usr/bin/llvm-ml-19
  [lld-19]=/usr/lib/llvm-19/bin/lld-link
  [nasm]=/usr/bin/nasm
  [cpp]=/usr/bin/cpp
  [python3]=/usr/bin/python3  # scripts/fuzz-compiler
)

missing=()
for p in "${!probe[@]}"; do
  [ -e "${probe[$p]}" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  echo "setup: not root; install these packages first: ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
if ! { apt-get update -qq && apt-get install -y -qq --no-install-recommends "${missing[@]}"; } >/tmp/rzq-setup.log 2>&1; then
  echo "setup: apt-get failed (log in /tmp/rzq-setup.log); missing: ${missing[*]}" >&2
  tail -n 20 /tmp/rzq-setup.log >&2
  exit 1
fi
still=()
for p in "${missing[@]}"; do
  [ -e "${probe[$p]}" ] || still+=("$p")
done
if [ ${#still[@]} -ne 0 ]; then
  echo "setup: still missing after install: ${still[*]}" >&2
  exit 1
fi
