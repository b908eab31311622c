#!/usr/bin/env bash
# Headless start-up to the Building phase, and how it grows with content: the
# game as shipped, and with its level catalogue cut or grown to other level
# counts (copies of the shipped levels under new numbers, in a temporary
# project, packaged as the build packages the shipped one: a copy of the game
# beside the content verdicts deflect-verdicts makes for that project), timed
# from exec to the log line "CURRENT STATE Building", with the peak memory
# (VmHWM) at that moment. Each level count runs twice per round: "first", on
# an empty data folder, and "again", on the data folder of an earlier run
# (what every start but the first sees). Rounds are interleaved, every run is
# pinned to one processor; prints every run, then the medians and the ratios
# to the shipped catalogue.
#
#   bench/run_startup.sh [ROUNDS=5] [LEVELS="shipped 30 3000"] [GAME=build/release/app/deflect]
#
# CORE (default the last one) is the processor. Build the release preset first.
# The ratios are to the shipped catalogue and, when 30 is among the counts, to 30 levels.
set -euo pipefail
cd "$(dirname "$0")/.."

ROUNDS=${1:-5}
LEVELS=${2:-"shipped 30 3000"}
GAME=$(realpath "${3:-build/release/app/deflect}")
CORE=${CORE:-$(($(nproc) - 1))}
VERDICTS=$(dirname "$GAME")/deflect-verdicts
[ -x "$GAME" ] && [ -x "$VERDICTS" ] || { echo "build the release preset first: $GAME or $VERDICTS is missing" >&2; exit 1; }

TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

# A project whose catalogue holds COUNT levels, the shipped ones repeated.
make_project() {  # COUNT DIR
  mkdir -p "$2"
  cp -r assets "$2/assets"
  python3 - "$1" "$2/assets" <<'PY'
import json, os, re, shutil, sys
count, root = int(sys.argv[1]), sys.argv[2]
catalogue = os.path.join(root, "settings", "levels.asset")
data = json.load(open(catalogue))
shipped = data["fields"]["Levels"]
grown = []
for i in range(count):
    entry = json.loads(json.dumps(shipped[i % len(shipped)]))
    source = entry["Scene"]["path"]
    if i >= len(shipped):
        target = f"assets/levels/Level_{i + 1}.scene"
        shutil.copyfile(os.path.join(root, "..", source), os.path.join(root, "..", target))
        entry["Scene"]["path"] = target
    grown.append(entry)
data["fields"]["Levels"] = grown
json.dump(data, open(catalogue, "w"))
PY
  cp "$GAME" "$2/deflect"
  DEFLECT_PROJECT_DIR="$2" "$VERDICTS" "$2/packaged_verdicts.txt" 2> /dev/null
}

# Milliseconds from exec to the Building phase, and MB of peak memory then.
cat > "$TMP/to_building.py" <<'PY'
import os, subprocess, sys, time
project, data, game = sys.argv[1:4]
env = dict(os.environ)
if project != "-":
    env["DEFLECT_PROJECT_DIR"] = project
start = time.monotonic()
p = subprocess.Popen([game, "--headless", "--data-dir", data, "--max-seconds", "30"], stdout=subprocess.PIPE,
                     stderr=subprocess.STDOUT, env=env)
ms = peak = None
for line in p.stdout:
    if b"CURRENT STATE Building" in line:
        ms = (time.monotonic() - start) * 1000
        for status in open(f"/proc/{p.pid}/status"):
            if status.startswith("VmHWM"):
                peak = int(status.split()[1]) / 1024
        break
p.kill()
p.wait()
if ms is None:
    sys.exit("the game never reached Building")
print(f"{ms:.2f} {peak:.1f}")
PY

for n in $LEVELS; do
  if [ "$n" = shipped ]; then
    mkdir -p "$TMP/p_$n"
  else
    make_project "$n" "$TMP/p_$n"
  fi
done
game_of() { if [ "$1" = shipped ]; then echo "$GAME"; else echo "$TMP/p_$1/deflect"; fi; }
taskset -pc "$CORE" $$ > /dev/null

for round in $(seq "$ROUNDS"); do
  for n in $LEVELS; do
    project="$TMP/p_$n/"
    [ "$n" = shipped ] && project=-
    rm -rf "$TMP/d_first" "$TMP/d_$n"
    game=$(game_of "$n")
    read -r ms mb < <(python3 "$TMP/to_building.py" "$project" "$TMP/d_first" "$game")
    echo "RESULT bench=startup levels=$n run=first ms=$ms peak_mb=$mb"
    # A data folder made by an earlier start.
    python3 "$TMP/to_building.py" "$project" "$TMP/d_$n" "$game" > /dev/null
    read -r ms mb < <(python3 "$TMP/to_building.py" "$project" "$TMP/d_$n" "$game")
    echo "RESULT bench=startup levels=$n run=again ms=$ms peak_mb=$mb"
  done
  echo "round $round done" >&2
done > "$TMP/results.txt"
cat "$TMP/results.txt"

python3 - "$TMP/results.txt" <<'PY'
import re, statistics, sys
runs = {}
for line in open(sys.argv[1]):
    m = re.search(r"levels=(\S+) run=(\S+) ms=([\d.]+) peak_mb=([\d.]+)", line)
    if m:
        runs.setdefault((m.group(1), m.group(2)), []).append((float(m.group(3)), float(m.group(4))))
med = {k: (statistics.median(a for a, _ in v), statistics.median(b for _, b in v)) for k, v in runs.items()}
for (n, run), (ms, mb) in sorted(med.items()):
    print(f"MEDIAN levels={n} run={run} ms={ms:.1f} peak_mb={mb:.1f} (n={len(runs[(n, run)])})")
for ref in ("shipped", "30"):
    for (n, run), (ms, mb) in sorted(med.items()):
        base = med.get((ref, run))
        if n not in (ref, "shipped") and base:
            print(f"RATIO levels={n}_vs_{ref} run={run} ms={ms / base[0]:.3f} peak_mb={mb / base[1]:.3f}")
PY
