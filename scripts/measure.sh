#!/usr/bin/env bash
# Measures the running program in a private X server (Xvfb):
#   - time from start to the first picture on screen (the optical axis'
#     pixel appears in the window), median of RUNS starts;
#   - peak resident memory (VmHWM) once the start redraws are over;
#   - CPU used and wake-ups per second while the window stands idle for
#     IDLE_SECONDS (a wake-up ends a sleep: a voluntary context switch).
#   scripts/measure.sh [PROGRAM]        (default build/app/fokorama)
# Environment: RUNS (5), IDLE_SECONDS (60). Not part of the test suite.
# Needs xvfb, xdotool, imagemagick and x11-utils (scripts/setup.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
prog=$(realpath "${1:-build/app/fokorama}")
runs=${RUNS:-5}
idle=${IDLE_SECONDS:-60}
title="Фокорама"
for t in Xvfb xdotool import xdpyinfo; do
  command -v "$t" >/dev/null || { echo "missing $t (scripts/setup.sh installs it)" >&2; exit 2; }
done
[[ -x $prog ]] || { echo "no program at $prog (cmake --build build --target fokorama)" >&2; exit 2; }

xpid="" apid=""
work=$(mktemp -d)
stop_program() {
  if [[ -n $apid ]]; then kill "$apid" 2>/dev/null || true; wait "$apid" 2>/dev/null || true; fi
  apid=""
}
cleanup() {
  stop_program
  if [[ -n $xpid ]]; then kill "$xpid" 2>/dev/null || true; wait "$xpid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# shellcheck source=scripts/private_x.sh
source scripts/private_x.sh
start_private_x 1920x1200x24 "$work"

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Starts the program and sets elapsed to the milliseconds until the first
# picture shows: 20 pixels right of the drawing area's left edge, its middle
# row is the black axis and the pixel 20 rows above it white (a window not
# painted yet shows neither).
start_and_wait() {
  local t0 win="" geometry w h x y attempt
  # Now and then the program cannot connect to a fresh server and gives up
  # at once; such a start is not counted but made again.
  for attempt in 1 2 3; do
    t0=$(now_ms)
    "$prog" >"$work/program.log" 2>&1 &
    apid=$!
    for _ in $(seq 2000); do
      # By process: the window of the previous start may not be gone yet.
      win=$(xdotool search --onlyvisible --pid "$apid" --name "^$title\$" 2>/dev/null |
        head -n 1) || true
      [[ -n $win ]] && break
      kill -0 "$apid" 2>/dev/null || break
      sleep 0.005
    done
    [[ -n $win ]] && break
    echo "start $attempt failed:" >&2
    cat "$work/program.log" >&2
    stop_program
  done
  [[ -n $win ]] || return 1
  geometry=$(xdotool getwindowgeometry --shell "$win")
  w=$(sed -n 's/^WIDTH=//p' <<<"$geometry")
  h=$(sed -n 's/^HEIGHT=//p' <<<"$geometry")
  # The drawing area starts 80 pixels from the left and leaves 80 below.
  x=$((80 + 20))
  y=$(((h - 80) / 2))
  for _ in $(seq 2000); do
    if import -window "$win" -crop "1x21+$x+$((y - 20))" txt:- 2>/dev/null |
      awk '/^0,0:/ {top = $NF} /^0,20:/ {axis = $NF} END {exit !(top == "white" && axis == "black")}'; then
      elapsed=$(($(now_ms) - t0))
      return 0
    fi
  done
  echo "the axis never showed in the ${w}x$h window" >&2
  return 1
}

median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

times=()
for _ in $(seq "$runs"); do
  start_and_wait  # not in a subshell: apid must reach stop_program
  times+=("$elapsed")
  stop_program
done
echo "start to first picture (ms): ${times[*]}; median $(printf '%s\n' "${times[@]}" | median)"

# One more start for memory and idle CPU.
start_and_wait
sleep 2  # the three timer redraws after the start, 500 ms apart
echo "peak RSS after the start redraws: $(awk '/VmHWM/ {print $2, $3}' "/proc/$apid/status")"\
"; RSS now $(awk '/VmRSS/ {print $2, $3}' "/proc/$apid/status")"

ticks() { awk '{print $14 + $15}' "/proc/$apid/stat"; }
# One line per thread: its id and how often it has gone to sleep so far.
sleeps() {
  local t
  for t in /proc/"$apid"/task/*; do
    awk -v tid="${t##*/}" '/^voluntary_ctxt_switches/ {print tid, $2}' "$t/status" 2>/dev/null || true
  done
}
hz=$(getconf CLK_TCK)
sleeps >"$work/sleeps.before"
before=$(ticks)
sleep "$idle"
after=$(ticks)
sleeps >"$work/sleeps.after"
awk -v d=$((after - before)) -v hz="$hz" -v s="$idle" \
  'BEGIN {printf "idle CPU over %d s: %d ticks of 1/%d s, %.2f %% of one core\n", s, d, hz, 100 * d / (hz * s)}'
# Threads that ended within the time are not counted; new ones count whole.
awk -v s="$idle" -v gui="$apid" '
  NR == FNR {start[$1] = $2; next}
  {d = $2 - start[$1]; all += d; if ($1 == gui) main = d}
  END {printf "idle wake-ups per second over %d s: %.1f in the GUI thread, %.1f in all threads\n", s, main / s, all / s}
' "$work/sleeps.before" "$work/sleeps.after"
