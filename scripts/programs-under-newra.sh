#!/usr/bin/env bash
# Runs every program case of the build under the graph-colouring allocator:
# the configuration of each test run.programs.<name>.O0 and .O3 is copied
# with -zra=new added to its compile line and run by the same script the
# program tests use, two at a time. Prints each failing case and the count
# of passing ones; exit status 1 when any case fails.
# Usage: scripts/programs-under-newra.sh [build directory] [name pattern]
set -euo pipefail
cd "$(dirname "$0")/.."
top=$PWD
build=${1:-build}
pattern=${2:-}
case $build in /*) ;; *) build=$top/$build ;; esac
work=$build/newra-programs
rm -rf "$work"
mkdir -p "$work"
for config in "$build"/tests/programs/config/run.programs.*.O[03].cmake; do
  name=$(basename "$config" .cmake)
  case $name in *.zt95.*|*.newra.*) continue ;; esac
  [ -n "$pattern" ] && [[ $name != *$pattern* ]] && continue
  # The compile line is a list: -zra=new goes after the optimisation level
  # (a program of several files has its options as a list of their own).
  sed -e "s|;-O\([03]\);|;-O\1;-zra=new;|" \
      -e "s|set(OPTIONS \[==\[-O\([03]\)|set(OPTIONS [==[-O\1;-zra=new|" \
      -e "s|/tests/programs/work/$name\]|/newra-programs/$name.work]|" \
      -e "s|/tests/programs/work/$name/|/newra-programs/$name.work/|g" "$config" > "$work/$name.cmake"
done
ls "$work"/*.cmake | xargs -P 2 -I{} sh -c \
  'script=run/run_object.cmake; grep -q "^set(SOURCES" {} && script=programs/multi_file.cmake
   cmake -DCONFIG={} -P "$0"/tests/$script > {}.log 2>&1 && echo pass > {}.result || echo fail > {}.result' "$top"
pass=$(grep -l pass "$work"/*.result | wc -l)
total=$(ls "$work"/*.result | wc -l)
for r in $(grep -l fail "$work"/*.result); do echo "failed: $(basename "$r" .cmake.result) (log: ${r%.result}.log)"; done
echo "$pass of $total program cases pass under -zra=new"
[ "$pass" = "$total" ]
