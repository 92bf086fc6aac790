#!/usr/bin/env bash
# The slider's step in the real window, from the key to the frame the X
# server has taken, at 3840 × 2160 device pixels in a private Xvfb: at zoom
# 100 % and 200 % on a screen of ratio 1, then at ratio 2 (QT_SCALE_FACTOR=2).
#   [OUT=PREFIX] scripts/window_step.sh [benchmark arguments...]
# e.g. --benchmark_repetitions=5; with OUT, the results also go to
# PREFIX-ratio1.json and PREFIX-ratio2.json (scripts/bench_table.py reads
# them). Not part of the test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
bench=build/bench/bench_window_step
[[ -x $bench ]] || { echo "no $bench (cmake --build build --target bench_window_step)" >&2; exit 2; }
work=$(mktemp -d)
xpid=""
cleanup() {
  if [[ -n $xpid ]]; then kill "$xpid" 2>/dev/null || true; wait "$xpid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
unset QT_SCALE_FACTOR
# shellcheck source=scripts/private_x.sh
source scripts/private_x.sh
start_private_x 3840x2160x24 "$work"
out() {
  if [[ -n ${OUT:-} ]]; then echo "--benchmark_out=$OUT-$1.json" "--benchmark_out_format=json"; fi
}
# shellcheck disable=SC2046
"$bench" $(out ratio1) "$@"
# shellcheck disable=SC2046
QT_SCALE_FACTOR=2 "$bench" $(out ratio2) "$@"
