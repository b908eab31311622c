#!/usr/bin/env bash
# Starts two copies of the headless game on one data folder at the same moment,
# ROUNDS times on an empty folder and ROUNDS times on a folder already played,
# and checks each round: one copy plays, the other says the folder is taken
# (exit 6) and leaves it alone; no progress is lost (when both play, the
# stored level must hold both copies' levels); nothing is moved aside.
#   tools/probe_two_instances.sh [GAME_EXECUTABLE] [ROUNDS]
# Prints one line per round and the totals; exits 1 when any round failed.
set -uo pipefail
cd "$(dirname "$0")/.."
GAME=${1:-build/release/app/deflect}
ROUNDS=${2:-20}
MESSAGE="Deflect is already running with this data folder."
WORK=$(mktemp -d "${TMPDIR:-/tmp}/deflect-probe-XXXXXX")
trap 'rm -rf "$WORK"' EXIT
export DEFLECT_PROJECT_DIR=$PWD
unset DEFLECT_ANALYTICS_URL

stored_level() {  # the stored "Level" of a folder, 1 when absent
  python3 - "$1/settings.db" <<'PY'
import sqlite3, sys, os
if not os.path.exists(sys.argv[1]): print(1); sys.exit()
db = sqlite3.connect("file:" + sys.argv[1] + "?mode=ro", uri=True)
row = db.execute("SELECT value FROM settings WHERE key = 'Level'").fetchone()
print(row[0] if row else 1)
PY
}

failed=0
for kind in empty played; do
  overlapped=0 both=0 bad=0
  for round in $(seq 1 "$ROUNDS"); do
    data="$WORK/$kind-$round"
    mkdir -p "$data"
    if [ "$kind" = played ]; then
      "$GAME" --headless --autoplay --levels 3 --seed "$round" --data-dir "$data" >/dev/null 2>&1
    fi
    before=$(stored_level "$data")
    # Both spin until the starting file appears, then start at once.
    rm -f "$WORK/go"
    for copy in a b; do
      ( while [ ! -e "$WORK/go" ]; do :; done
        exec "$GAME" --headless --autoplay --levels 2 --seed "$round" --data-dir "$data" \
          >"$WORK/$copy.out" 2>"$WORK/$copy.err" ) &
      eval "pid_$copy=\$!"
    done
    sleep 0.2
    touch "$WORK/go"
    wait "$pid_a"; rc_a=$?
    wait "$pid_b"; rc_b=$?
    rm -f "$WORK/go"
    after=$(stored_level "$data")
    moved=$(find "$data" -name '*.bad*' | wc -l)
    verdict=ok
    if { [ $rc_a = 0 ] && [ $rc_b = 6 ] && [ "$(cat "$WORK/b.err")" = "$MESSAGE" ]; } ||
       { [ $rc_b = 0 ] && [ $rc_a = 6 ] && [ "$(cat "$WORK/a.err")" = "$MESSAGE" ]; }; then
      overlapped=$((overlapped + 1))
      expected=$((before + 2))
    elif [ $rc_a = 0 ] && [ $rc_b = 0 ]; then
      both=$((both + 1))  # both played: sound only if one ended before the other began
      expected=$((before + 4))
    else
      verdict="exit codes $rc_a and $rc_b"
      expected=$((before + 2))
    fi
    [ "$after" -ge "$expected" ] || verdict="progress lost: level $before -> $after (expected $expected)"
    [ "$moved" = 0 ] || verdict="$moved file(s) moved aside"
    [ "$verdict" = ok ] || { bad=$((bad + 1)); failed=1; }
    echo "$kind round $round: level $before -> $after, exits $rc_a/$rc_b: $verdict"
  done
  echo "== $kind folder: $ROUNDS rounds, $overlapped with one copy refused, $both with both playing, $bad failed"
done
exit $failed
