#!/usr/bin/env bash
# Runs the board workload through our engine, through our physics layer alone,
# and as the raw-library reference program, interleaved, and prints the median
# steps per second of each with the ratio of ours to the reference.
#
#   bench/run_physics_board.sh PEER_SOURCE [ROUNDS=5]
#
# PEER_SOURCE is the reference program's C++ source (a plain collision-world
# version of the same workload); it is compiled into a temporary folder and
# never kept in the repository. Build the release preset first.
set -euo pipefail
cd "$(dirname "$0")/.."

PEER_SOURCE=${1:?usage: bench/run_physics_board.sh PEER_SOURCE [ROUNDS]}
ROUNDS=${2:-5}
BENCH=build/release/bench/physics_board_bench
[ -x "$BENCH" ] || { echo "build the release preset first: $BENCH is missing" >&2; exit 1; }

TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
g++ -O2 -std=c++17 -o "$TMP/peer" "$PEER_SOURCE" $(pkg-config --cflags bullet) -lBulletCollision -lLinearMath

for _ in $(seq "$ROUNDS"); do
  "$BENCH" 50000 engine
  "$BENCH" 50000 world
  "$TMP/peer" 50000 0 | sed 's/^RESULT engine=bullet_lib/RESULT engine=reference path=raw_library/'
done > "$TMP/results.txt"
cat "$TMP/results.txt"

python3 - "$TMP/results.txt" <<'PY'
import re, statistics, sys
runs = {}
for line in open(sys.argv[1]):
    path = re.search(r"path=(\S+)", line).group(1)
    runs.setdefault(path, []).append(float(re.search(r"steps_per_s=([\d.]+)", line).group(1)))
reference = statistics.median(runs["raw_library"])
for path, values in runs.items():
    median = statistics.median(values)
    print(f"MEDIAN path={path} steps_per_s={median:.1f} us_per_step={1e6 / median:.3f} "
          f"ratio_to_reference={median / reference:.3f} n={len(values)}")
PY
