#!/usr/bin/env bash
# Configures and builds one preset (default or asan) into build/ or build-asan/:
# everything, or only the targets named after the preset.
#
#   scripts/build.sh PRESET [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-default}
shift || true
targets=()
(($#)) && targets=(--target "$@")
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)" "${targets[@]}"
