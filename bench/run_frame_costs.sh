#!/usr/bin/env bash
# What a frame costs, side by side with the peers, in interleaved rounds;
# prints every run and then the medians with the ratios that matter:
#   board workload: our engine, our physics layer alone, and the fair
#     raw-library program (the peer kit's bullet/bullet_fair.cpp: the same
#     queries through the same library calls), at 40, 640 and 2,560 cells one
#     unit apart (6x9) and at K = 1, 2, 4, 8 boards laid edge to edge (5x8);
#     first it checks that both sides do the same work (slides, ray hits and
#     final position of the physics layer and the fair program agree exactly);
#     the older reference program (bullet/bullet_bench.cpp, which does about
#     2.5x the sweep tests) stays as a second line at the 6x9 sizes
#   the empty engine frame and the game's idle Building frame
#   100 autoplayed levels: CPU time of this build and of BASELINE (another
#     build's game executable, e.g. of an older commit), when given
#   with godot3-server installed: its empty frame and its board loop (the
#     peer kit's godot/idle and godot/bench_Bullet)
#   allocations per frame (idle Building, and a level while the ball rolls)
#   the frame of a level in play at 1080x1920 on the software GL driver (Mesa
#     llvmpipe, SDL's offscreen driver): main-thread CPU per frame, draw calls
#     (all, and the scene's) and the peak memory of a 5-frame screenshot run,
#     of this build and, when BASELINE is given, of the baseline build (its
#     render_frame_bench beside its game, bench/ next to app/); and once, the
#     draw calls of level 30 (a data folder that has played 29 levels)
#
#   bench/run_frame_costs.sh [BASELINE_GAME|-] [ROUNDS=5]
#
# PEERS (default ../shared/peers) is the peer kit. CORE (default the last one)
# is the processor every run is pinned to. SAME_ASSETS, when set, is a second
# baseline for the frame lines only: a game built from this tree's assets
# with an older renderer, so that the frame's ratio compares renderers alone
# (BASELINE's own assets are older and cost less to draw). Build the release
# preset first.
set -euo pipefail
cd "$(dirname "$0")/.."

BASELINE=${1:--}
[ "$BASELINE" = "-" ] || BASELINE=$(realpath "$BASELINE")
SAME_ASSETS=${SAME_ASSETS:-}
[ -z "$SAME_ASSETS" ] || SAME_ASSETS=$(realpath "$SAME_ASSETS")
ROUNDS=${2:-5}
PEERS=${PEERS:-../shared/peers}
CORE=${CORE:-$(($(nproc) - 1))}
taskset -pc "$CORE" $$ > /dev/null  # this shell and everything it starts
BIN=build/release
BOARD=$BIN/bench/physics_board_bench
RENDER=$(realpath -m $BIN/bench/render_frame_bench)
FRAME=$BIN/bench/frame_bench
GAME=$(realpath -m $BIN/app/deflect)
for f in "$BOARD" "$FRAME" "$GAME" "$RENDER"; do
  [ -x "$f" ] || { echo "build the release preset first: $f is missing" >&2; exit 1; }
done
for f in bullet_bench.cpp bullet_fair.cpp; do
  [ -f "$PEERS/bullet/$f" ] || { echo "no peer kit at $PEERS (set PEERS): bullet/$f is missing" >&2; exit 1; }
done

TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
TILES=(1 4 8)      # one unit apart (6x9)
EDGE=(1 2 4 8)     # edge to edge (5x8)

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
g++ -O2 -std=c++17 -o "$TMP/fair" "$PEERS/bullet/bullet_fair.cpp" $(pkg-config --cflags bullet) -lBulletCollision -lLinearMath

# The fair program's board line, in our RESULT form: FAIR TILES SPACING [STEPS]
fair() {
  "$TMP/fair" "${3:-50000}" exact analytic ball engine "$1" "$2" |
    sed "s/^RESULT engine=bullet_fair /RESULT engine=reference path=fair spacing=$2 /"
}
# Same work: the physics layer and the fair program make the same slides and
# ray hits and end at the same place (the engine path's transform rounding
# may move it by a few slides; it is printed beside them).
for k in "${EDGE[@]}"; do
  for sp in 5x8 6x9; do
    w=$("$BOARD" 20000 world tree "$k" "$sp" | grep -o 'slides=.*final=([^)]*)' | sed 's/ wps=[0-9]* resets=[0-9]*//')
    e=$("$BOARD" 20000 engine tree "$k" "$sp" | grep -o 'slides=.*final=([^)]*)' | sed 's/ wps=[0-9]* resets=[0-9]*//')
    f=$(fair "$k" "$sp" 20000 | grep -o 'slides=.*final=([^)]*)' |
        sed 's/ wps=[0-9]* resets=[0-9]*//; s/ enters=.*ray_tests=[0-9]*//')
    [ "$w" = "$f" ] || { echo "the physics layer and the fair program differ at K=$k $sp: '$w' vs '$f'" >&2; exit 1; }
    echo "SAMEWORK K=$k spacing=$sp fair+physics_world: $f; engine: $e"
  done
done > "$TMP/samework.txt"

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

# A level's frame at a phone's size on the software driver, and the peak memory
# of a short screenshot run: GAME LABEL (its render_frame_bench is ../bench/ of its app/).
render() {
  local bench; bench=$(dirname "$1")/../bench/render_frame_bench
  [ -x "$bench" ] || { echo "no render_frame_bench beside $1" >&2; exit 1; }
  local data; data=$(mktemp -d -p "$TMP")
  SDL_VIDEODRIVER=offscreen "$bench" gl 1080x1920 2>/dev/null | grep '^RESULT' | sed "s/^RESULT /RESULT build=$2 /"
  ( cd "$data" && SDL_VIDEODRIVER=offscreen /usr/bin/time -f "%M" -o "$TMP/rss" "$1" --data-dir "$data" \
      --screenshot "$data/shot.png" --frames 5 --size 1080x1920 > /dev/null 2>&1 )
  echo "RESULT bench=peak_memory build=$2 size=1080x1920 peak_mb=$(awk '{printf "%.1f", $1 / 1024}' "$TMP/rss")"
}
# Level 30's draw calls (once: they do not vary from round to round).
level30() {  # GAME LABEL
  local bench; bench=$(dirname "$1")/../bench/render_frame_bench
  # An older render_frame_bench plays level 1 whatever it is given (it takes
  # no data folder; the ones that do copy it with "cp -r"): say so, rather
  # than print level 1 as level 30.
  if ! grep -q "cp -r '" "$bench"; then
    echo "LEVEL30_UNAVAILABLE build=$2 (its render_frame_bench plays no data folder)"
    return
  fi
  local data; data=$(mktemp -d -p "$TMP")
  ( cd "$data" && "$1" --headless --autoplay --levels 29 --seed 1 --data-dir "$data" > /dev/null 2>&1 )
  SDL_VIDEODRIVER=offscreen "$bench" gl 540x960 "$data" 2>/dev/null | grep '^RESULT' |
    sed "s/^RESULT bench=render_frame /RESULT bench=render_frame_level30 build=$2 /"
}

for round in $(seq "$ROUNDS"); do
  for t in "${TILES[@]}"; do
    "$BOARD" 50000 engine tree "$t" 6x9
    "$BOARD" 50000 world tree "$t" 6x9
    fair "$t" 6x9
    "$TMP/peer_$t" 50000 0 |
      sed "s/^RESULT engine=bullet_lib/RESULT engine=reference path=raw_library spacing=6x9 cells=$((40 * t * t))/"
  done
  for k in "${EDGE[@]}"; do
    "$BOARD" 50000 engine tree "$k" 5x8
    "$BOARD" 50000 world tree "$k" 5x8
    fair "$k" 5x8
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
  render "$GAME" this
  [ "$BASELINE" != "-" ] && render "$BASELINE" baseline
  [ -n "$SAME_ASSETS" ] && render "$SAME_ASSETS" same_assets
  echo "round $round done" >&2
done > "$TMP/results.txt"
"$FRAME" allocs 2000 2>/dev/null | grep '^RESULT' >> "$TMP/results.txt"
level30 "$GAME" this >> "$TMP/results.txt"
[ "$BASELINE" != "-" ] && level30 "$BASELINE" baseline >> "$TMP/results.txt"
cat "$TMP/samework.txt" "$TMP/results.txt"

python3 - "$TMP/results.txt" <<'PY'
import re, statistics, sys
runs = {}
def add(key, value): runs.setdefault(key, []).append(value)
def field(line, name):
    m = re.search(name + r"=([-\d.e]+)", line)
    return float(m.group(1)) if m else None
for line in open(sys.argv[1]):
    if not line.startswith("RESULT") and not line.startswith("LEVEL30_UNAVAILABLE"): continue
    if "path=" in line:
        spacing = re.search(r"spacing=(\S+)", line).group(1)
        add(("board", re.search(r"path=(\S+)", line).group(1), spacing, int(field(line, "cells"))),
            field(line, "us_per_step"))
    elif "bench=frame" in line:
        add((re.search(r"case=(\S+)", line).group(1),), field(line, "us_per_frame"))
    elif "bench=godot_idle" in line:
        add(("godot_idle",), field(line, "us_per_frame"))
    elif "bench=godot_board" in line:
        add(("godot_board",), field(line, "us_per_step"))
    elif "bench=levels" in line:
        add(("levels", re.search(r"build=(\S+)", line).group(1)), field(line, "cpu_s"))
    elif "bench=render_frame_level30" in line:
        print("LEVEL30 " + line.split("RESULT ", 1)[1].strip())
    elif "bench=render_frame" in line:
        build = re.search(r"build=(\S+)", line).group(1)
        add(("frame_cpu_us", build), field(line, "main_cpu_us_per_frame"))
        add(("frame_draw_calls", build), field(line, "draw_calls_per_frame"))
        if field(line, "scene_draw_calls_per_frame") is not None:
            add(("frame_scene_draw_calls", build), field(line, "scene_draw_calls_per_frame"))
    elif "bench=peak_memory" in line:
        add(("peak_memory_mb", re.search(r"build=(\S+)", line).group(1)), field(line, "peak_mb"))
    elif line.startswith("LEVEL30_UNAVAILABLE"):
        print(line.strip())
    elif "bench=allocs" in line:
        print("ALLOCS " + line.split("bench=allocs ", 1)[1].strip())
med = {k: statistics.median(v) for k, v in runs.items()}
for k in sorted(med, key=str):
    print(f"MEDIAN {' '.join(map(str, k))} = {med[k]:.4f} (n={len(runs[k])})")
def ratio(name, a, b):
    if a in med and b in med and med[b] > 0: print(f"RATIO {name} = {med[a] / med[b]:.3f}")
for spacing, sizes in (("6x9", (40, 640, 2560)), ("5x8", (40, 160, 640, 2560))):
    for cells in sizes:
        at = f"spacing={spacing} cells={cells}"
        ratio(f"board_engine_vs_fair {at}", ("board", "engine", spacing, cells), ("board", "fair", spacing, cells))
        ratio(f"board_physics_layer_vs_fair {at}", ("board", "physics_world", spacing, cells),
              ("board", "fair", spacing, cells))
for cells in (40, 640, 2560):  # the older reference program, a second line
    at = f"spacing=6x9 cells={cells}"
    ratio(f"board_engine_vs_raw_library {at}", ("board", "engine", "6x9", cells), ("board", "raw_library", "6x9", cells))
ratio("idle_building_frame_vs_godot_empty_frame", ("idle_building",), ("godot_idle",))
ratio("empty_engine_frame_vs_godot_empty_frame", ("empty_engine",), ("godot_idle",))
ratio("board_engine_vs_godot_board_loop cells=40", ("board", "engine", "6x9", 40), ("godot_board",))
ratio("levels_100_cpu_vs_baseline", ("levels", "this"), ("levels", "baseline"))
ratio("frame_cpu_1080x1920_llvmpipe_vs_baseline", ("frame_cpu_us", "this"), ("frame_cpu_us", "baseline"))
ratio("peak_memory_1080x1920_vs_baseline", ("peak_memory_mb", "this"), ("peak_memory_mb", "baseline"))
ratio("frame_cpu_1080x1920_llvmpipe_vs_same_assets", ("frame_cpu_us", "this"), ("frame_cpu_us", "same_assets"))
ratio("peak_memory_1080x1920_vs_same_assets", ("peak_memory_mb", "this"), ("peak_memory_mb", "same_assets"))
PY
