#!/usr/bin/env bash
# A report from 30 autoplayed players of different skill, as in the README:
#   app/report/sample_report.sh OUT.html [WORK_DIR]
# Starts a collector on a free loopback port with a fresh SQLite store, plays
# each player headless in one to three sessions (its own data folder, so its
# own install; a queue left at the end of a session goes at the next start),
# sends what the last session left queued, and writes the report.
# Needs a release build (./dev build).
set -euo pipefail
cd "$(dirname "$0")/../.."
out=${1:?usage: $0 OUT.html [WORK_DIR]}
work=${2:-$(mktemp -d)}
bin=build/${DEFLECT_PRESET:-release}
mkdir -p "$work"
rm -rf "$work"/events.db* "$work"/player*
export no_proxy=127.0.0.1

"$bin/app/deflect-collector" --port 0 --store "$work/events.db" >"$work/collector.out" 2>"$work/collector.err" &
collector=$!
trap 'kill $collector 2>/dev/null || true' EXIT
for _ in $(seq 200); do grep -q "Collector listening" "$work/collector.out" && break; sleep 0.05; done
port=$(sed -n 's/^Collector listening on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$work/collector.out")
export DEFLECT_ANALYTICS_URL="http://127.0.0.1:$port/events"

# Skill: the chance in percent that a drop goes to a wrong cell. Patience: the
# plays before the player gives up for good, spread over one to three sessions.
mistakes=(0 0 2 5 5 8 10 10 12 15 15 18 20 20 22 25 25 28 30 30 32 35 35 40 40 45 50 55 60 70)
for i in $(seq 0 29); do
  m=${mistakes[$i]}
  plays=$(( 6 + (i * 37) % 45 ))
  sessions=$(( 1 + i % 3 ))
  for s in $(seq 1 "$sessions"); do
    n=$(( plays / sessions ))
    [ "$s" -eq "$sessions" ] && n=$(( plays - n * (sessions - 1) ))
    "$bin/app/deflect" --headless --autoplay --autoplay-mistakes "$m" --levels "$n" --max-seconds 3600 \
      --seed $(( i * 10 + s )) --data-dir "$work/player$i" >"$work/player$i.$s.log" 2>&1 || true
  done
  "$bin/bench/collector_load" flush --data-dir "$work/player$i" --url "$DEFLECT_ANALYTICS_URL"
done
kill $collector; wait $collector 2>/dev/null || true
"$bin/app/deflect-report" --store "$work/events.db" --out "$out"
