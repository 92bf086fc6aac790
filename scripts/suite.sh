#!/usr/bin/env bash
# Builds one preset (default or asan) and runs its test suite. The asan
# preset's tests run with leak checking, and stop at the first report of
# either sanitizer (see CMakePresets.json and scripts/lsan.supp).
#
#   scripts/suite.sh PRESET [ctest arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:?preset: default or asan}
shift
scripts/build.sh "$preset"
ctest --preset "$preset" -j "$(nproc)" "$@"
