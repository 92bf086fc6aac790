#!/usr/bin/env bash
# Installs what the program needs when it is missing, builds the program
# alone and starts it: the tests and benchmarks are built by ./test.sh.
# Arguments go to the program (a scene file, or the command line's options).
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh program
scripts/build.sh default fokorama
exec build/app/fokorama "$@"
