#!/usr/bin/env bash
# Instructions per step of the board workload (valgrind's callgrind), for our
# engine, our physics layer alone and the peer kit's fair raw-library program
# (bullet/bullet_fair.cpp), with the ratios of ours to it. Instruction counts
# repeat exactly from run to run, so they show a small change on a busy
# machine where wall time cannot. Each side runs at two step counts; the
# difference over the extra steps leaves set-up and exit out.
#
#   bench/count_board_instructions.sh [SIZES="1:6x9 4:6x9 8:6x9 1:5x8 2:5x8 4:5x8 8:5x8"]
#
# A size is K:SPACING, K x K boards one unit apart (6x9) or edge to edge (5x8).
# PEERS (default ../shared/peers) is the peer kit. Build the release preset first
# (BOARD names another physics_board_bench, an older build to compare with, say).
set -euo pipefail
cd "$(dirname "$0")/.."

SIZES=${1:-"1:6x9 4:6x9 8:6x9 1:5x8 2:5x8 4:5x8 8:5x8"}
PEERS=${PEERS:-../shared/peers}
BOARD=${BOARD:-build/release/bench/physics_board_bench}  # or another build of it
[ -x "$BOARD" ] || { echo "build the release preset first: $BOARD is missing" >&2; exit 1; }
[ -f "$PEERS/bullet/bullet_fair.cpp" ] || { echo "no peer kit at $PEERS (set PEERS)" >&2; exit 1; }
command -v valgrind > /dev/null || { echo "valgrind is needed (apt-get install valgrind)" >&2; exit 1; }

TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
g++ -O2 -std=c++17 -o "$TMP/fair" "$PEERS/bullet/bullet_fair.cpp" $(pkg-config --cflags bullet) -lBulletCollision -lLinearMath

FEW=4000 MANY=12000
instructions() {  # COMMAND... (its first STEPS argument is replaced)
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 | awk '/Collected/ {print $4}'
}
per_step() {  # PATH K SPACING
  local few many
  if [ "$1" = fair ]; then
    few=$(instructions "$TMP/fair" $FEW exact analytic ball engine "$2" "$3")
    many=$(instructions "$TMP/fair" $MANY exact analytic ball engine "$2" "$3")
  else
    few=$(instructions "$BOARD" $FEW "$1" tree "$2" "$3")
    many=$(instructions "$BOARD" $MANY "$1" tree "$2" "$3")
  fi
  echo $(((many - few) / (MANY - FEW)))
}

for size in $SIZES; do
  k=${size%%:*} spacing=${size#*:}
  # The sizes run side by side, one process each.
  (
    engine=$(per_step engine "$k" "$spacing")
    world=$(per_step world "$k" "$spacing")
    fair=$(per_step fair "$k" "$spacing")
    awk -v k="$k" -v s="$spacing" -v e="$engine" -v w="$world" -v f="$fair" 'BEGIN {
      printf "INSTRUCTIONS cells=%d spacing=%s engine=%d physics_world=%d fair=%d engine_vs_fair=%.3f physics_world_vs_fair=%.3f\n",
        40 * k * k, s, e, w, f, e / f, w / f }'
  ) > "$TMP/size_${k}_${spacing}.txt" &
done
wait
cat "$TMP"/size_*.txt
