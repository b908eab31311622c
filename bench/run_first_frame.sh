#!/usr/bin/env bash
# Start-up to the first presented frame and to the first frame that shows the
# Building phase, beside the bare SDL2 + GLES3 floor program (a window, one
# shader, one draw, a swap, a read-back), interleaved round by round, every
# process pinned to one core, all on the same video driver; medians and the
# ratios of the medians.
#
#   bench/run_first_frame.sh FLOOR_SOURCE [ROUNDS=7]
#
# FLOOR_SOURCE is the floor program's C source (the peer kit's
# floor/gl_first_frame.c); it is compiled into a temporary folder, with the swap
# timing shim (bench/swap_times.c, LD_PRELOAD: every swap's time), and nothing
# is kept. Launch time is taken just before exec.
#   first     the game's first swap (the splash);
#   building  the swap of the first engine frame drawn in the Building phase
#             (found through the game's start-up trace, DEFLECT_START_TRACE);
#   phases    the trace's marks of one round, from launch (where the time goes).
# The game starts on an empty data folder each time (a first start), at
# 1024x600 like the floor, with --screenshot (fixed frame time, a hidden
# window). CORE (default the last core) pins everything; SDL_VIDEODRIVER
# defaults to offscreen. Build the release preset first.
set -euo pipefail
cd "$(dirname "$0")/.."

FLOOR_SOURCE=${1:?usage: bench/run_first_frame.sh FLOOR_SOURCE [ROUNDS]}
ROUNDS=${2:-7}
GAME=build/release/app/deflect
[ -x "$GAME" ] || { echo "build the release preset first: $GAME is missing" >&2; exit 1; }
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
CORE=${CORE:-$(($(nproc) - 1))}
taskset -pc "$CORE" $$ > /dev/null  # this shell and everything it starts

TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
gcc -O2 -o "$TMP/floor" "$FLOOR_SOURCE" $(pkg-config --cflags --libs sdl2) -lGLESv2
gcc -O2 -shared -fPIC -o "$TMP/swap_times.so" bench/swap_times.c -ldl

game() {  # prints "game_first MS" and "game_building MS" (from launch)
  local t0
  rm -rf "$TMP/data" "$TMP/swaps"
  t0=$(date +%s%3N)
  DEFLECT_START_TRACE=1 SWAP_TIMES_FILE="$TMP/swaps" LD_PRELOAD="$TMP/swap_times.so" \
    "$GAME" --data-dir "$TMP/data" --screenshot "$TMP/shot.png" --frames 30 --size 1024x600 \
    2> "$TMP/trace.txt" > /dev/null
  python3 - "$t0" "$TMP/swaps" "$TMP/trace.txt" <<'PY'
import sys
t0 = float(sys.argv[1])
swaps = [float(line.split()[1]) for line in open(sys.argv[2])]
marks = {}
for line in open(sys.argv[3]):
    if line.startswith("start-trace "):
        _, phase, stamp = line.split()[:3]
        marks.setdefault(phase, float(stamp.split("=")[1]))
if "building-drawn" not in marks:
    sys.exit("the game did not draw the Building phase within its first 30 frames")
# The frame that showed Building swapped just before the game marked it.
building = max(s for s in swaps if s <= marks["building-drawn"] + 0.001)
print(f"game_first {swaps[0] - t0:.0f}")
print(f"game_building {building - t0:.0f}")
print("phases " + " ".join(f"{k}={v - t0:.0f}" for k, v in marks.items()))
PY
}
floor() {
  local t0
  t0=$(date +%s%3N)
  "$TMP/floor" > "$TMP/floor.txt"
  echo "floor $(( $(sed -n 's/.*frame1_unix_ms=\([0-9]*\).*/\1/p' "$TMP/floor.txt") - t0 ))"
}

echo "# core $CORE, load average $(cut -d' ' -f1-3 /proc/loadavg), $ROUNDS rounds"
for round in $(seq "$ROUNDS"); do
  # Alternate which side goes first, so neither always runs on a warmer machine.
  if [ $((round % 2)) -eq 1 ]; then floor; game; else game; floor; fi
done > "$TMP/results.txt"
cat "$TMP/results.txt"

python3 - "$TMP/results.txt" <<'PY'
import statistics, sys
runs = {}
for line in open(sys.argv[1]):
    name, rest = line.split(maxsplit=1)
    if name == "phases":
        continue
    runs.setdefault(name, []).append(float(rest))
med = {k: statistics.median(v) for k, v in runs.items()}
for k, v in runs.items():
    print(f"RESULT bench=first_frame run={k} median_ms={med[k]:.0f} min_ms={min(v):.0f} max_ms={max(v):.0f} n={len(v)}")
for k, goal in (("game_first", 1.2), ("game_building", 1.5)):
    print(f"RESULT bench=first_frame ratio={k}/floor value={med[k] / med['floor']:.2f} goal<={goal}")
PY
