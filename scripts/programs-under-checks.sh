#!/usr/bin/env bash
# Runs the valid single-file program cases of the build with run-time checks
# on: the configuration of each test run.programs.<name>.<level> is copied
# with the check options added to its compile line and run by the same
# script the program tests use, so a case passes when its output, messages
# and status are those it has without checks. Cases with their own
# .options, .status or .stderr, several files or OpenMP directives are
# left out. Prints each failing case and the counts; exit status 1 when any
# case fails.
# Usage: scripts/programs-under-checks.sh [-j N] [-O LEVELS] [-s STEP]
#          [build directory] [check options] [name pattern]
#   LEVELS: O0, O3 or "O0 O3" (default O0); STEP: run every STEP-th case only.
set -euo pipefail
cd "$(dirname "$0")/.."
top=$PWD
jobs=3 levels=O0 step=1
while getopts j:O:s: opt; do
  case $opt in
    j) jobs=$OPTARG ;; O) levels=$OPTARG ;; s) step=$OPTARG ;; *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
build=${1:-build}
checks=${2:--Hasex}
pattern=${3:-}
case $build in /*) ;; *) build=$top/$build ;; esac
cases=$top/tests/programs/cases
tag=$(echo "$checks.$levels.$step" | tr -c 'A-Za-z0-9\n' _)
work=$build/checks-programs$tag
rm -rf "$work"
mkdir -p "$work"
n=0
for level in $levels; do
  for config in "$build"/tests/programs/config/run.programs.*."$level".cmake; do
    name=$(basename "$config" .cmake)
    case $name in *.zt95.*|*.newra.*|*.sse2.*|*.team*) continue ;; esac
    stem=${name#run.programs.}; stem=${stem%."$level"}
    [ -n "$pattern" ] && [[ $stem != *$pattern* ]] && continue
    [ -f "$cases/$stem.stdout" ] || continue
    [ -e "$cases/$stem.options" ] || [ -e "$cases/$stem.status" ] || [ -e "$cases/$stem.stderr" ] && continue
    grep -q '^set(SOURCES' "$config" && continue
    src=$cases/$stem.f90
    [ -f "$src" ] || src=$cases/$stem.f
    grep -qi '^[[:space:]]*[!c*]\$omp' "$src" && continue
    n=$((n + 1))
    [ $((n % step)) -eq 0 ] || continue
    opts=$(echo "$checks" | tr ' ' ';')
    sed -e "s|;-\($level\);|;-\1;$opts;|" \
        -e "s|/tests/programs/work/$name\]|/$(basename "$work")/$name.work]|" \
        -e "s|/tests/programs/work/$name/|/$(basename "$work")/$name.work/|g" "$config" > "$work/$name.cmake"
  done
done
ls "$work"/*.cmake | xargs -P "$jobs" -I{} sh -c \
  'cmake -DCONFIG={} -P "$0"/tests/run/run_object.cmake > {}.log 2>&1 && echo pass > {}.result || echo fail > {}.result' "$top"
pass=$(cat "$work"/*.result | grep -c pass || true)
total=$(ls "$work"/*.result | wc -l)
for r in $(grep -l fail "$work"/*.result); do echo "failed: $(basename "$r" .cmake.result) (log: ${r%.result}.log)"; done
echo "$pass of $total program cases pass with $checks"
[ "$pass" = "$total" ]
