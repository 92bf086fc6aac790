#!/usr/bin/env bash
# Instructions per redraw of one benchmark, counted by callgrind: steadier
# than times on a busy machine, for comparing a change before and after.
#   scripts/callgrind.sh 'redraw/default/1920x1080' [iterations]
# Prints the benchmark's name and the instructions of one iteration.
set -euo pipefail
cd "$(dirname "$0")/.."
filter=${1:?benchmark name (a regular expression)}
iterations=${2:-5}
bench=${BENCH:-build/bench/bench_redraw}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for name in $("$bench" --benchmark_list_tests=true --benchmark_filter="$filter" 2>/dev/null); do
  FOKO_BENCH_ITERATIONS=$iterations QT_QPA_PLATFORM=offscreen \
    valgrind --tool=callgrind --callgrind-out-file="$out/cg" \
    --toggle-collect='foko::(anonymous namespace)::RedrawOnce*' \
    --toggle-collect='foko::(anonymous namespace)::FillOnce*' \
    "$bench" --benchmark_filter="^${name}(/iterations:[0-9]+)?\$" >/dev/null 2>&1
  total=$(callgrind_annotate "$out/cg" 2>/dev/null | awk '/PROGRAM TOTALS/ {gsub(",", "", $1); print $1}')
  printf '%-45s %12d\n' "$name" $((total / iterations))
done
