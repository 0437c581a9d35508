#!/bin/sh
# Times deporder's module ordering on chains of modules (m0 uses m1 uses
# ... the last), each module in its own source, with the sources named in
# forward and in reverse order.
#   scripts/bench/deporder_chain.sh [BUILD-DIR] [LENGTH...]   (default: build 500 1000 3000)
set -eu
build=${1:-build}
[ $# -gt 0 ] && shift
[ -x "$build/bin/deporder" ] || { echo "deporder_chain: $build/bin/deporder is not built" >&2; exit 2; }
deporder=$(cd "$build/bin" && pwd)/deporder
[ $# -gt 0 ] || set -- 500 1000 3000
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for n in "$@"; do
  dir=$work/chain$n
  mkdir "$dir"
  awk -v n="$n" -v d="$dir" 'BEGIN {
    for (i = 0; i < n; i++) {
      f = d "/m" i ".f90"
      printf "module m%d\n", i > f
      if (i + 1 < n) printf "  use m%d\n", i + 1 > f
      printf "end module m%d\n", i > f
      close(f)
    }
  }'
  for order in forward reverse; do
    flag=-n
    [ "$order" = reverse ] && flag=-nr
    start=$(date +%s.%N)
    (cd "$dir" && ls m*.f90 | sort -t m -k2 $flag | xargs "$deporder" -Am -File -Z out >/dev/null)
    end=$(date +%s.%N)
    awk -v n="$n" -v o="$order" -v s="$start" -v e="$end" \
      'BEGIN { printf "deporder chain of %d modules, %s order: %.3f s\n", n, o, e - s }'
  done
done
