#!/usr/bin/env bash
# What a frame costs, side by side with the peers, in interleaved rounds;
# prints every run and then the medians with the ratios that matter:
#   board workload at 40, 640 and 2,560 cells: our engine, our physics layer
#     alone, and the raw-library reference program (the peer kit's
#     bullet/bullet_bench.cpp, tiled the same way in a temporary copy)
#   the empty engine frame and the game's idle Building frame
#   100 autoplayed levels: CPU time of this build and of BASELINE (another
#     build's game executable, e.g. of an older commit), when given
#   with godot3-server installed: its empty frame and its board loop (the
#     peer kit's godot/idle and godot/bench_Bullet)
#   allocations per frame (idle Building, and a level while the ball rolls)
#
#   bench/run_frame_costs.sh [BASELINE_GAME|-] [ROUNDS=5]
#
# PEERS (default ../shared/peers) is the peer kit. Build the release preset first.
set -euo pipefail
cd "$(dirname "$0")/.."

BASELINE=${1:--}
[ "$BASELINE" = "-" ] || BASELINE=$(realpath "$BASELINE")
ROUNDS=${2:-5}
PEERS=${PEERS:-../shared/peers}
BIN=build/release
BOARD=$BIN/bench/physics_board_bench
FRAME=$BIN/bench/frame_bench
GAME=$(realpath -m $BIN/app/deflect)
for f in "$BOARD" "$FRAME" "$GAME"; do
  [ -x "$f" ] || { echo "build the release preset first: $f is missing" >&2; exit 1; }
done
[ -f "$PEERS/bullet/bullet_bench.cpp" ] || { echo "no peer kit at $PEERS (set PEERS)" >&2; exit 1; }

TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
TILES=(1 4 8)

# The reference program, its board laid TILES x TILES times one unit apart as ours is.
python3 - "$PEERS/bullet/bullet_bench.cpp" "$TMP/peer.cpp" <<'PY'
import sys
src = open(sys.argv[1]).read()
old = """  for (int x = 0; x < 5; ++x)
    for (int z = 0; z < 8; ++z) addBox(&floorShape, btVector3(x + 0.5f, -0.25f, z + 0.5f));
  for (auto& o : OBST) addBox(&obstShape, btVector3(o[0] + 0.5f, 0.5f, o[1] + 0.5f));
"""
new = """  for (int tx = 0; tx < TILES; ++tx) for (int tz = 0; tz < TILES; ++tz) {
    const float ox = tx * 6.f, oz = tz * 9.f;
    for (int x = 0; x < 5; ++x)
      for (int z = 0; z < 8; ++z) addBox(&floorShape, btVector3(ox + x + 0.5f, -0.25f, oz + z + 0.5f));
    for (auto& o : OBST) addBox(&obstShape, btVector3(ox + o[0] + 0.5f, 0.5f, oz + o[1] + 0.5f));
  }
"""
if old not in src:
    sys.exit("the reference program's board loops are not where this script expects them")
open(sys.argv[2], "w").write(src.replace(old, new))
PY
for t in "${TILES[@]}"; do
  g++ -O2 -std=c++17 -DTILES="$t" -o "$TMP/peer_$t" "$TMP/peer.cpp" $(pkg-config --cflags bullet) -lBulletCollision -lLinearMath
done

GODOT=$(command -v godot3-server || true)
if [ -n "$GODOT" ]; then
  cp -r "$PEERS/godot" "$TMP/godot"
  export HOME="$TMP/home" XDG_DATA_HOME="$TMP/home/.local/share" XDG_CONFIG_HOME="$TMP/home/.config" XDG_CACHE_HOME="$TMP/home/.cache"
  mkdir -p "$HOME"
fi

# CPU seconds (user + system) of one command.
cpu() {
  local status=0
  /usr/bin/time -f "%U %S" -o "$TMP/time" "$@" > /dev/null 2>&1 || status=$?
  echo "$status" > "$TMP/status"
  tail -1 "$TMP/time" | awk '{print $1 + $2}'
}
# Each game runs from a folder outside every project, so that it finds the
# assets of its own build (next to its executable).
levels() {  # GAME LABEL
  local data; data=$(mktemp -d -p "$TMP")
  local seconds; seconds=$(cd "$data" && cpu "$1" --headless --autoplay --levels 100 --seed 1 --data-dir "$data")
  [ "$(cat "$TMP/status")" = 0 ] || { echo "$2 game failed: $1" >&2; exit 1; }
  echo "RESULT bench=levels build=$2 levels=100 cpu_s=$seconds"
}

for round in $(seq "$ROUNDS"); do
  for t in "${TILES[@]}"; do
    "$BOARD" 50000 engine tree "$t"
    "$BOARD" 50000 world tree "$t"
    "$TMP/peer_$t" 50000 0 | sed "s/^RESULT engine=bullet_lib/RESULT engine=reference path=raw_library cells=$((40 * t * t))/"
  done
  "$FRAME" empty 200000 2>/dev/null
  "$FRAME" building 50000 2>/dev/null | grep '^RESULT'
  if [ -n "$GODOT" ]; then
    "$GODOT" --path "$TMP/godot/idle" --fixed-fps 50 frames=50000 2>/dev/null | grep '^IDLE' | sed 's/^IDLE/RESULT bench=godot_idle/'
    "$GODOT" --path "$TMP/godot/bench_Bullet" --fixed-fps 50 mode=loop 2>/dev/null | grep '^RESULT' |
      sed 's/^RESULT/RESULT bench=godot_board/'
  fi
  levels "$GAME" this
  [ "$BASELINE" != "-" ] && levels "$BASELINE" baseline
  echo "round $round done" >&2
done > "$TMP/results.txt"
"$FRAME" allocs 2000 2>/dev/null | grep '^RESULT' >> "$TMP/results.txt"
cat "$TMP/results.txt"

python3 - "$TMP/results.txt" <<'PY'
import re, statistics, sys
runs = {}
def add(key, value): runs.setdefault(key, []).append(value)
def field(line, name):
    m = re.search(name + r"=([-\d.e]+)", line)
    return float(m.group(1)) if m else None
for line in open(sys.argv[1]):
    if not line.startswith("RESULT"): continue
    if "path=" in line:
        add(("board", re.search(r"path=(\S+)", line).group(1), int(field(line, "cells"))), field(line, "us_per_step"))
    elif "bench=frame" in line:
        add((re.search(r"case=(\S+)", line).group(1),), field(line, "us_per_frame"))
    elif "bench=godot_idle" in line:
        add(("godot_idle",), field(line, "us_per_frame"))
    elif "bench=godot_board" in line:
        add(("godot_board",), field(line, "us_per_step"))
    elif "bench=levels" in line:
        add(("levels", re.search(r"build=(\S+)", line).group(1)), field(line, "cpu_s"))
    elif "bench=allocs" in line:
        print("ALLOCS " + line.split("bench=allocs ", 1)[1].strip())
med = {k: statistics.median(v) for k, v in runs.items()}
for k in sorted(med, key=str):
    print(f"MEDIAN {' '.join(map(str, k))} = {med[k]:.4f} (n={len(runs[k])})")
def ratio(name, a, b):
    if a in med and b in med and med[b] > 0: print(f"RATIO {name} = {med[a] / med[b]:.3f}")
for cells in (40, 640, 2560):
    ratio(f"board_engine_vs_raw_library cells={cells}", ("board", "engine", cells), ("board", "raw_library", cells))
    ratio(f"board_physics_layer_vs_raw_library cells={cells}", ("board", "physics_world", cells), ("board", "raw_library", cells))
ratio("idle_building_frame_vs_godot_empty_frame", ("idle_building",), ("godot_idle",))
ratio("empty_engine_frame_vs_godot_empty_frame", ("empty_engine",), ("godot_idle",))
ratio("board_engine_vs_godot_board_loop cells=40", ("board", "engine", 40), ("godot_board",))
ratio("levels_100_cpu_vs_baseline", ("levels", "this"), ("levels", "baseline"))
PY
