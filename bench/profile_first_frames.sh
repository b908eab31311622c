#!/usr/bin/env bash
# Where the game's start-up time goes, phase by phase: one first start (an
# empty data folder, 1024x600, --screenshot, as bench/run_first_frame.sh
# runs it) under perf record, its samples cut at the start-up trace's marks
# (DEFLECT_START_TRACE) and sorted by what ran: the GL driver's shader
# compiler (LLVM), the compiled shaders drawing (JIT), the kernel (page
# faults, zeroed pages, mapping), the driver itself, the dynamic loader, and
# everything else (the game, libc, libstdc++).
#
#   bench/profile_first_frames.sh [RUNS=3]
#
# Prints one table per run (milliseconds; launch .. main includes perf's own
# start, and its sampling inflates the rest a little). CORE (default the last
# core) pins it; needs perf.
set -euo pipefail
cd "$(dirname "$0")/.."
RUNS=${1:-3}
GAME=build/release/app/deflect
[ -x "$GAME" ] || { echo "build the release preset first: $GAME is missing" >&2; exit 1; }
command -v perf > /dev/null || { echo "perf is needed (Debian: linux-perf)" >&2; exit 1; }
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
CORE=${CORE:-$(($(nproc) - 1))}
taskset -pc "$CORE" $$ > /dev/null
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

for run in $(seq "$RUNS"); do
  rm -rf "$TMP/data"
  t0=$(date +%s%3N)
  DEFLECT_START_TRACE=1 perf record -q -k mono -F 5000 -o "$TMP/perf.data" \
    "$GAME" --data-dir "$TMP/data" --screenshot "$TMP/shot.png" --frames 5 --size 1024x600 \
    2> "$TMP/trace.txt" > /dev/null
  perf script -i "$TMP/perf.data" -F time,ip,dso 2> /dev/null > "$TMP/samples.txt"
  echo "# run $run, core $CORE, load average $(cut -d' ' -f1-3 /proc/loadavg)"
  python3 - "$t0" "$TMP/trace.txt" "$TMP/samples.txt" <<'PY'
import collections, sys
launch_unix = float(sys.argv[1]) / 1000.0
marks = []
for line in open(sys.argv[2]):
    fields = line.split()
    if not line.startswith("start-trace ") or len(fields) < 4:
        continue
    marks.append((fields[1], float(fields[2].split("=")[1]) / 1000.0, float(fields[3].split("=")[1])))
if not marks:
    sys.exit("no start-up marks: is this build's trace on (DEFLECT_START_TRACE)?")
offset = marks[0][1] - marks[0][2]  # unix - monotonic
kept = [m for m in marks if m[0] in ("main", "window", "splash", "renderer", "stores", "audio", "content-check",
                                     "constructed", "frame-1", "frame-2", "building-drawn")]
phases, previous = [], ("launch", launch_unix - offset)
for name, _, mono in kept:
    phases.append((previous[0] + " .. " + name, previous[1], mono))
    previous = (name, mono)
KINDS = ("shader compiler", "shaders drawing", "kernel", "driver", "loader", "game and libc")
def kind(dso):
    if "LLVM" in dso: return KINDS[0]
    if "JIT" in dso or "/perf-" in dso: return KINDS[1]
    if "kernel" in dso: return KINDS[2]
    if "_dri" in dso: return KINDS[3]
    if "ld-linux" in dso: return KINDS[4]
    return KINDS[5]
samples = []
for line in open(sys.argv[3]):
    fields = line.split()
    if len(fields) < 2:
        continue
    try:
        samples.append((float(fields[0].rstrip(":")), kind(fields[-1])))
    except ValueError:
        pass
print("| phase | ms | " + " | ".join(KINDS) + " |")
print("|---|---|" + "---|" * len(KINDS))
for name, start, end in phases:
    counts = collections.Counter(k for t, k in samples if start <= t < end)
    cells = " | ".join(f"{counts[k] / 5.0:.0f}" for k in KINDS)  # 5,000 samples a second
    print(f"| {name} | {(end - start) * 1000:.0f} | {cells} |")
PY
done
