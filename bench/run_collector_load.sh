#!/usr/bin/env bash
# The collector under load from 1, 10 and 100 simulated players (the game's
# own analytics client, one process each) for the SQLite and the ClickHouse
# store, then the same with the collector killed (SIGKILL) in the middle and
# started again: every event a client logged must be stored exactly once.
#   bench/run_collector_load.sh        (after ./dev build; needs clickhouse-server)
set -euo pipefail
cd "$(dirname "$0")/.."
bin=build/${DEFLECT_PRESET:-release}
export no_proxy=127.0.0.1
load() { "$bin/bench/collector_load" run --collector "$bin/app/deflect-collector" "$@" 2>/dev/null | grep '^RESULT'; }
for store in sqlite clickhouse; do
  args=()
  [ "$store" = clickhouse ] && args=(--clickhouse local)
  load "${args[@]}" --clients 1 --plays 2000
  load "${args[@]}" --clients 10 --plays 300
  load "${args[@]}" --clients 100 --plays 60
  # Killed about halfway through the run above.
  load "${args[@]}" --clients 100 --plays 60 --kill-after-ms 900
done
