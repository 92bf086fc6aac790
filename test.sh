#!/usr/bin/env bash
# Installs what is missing, then runs every check in turn:
#   0. the web edition (build-web/site/), which the suites test too,
#   1. the test suite on the default build (build/),
#   2. the same suite under AddressSanitizer and UndefinedBehaviorSanitizer
#      (build-asan/),
#   3. each fuzz target for FUZZ_SECONDS seconds (default 60; build-fuzz/).
# Stops at the first stage that fails; the last lines sum up.
set -euo pipefail
cd "$(dirname "$0")"

start=$SECONDS
summary=()
minutes() { echo "$(($1 / 60)) min $(($1 % 60)) s"; }
print_summary() {
  echo
  echo "==== summary ===="
  printf '%s\n' "${summary[@]}"
}

# stage NAME COMMAND...: runs the command with its output shown, and keeps
# its closing line for the summary.
stage() {
  local name=$1
  shift
  echo
  echo "==== $name ===="
  local log status=0 began=$SECONDS
  log=$(mktemp)
  "$@" 2>&1 | tee "$log" || status=$?
  local last
  last=$(grep -E 'tests passed|targets passed|fuzz: FAILED' "$log" | tail -n 1 || true)
  last=${last#fuzz: }
  rm -f "$log"
  if ((status != 0)); then
    summary+=("$name: FAILED${last:+ ($last)}")
    print_summary
    echo "FAILED: $name, after $(minutes $((SECONDS - start)))"
    exit 1
  fi
  summary+=("$name: ${last:-passed} [$(minutes $((SECONDS - began)))]")
}

stage "set-up" scripts/setup.sh
stage "web edition" scripts/web.sh
stage "default suite" scripts/suite.sh default
stage "asan suite" scripts/suite.sh asan
stage "fuzzing" scripts/fuzz.sh "${FUZZ_SECONDS:-60}"

print_summary
echo "ALL CHECKS PASSED in $(minutes $((SECONDS - start)))"
