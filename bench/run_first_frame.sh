#!/usr/bin/env bash
# Start-up to the first presented frame: the game beside the bare SDL2 + GLES3
# floor program (a window, one shader, one draw, a swap), interleaved, both on
# the same video driver, and the ratio of the medians.
#
#   bench/run_first_frame.sh FLOOR_SOURCE SWAPCOUNT_SOURCE [ROUNDS=7]
#
# FLOOR_SOURCE is the floor program's C source, SWAPCOUNT_SOURCE the swap
# counting shim's (LD_PRELOAD; it notes the time of the latest buffer swap).
# Both are compiled into a temporary folder and never kept in the repository.
# Launch time is taken just before exec. The game is timed to its first swap
# (--frames 1) and to the swap of its fifth frame, which shows the Building
# phase. SDL_VIDEODRIVER defaults to offscreen. Build the release preset first.
set -euo pipefail
cd "$(dirname "$0")/.."

FLOOR_SOURCE=${1:?usage: bench/run_first_frame.sh FLOOR_SOURCE SWAPCOUNT_SOURCE [ROUNDS]}
SWAPCOUNT_SOURCE=${2:?usage: bench/run_first_frame.sh FLOOR_SOURCE SWAPCOUNT_SOURCE [ROUNDS]}
ROUNDS=${3:-7}
GAME=build/release/app/deflect
[ -x "$GAME" ] || { echo "build the release preset first: $GAME is missing" >&2; exit 1; }
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}

TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
gcc -O2 -o "$TMP/floor" "$FLOOR_SOURCE" $(pkg-config --cflags --libs sdl2) -lGLESv2
gcc -O2 -shared -fPIC -o "$TMP/swapcount.so" "$SWAPCOUNT_SOURCE" -ldl

game() {  # FRAMES -> ms from launch to the last swap
  local frames=$1 t0
  rm -rf "$TMP/data"
  t0=$(date +%s%3N)
  SWAPCOUNT_FILE="$TMP/swaps" LD_PRELOAD="$TMP/swapcount.so" \
    "$GAME" --data-dir "$TMP/data" --screenshot "$TMP/shot.png" --frames "$frames" --size 1024x600 >/dev/null 2>&1
  echo $(( $(awk '{print $2}' "$TMP/swaps") - t0 ))
}
floor() {
  local t0
  t0=$(date +%s%3N)
  "$TMP/floor" > "$TMP/floor.txt"
  echo $(( $(sed -n 's/.*frame1_unix_ms=\([0-9]*\).*/\1/p' "$TMP/floor.txt") - t0 ))
}

for _ in $(seq "$ROUNDS"); do
  echo "floor $(floor)"
  echo "game_first $(game 1)"
  echo "game_building $(game 5)"
done > "$TMP/results.txt"
cat "$TMP/results.txt"

python3 - "$TMP/results.txt" <<'PY'
import statistics, sys
runs = {}
for line in open(sys.argv[1]):
    name, ms = line.split()
    runs.setdefault(name, []).append(int(ms))
med = {k: statistics.median(v) for k, v in runs.items()}
for k, v in runs.items():
    print(f"RESULT bench=first_frame run={k} median_ms={med[k]:.0f} min_ms={min(v)} max_ms={max(v)} n={len(v)}")
for k in ("game_first", "game_building"):
    print(f"RESULT bench=first_frame ratio={k}/floor value={med[k] / med['floor']:.2f}")
PY
