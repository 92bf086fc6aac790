#!/usr/bin/env bash
# Measures the running program in a private X server (Xvfb):
#   - time from start to the first picture on screen (the optical axis'
#     pixel appears in the window), median of RUNS starts;
#   - peak resident memory (VmHWM) once the start redraws are over;
#   - CPU used while the window stands idle for IDLE_SECONDS.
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

for n in $(seq 140 180); do [[ -e /tmp/.X$n-lock ]] || break; done
Xvfb ":$n" -screen 0 1920x1200x24 -nolisten tcp >/dev/null 2>&1 &
xpid=$!
export DISPLAY=":$n"
unset QT_QPA_PLATFORM
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
# A settings folder of its own, so that nothing of the user's is read.
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Starts the program and prints the milliseconds until the axis shows: the
# pixel 20 to the right of the drawing area's left edge on its middle row is
# black once the first picture is on screen.
start_and_wait() {
  local t0 win="" geometry w h x y
  t0=$(now_ms)
  "$prog" >/dev/null 2>&1 &
  apid=$!
  for _ in $(seq 2000); do
    win=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1) || true
    [[ -n $win ]] && break
    sleep 0.005
  done
  [[ -n $win ]] || { echo "no window titled $title" >&2; return 1; }
  geometry=$(xdotool getwindowgeometry --shell "$win")
  w=$(sed -n 's/^WIDTH=//p' <<<"$geometry")
  h=$(sed -n 's/^HEIGHT=//p' <<<"$geometry")
  # The drawing area starts 80 pixels from the left and leaves 80 below.
  x=$((80 + 20))
  y=$(((h - 80) / 2))
  for _ in $(seq 2000); do
    if import -window "$win" -crop "1x1+$x+$y" txt:- 2>/dev/null | grep -q '#000000'; then
      echo $(($(now_ms) - t0))
      return 0
    fi
  done
  echo "the axis never showed in the ${w}x$h window" >&2
  return 1
}

median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

times=()
for i in $(seq "$runs"); do
  times+=("$(start_and_wait)")
  stop_program
done
echo "start to first picture (ms): ${times[*]}; median $(printf '%s\n' "${times[@]}" | median)"

# One more start for memory and idle CPU.
start_and_wait >/dev/null
sleep 2  # the three timer redraws after the start, 500 ms apart
echo "peak RSS after the start redraws: $(awk '/VmHWM/ {print $2, $3}' "/proc/$apid/status")"\
"; RSS now $(awk '/VmRSS/ {print $2, $3}' "/proc/$apid/status")"

ticks() { awk '{print $14 + $15}' "/proc/$apid/stat"; }
hz=$(getconf CLK_TCK)
before=$(ticks)
sleep "$idle"
after=$(ticks)
awk -v d=$((after - before)) -v hz="$hz" -v s="$idle" \
  'BEGIN {printf "idle CPU over %d s: %d ticks of 1/%d s, %.2f %% of one core\n", s, d, hz, 100 * d / (hz * s)}'
