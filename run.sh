#!/usr/bin/env bash
# Installs what is missing, builds and starts Фокорама.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
scripts/build.sh default
exec build/app/fokorama
