#!/usr/bin/env bash
# CPU time of the whole program at rest: starts the real program full screen on a virtual
# 1920 x 1080 display with the software renderer, lets it settle, and reads its user and system
# time from /proc over a measuring window. Prints the share of one core.
#
#   bench/idle_cpu.sh [PROGRAM] [SECONDS]     (defaults: build/release/rizazive, 20)
#
# The program runs in a fresh copy of its folder, so no venue data is touched. With a state
# file of a running tournament (--tournament) the bracket is shown instead of the start view.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
if [ -z "${RIZAZIVE_IDLE_INNER:-}" ]; then
  # Again, inside a virtual display of its own.
  RIZAZIVE_IDLE_INNER=1 exec xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$@"
fi
tournament=0
if [ "${1:-}" = "--tournament" ]; then tournament=1; shift; fi
program=$(realpath "${1:-$here/build/release/rizazive}")
seconds=${2:-20}
build=$(dirname "$program")
admin=$build/tools/admin/rizazive-admin
work=$(mktemp -d)
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$work/system/var" "$work/database"
cp -r "$build/system/lan" "$build/system/dat" "$build/system/shared" "$work/system/" 2>/dev/null || true
cp "$program" "$work/rizazive"
if [ "$tournament" = 1 ] && [ -x "$admin" ]; then
  "$admin" simulate --entries 16 --machines 1 --seed 3 --results 2 --state "$work/system/var/rizazive.state" >/dev/null
fi

cd "$work"
LIBGL_ALWAYS_SOFTWARE=1 ./rizazive >/dev/null 2>&1 &
pid=$!
sleep 6  # start-up and the fade from the start view
ticks=$(getconf CLK_TCK)
read -r u0 s0 < <(awk '{print $14, $15}' "/proc/$pid/stat")
sleep "$seconds"
read -r u1 s1 < <(awk '{print $14, $15}' "/proc/$pid/stat")
awk -v d=$(( (u1 - u0) + (s1 - s0) )) -v t="$ticks" -v s="$seconds" \
  'BEGIN { printf "idle CPU: %.1f %% of one core over %d s\n", 100 * d / t / s, s }'
