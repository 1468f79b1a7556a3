#!/usr/bin/env bash
# One, two and three orbitsling-server processes on one PostgreSQL database, as behind a load balancer:
# score submissions per second (acknowledged answers only) with the same 24 connections spread over the
# processes, and afterwards every player's best score in the database held against the highest best the
# servers acknowledged to that player.
#
#   bench/server_processes_bench.sh [SECONDS]   (default 10 s per run; builds the release preset first)
#   PLAYERS=N                                   players on the board, all submitting (default 10000)
#
# Targets: three processes at least 2x the submissions/s of one; every player's best in the database equal
# to the highest best the servers acknowledged. A submission still in flight when the load stops was
# written but its answer never read: its player's best may be above what was acknowledged (at most one
# such player per connection); a best below it would be a lost acknowledged score.
set -euo pipefail
cd "$(dirname "$0")/.."

duration="${1:-10}"
players="${PLAYERS:-10000}"
connections=24

if [ -z "${ORBIT_TEST_POSTGRES:-}" ]; then
  exec scripts/with-postgres.sh "$0" "$@"
fi
ulimit -n "$(ulimit -Hn)"

cmake --preset release >/dev/null
cmake --build --preset release --target orbitsling-server >/dev/null
server=build/release/server/orbitsling-server

work="$(mktemp -d "${TMPDIR:-/tmp}/orbitsling-bench.XXXXXX")"
pids=()
stop_servers() {
  for pid in "${pids[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  pids=()
}
cleanup() {
  stop_servers
  rm -rf "$work"
}
trap cleanup EXIT

source bench/server_bench_lib.sh

declare -A rate
declare -A lost
declare -A unread
for processes in 1 2 3; do
  schema="bench_processes_$processes"
  psql -q "$ORBIT_TEST_POSTGRES" -c "DROP SCHEMA IF EXISTS $schema CASCADE; CREATE SCHEMA $schema" >/dev/null 2>&1
  conninfo="$ORBIT_TEST_POSTGRES options='-csearch_path=$schema'"
  ports=()
  for p in $(seq 1 "$processes"); do
    # The benchmark's players submit far faster than people can: the per-player limit is lifted.
    "$server" --port 0 --postgres "$conninfo" --threads 32 --submit-rate 100000 --submit-burst 100000 \
      --max-connections-per-address 20000 2>"$work/server-$processes-$p.log" &
    pids+=($!)
    ports+=("$(wait_for_port "$work/server-$processes-$p.log")")
    [ "$p" -eq 1 ] && seed_postgres "$conninfo" "$players" "$players" "$work/tokens.txt" 0.5
  done
  echo "== $processes server process(es) on one PostgreSQL, $players players: submissions for ${duration}s"
  per=$(( connections / processes ))
  wrks=()
  for p in $(seq 1 "$processes"); do
    wrk -t"$(( per < 4 ? per : 4 ))" -c"$per" -d"${duration}s" -s bench/server_submit_acked.lua \
      "http://127.0.0.1:${ports[$((p - 1))]}" -- "$work/tokens.txt" "$work/acked-$processes-$p" \
      >"$work/wrk-$processes-$p.txt" &
    wrks+=($!)
  done
  for pid in "${wrks[@]}"; do
    wait "$pid"
  done
  stop_servers
  total=0
  for p in $(seq 1 "$processes"); do
    ok=$(wc -l < <(cat "$work"/acked-"$processes"-"$p"-*.txt))
    took=$(awk '/ requests in / { v = $4; sub(/s,?$/, "", v); print v }' "$work/wrk-$processes-$p.txt")
    total=$(awk -v a="$total" -v b="$ok" -v t="$took" 'BEGIN { printf "%.0f", a + b / t }')
  done
  rate[$processes]=$total
  psql -At -F ' ' "$conninfo" -c "SELECT player_id, score FROM scores WHERE leaderboard_id = 9904" \
    >"$work/held-$processes.txt"
  read -r lost[$processes] unread[$processes] < <(cat "$work"/acked-"$processes"-*.txt | awk '
    NR == FNR { held[$1] = $2; next }
    { if (!($1 in best) || $2 > best[$1]) best[$1] = $2 }
    END { below = 0; above = 0
          for (m in best) { if (held[m] + 0 < best[m] + 0) below++; else if (held[m] + 0 > best[m] + 0) above++ }
          print below, above }' "$work/held-$processes.txt" -)
  acked_players=$(cat "$work"/acked-"$processes"-*.txt | awk '{ print $1 }' | sort -u | wc -l)
  echo "   ${rate[$processes]} acknowledged submissions/s; $acked_players players acknowledged;" \
    "${lost[$processes]} bests below the highest acknowledged, ${unread[$processes]} above it (answer unread)"
done

echo
printf "%-10s %14s %8s %14s %22s\n" processes "submissions/s" "vs one" "bests lost" "above, answer unread"
for processes in 1 2 3; do
  ratio=$(awk -v a="${rate[$processes]}" -v b="${rate[1]}" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')
  printf "%-10s %14s %7sx %14s %22s\n" "$processes" "${rate[$processes]}" "$ratio" "${lost[$processes]}" \
    "${unread[$processes]}"
done
echo
awk -v three="${rate[3]}" -v one="${rate[1]}" -v lost="$(( lost[1] + lost[2] + lost[3] ))" \
  -v unread="$(( unread[1] > unread[2] ? (unread[1] > unread[3] ? unread[1] : unread[3]) : (unread[2] > unread[3] ? unread[2] : unread[3]) ))" \
  -v connections="$connections" 'BEGIN {
  printf "three processes >= 2x one: %s\n", (three >= 2 * one ? "met" : "NOT met")
  printf "every best in the database equal to the highest acknowledged (but for answers in flight at the end): %s\n",
    (lost == 0 && unread <= connections ? "met" : "NOT met") }'
