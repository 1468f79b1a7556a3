#!/usr/bin/env bash
# Drives the game server with wrk on loopback, on SQLite, at 10,000 and 1,000,000 players: score
# submissions and top-10 reads per second and their 99th-percentile latency.
#
#   bench/server_bench.sh [SECONDS]        (default 10 s per run; builds the release preset first)
#   SYNC=full bench/server_bench.sh        (SQLite syncs every commit to disk; default normal)
#
# wrk keeps 8 connections busy (8 players submitting back to back), with 4 threads.
#
# Targets: >= 1,000 submissions/s, >= 5,000 top-10 reads/s, p99 <= 10 ms, and top-10 latency at a
# million players at most 1.5 x that at ten thousand. The summary says which are met.
set -euo pipefail
cd "$(dirname "$0")/.."

duration="${1:-10}"
connections=8
wrk_threads=4

cmake --preset release >/dev/null
cmake --build --preset release --target orbitsling-server orbitsling-seed >/dev/null
server=build/release/server/orbitsling-server
seeder=build/release/server/orbitsling-seed

work="$(mktemp -d "${TMPDIR:-/tmp}/orbitsling-bench.XXXXXX")"
server_pid=""
cleanup() {
  if [ -n "$server_pid" ]; then
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# "requests/s p99-ms mean-ms non-2xx" from a wrk --latency report.
summarise() {
  awk '
    function ms(v) { if (v ~ /us$/) return v / 1000; if (v ~ /ms$/) return v + 0; if (v ~ /s$/) return v * 1000; return v }
    /Requests\/sec/ { rps = $2 }
    /^ +99%/ { p99 = ms($2) }
    /^ +Latency +[0-9]/ { mean = ms($2) }
    /Non-2xx/ { bad = $5 }
    END { printf "%.0f %.2f %.3f %d\n", rps, p99, mean, bad + 0 }' "$1"
}

results=()
for players in 10000 1000000; do
  sessions=$(( players < 10000 ? players : 10000 ))
  db="$work/bench-$players.db"
  echo "== $players players: seeding"
  "$seeder" --db "$db" --players "$players" --sessions "$sessions" --tokens "$work/tokens-$players.txt"

  # Each benchmark session submits far faster than a player can, so the per-session limit is lifted:
  # what is measured is the server and its storage, not 429 answers.
  "$server" --db "$db" --port 0 --threads $(( connections * 2 )) --submit-rate 100000 --submit-burst 100000 \
    --sync "${SYNC:-normal}" \
    2>"$work/server-$players.log" &
  server_pid=$!
  port=""
  for _ in $(seq 1 200); do
    port="$(grep -o 'listening on http://[^ ]*' "$work/server-$players.log" | sed 's/.*://' || true)"
    [ -n "$port" ] && break
    sleep 0.05
  done
  [ -n "$port" ] || { cat "$work/server-$players.log" >&2; exit 1; }
  base="http://127.0.0.1:$port"

  echo "== $players players: top-10 reads"
  wrk -t"$wrk_threads" -c"$connections" -d"${duration}s" --latency "$base/v1/leaderboards/9904/top?count=10" \
    >"$work/top-$players.txt"
  read -r rps p99 mean bad < <(summarise "$work/top-$players.txt")
  results+=("$players top10 $rps $p99 $mean $bad")

  echo "== $players players: submissions"
  wrk -t"$wrk_threads" -c"$connections" -d"${duration}s" --latency -s bench/server_submit.lua "$base" \
    -- "$work/tokens-$players.txt" >"$work/submit-$players.txt"
  read -r rps p99 mean bad < <(summarise "$work/submit-$players.txt")
  results+=("$players submit $rps $p99 $mean $bad")

  kill -TERM "$server_pid"
  wait "$server_pid" || true
  server_pid=""
done

echo
printf "%-10s %-8s %12s %10s %10s %8s\n" players load "requests/s" "p99 ms" "mean ms" non-2xx
for row in "${results[@]}"; do
  read -r players load rps p99 mean bad <<<"$row"
  printf "%-10s %-8s %12s %10s %10s %8s\n" "$players" "$load" "$rps" "$p99" "$mean" "$bad"
done

echo
printf '%s\n' "${results[@]}" | awk '
  { key = $1 " " $2; rps[key] = $3; p99[key] = $4; mean[key] = $5; bad[key] = $6 }
  function verdict(ok) { return ok ? "met" : "NOT met" }
  END {
    split("10000 1000000", sizes, " ")
    for (i = 1; i <= 2; i++) {
      n = sizes[i]
      printf "%s players: submissions %s/s >= 1000: %s; top-10 %s/s >= 5000: %s; p99 %s and %s ms <= 10: %s\n",
        n, rps[n " submit"], verdict(rps[n " submit"] >= 1000), rps[n " top10"], verdict(rps[n " top10"] >= 5000),
        p99[n " submit"], p99[n " top10"], verdict(p99[n " submit"] <= 10 && p99[n " top10"] <= 10)
      if (bad[n " submit"] + bad[n " top10"] > 0) printf "  (%d answers were not 2xx)\n", bad[n " submit"] + bad[n " top10"]
    }
    if (mean["10000 top10"] > 0) {
      ratio = mean["1000000 top10"] / mean["10000 top10"]
      printf "top-10 mean latency at 1,000,000 / at 10,000 players: %.2f <= 1.5: %s\n", ratio, verdict(ratio <= 1.5)
    } else {
      print "top-10 latency ratio: no latency read from wrk"
    }
  }'
