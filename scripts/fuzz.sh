#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz preset, build-fuzz/) and runs each one
# for a bounded time, starting from its seed corpus in fuzz/corpus/<target>/.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]
#
# SECONDS per target (default 60, or FUZZ_SECONDS). New inputs the fuzzer
# finds go to build-fuzz/corpus/<target>/, never into the repository; a
# crash, a sanitizer report, a leak, an input slower than 10 s or a run above
# 2 GiB leaves its input in build-fuzz/artifacts/ and fails the script.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-${FUZZ_SECONDS:-60}}
shift || true
targets=("$@")
if ((${#targets[@]} == 0)); then
  targets=(fuzz_text_to_int fuzz_edit_numbers fuzz_settings_text fuzz_redraw fuzz_scene_file
    fuzz_class_message)
fi

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"

out=build-fuzz
mkdir -p "$out/artifacts" "$out/logs"
export ASAN_OPTIONS="detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export QT_QPA_PLATFORM=offscreen

failed=()
for t in "${targets[@]}"; do
  corpus="$out/corpus/$t"
  mkdir -p "$corpus"
  extra=()
  [[ -f "fuzz/$t.dict" ]] && extra+=("-dict=fuzz/$t.dict")
  log="$out/logs/$t.log"
  echo "fuzz: $t for ${seconds} s"
  if "$out/fuzz/$t" "$corpus" "fuzz/corpus/$t" "${extra[@]}" \
      -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$out/artifacts/$t-" -print_final_stats=1 >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    echo "fuzz: $t passed, ${runs:-?} inputs tried, corpus $(ls "$corpus" | wc -l) files"
  else
    echo "fuzz: $t FAILED; the end of $log:"
    grep -v '^#' "$log" | tail -n 40
    ls -1 "$out/artifacts/$t-"* 2>/dev/null | sed 's/^/fuzz: input kept in /' || true
    failed+=("$t")
  fi
done

if ((${#failed[@]})); then
  echo "fuzz: FAILED: ${failed[*]}"
  exit 1
fi
echo "fuzz: all ${#targets[@]} targets passed, ${seconds} s each"
