#!/usr/bin/env bash
# Drives the game server with wrk on loopback: score submissions and top-10 reads per second (successful
# answers only) and their 99th-percentile latency, on SQLite and PostgreSQL, at 10,000 and 1,000,000
# players, while idle keep-alive connections are held open beside the load.
#
#   bench/server_bench.sh [SECONDS]         (default 10 s per run; builds the release preset first)
#   OLD_SERVER=PATH bench/server_bench.sh   also runs another server build (an earlier commit's) the same
#                                           way, side by side in the table; it gets no option it may lack
#   IDLE="0 10000"                          idle connections held during the runs, one pass per count
#                                           (default 10000)
#   STORAGES="sqlite postgres"              (default both; PostgreSQL through scripts/with-postgres.sh
#                                           unless ORBIT_TEST_POSTGRES names one)
#   SIZES="10000 1000000"                   players on the board (default both)
#   SYNC=full                               SQLite syncs every commit to disk (default normal)
#
# wrk keeps 8 connections busy (8 players submitting back to back), with 4 threads. A run where any answer
# failed (not 2xx, or a socket error) is marked "short": its figures count only what succeeded.
#
# Targets: >= 1,000 submissions/s, >= 5,000 top-10 reads/s, p99 <= 10 ms with the idle connections held,
# and, beside another build, no figure below 90 % of that build's (the run's noise).
set -euo pipefail
cd "$(dirname "$0")/.."

duration="${1:-10}"
storages="${STORAGES:-sqlite postgres}"
sizes="${SIZES:-10000 1000000}"
idle_counts="${IDLE:-10000}"
connections=8
wrk_threads=4

if [[ " $storages " == *" postgres "* ]] && [ -z "${ORBIT_TEST_POSTGRES:-}" ]; then
  exec scripts/with-postgres.sh "$0" "$@"
fi
# Every idle connection is a file descriptor, here and in the server.
ulimit -n "$(ulimit -Hn)"

cmake --preset release >/dev/null
cmake --build --preset release --target orbitsling-server orbitsling-seed >/dev/null
new_server=build/release/server/orbitsling-server
seeder=build/release/server/orbitsling-seed
servers=("new:$new_server")
if [ -n "${OLD_SERVER:-}" ]; then
  servers+=("old:$OLD_SERVER")
fi

work="$(mktemp -d "${TMPDIR:-/tmp}/orbitsling-bench.XXXXXX")"
server_pid=""
holder_pid=""
stop_children() {
  for pid in "$holder_pid" "$server_pid"; do
    if [ -n "$pid" ]; then
      kill "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
    fi
  done
  holder_pid=""
  server_pid=""
}
cleanup() {
  stop_children
  rm -rf "$work"
}
trap cleanup EXIT

# "ok-requests/s p99-ms mean-ms failed" from a wrk --latency report: answers that were not 2xx and socket
# errors are failures, and only the rest count towards the rate (a run that got no answer at all is short
# too).
summarise() {
  awk '
    function ms(v) { if (v ~ /us$/) return v / 1000; if (v ~ /ms$/) return v + 0; if (v ~ /s$/) return v * 1000; return v }
    function secs(v) { if (v ~ /ms$/) return v / 1000; if (v ~ /m$/) return v * 60; return v + 0 }
    / requests in / { total = $1; took = secs($4) }
    /^ +99%/ { p99 = ms($2) }
    /^ +Latency +[0-9]/ { mean = ms($2) }
    /Non-2xx/ { bad += $5 }
    /Socket errors/ { gsub(",", ""); bad += $4 + $6 + $8 + $10 }
    END {
      ok = total - bad; if (ok < 0) ok = 0
      printf "%.0f %.2f %.3f %d\n", (took > 0 ? ok / took : 0), p99, mean, bad + 0 }' "$1"
}

source bench/server_bench_lib.sh

results=()
for storage in $storages; do
  for players in $sizes; do
    sessions=$(( players < 10000 ? players : 10000 ))
    if [ "$storage" = sqlite ]; then
      echo "== sqlite, $players players: seeding"
      "$seeder" --db "$work/seed-$players.db" --players "$players" --sessions "$sessions" \
        --tokens "$work/tokens-sqlite-$players.txt" >/dev/null
    fi
    for idle in $idle_counts; do
      for entry in "${servers[@]}"; do
        name="${entry%%:*}"
        binary="${entry#*:}"
        tag="$storage-$players-$idle-$name"
        # Each benchmark session submits far faster than a player can, so the per-session limit is lifted:
        # what is measured is the server and its storage, not 429 answers.
        arguments=(--port 0 --threads $(( connections * 2 )) --submit-rate 100000 --submit-burst 100000)
        if [ "$name" = new ]; then
          arguments+=(--max-connections 20000 --max-connections-per-address 20000 --idle-timeout 600)
        fi
        if [ "$storage" = sqlite ]; then
          cp "$work/seed-$players.db" "$work/$tag.db"
          arguments+=(--db "$work/$tag.db" --sync "${SYNC:-normal}")
          tokens="$work/tokens-sqlite-$players.txt"
        else
          schema="bench_${players}_${idle}_${name}"
          psql -q "$ORBIT_TEST_POSTGRES" -c "DROP SCHEMA IF EXISTS $schema CASCADE; CREATE SCHEMA $schema" \
            >/dev/null 2>&1
          conninfo="$ORBIT_TEST_POSTGRES options='-csearch_path=$schema'"
          arguments+=(--postgres "$conninfo")
          tokens="$work/tokens-$tag.txt"
        fi
        "$binary" "${arguments[@]}" 2>"$work/server-$tag.log" &
        server_pid=$!
        port="$(wait_for_port "$work/server-$tag.log")"
        if [ "$storage" = postgres ]; then
          echo "== postgres, $players players: seeding for the $name server"
          seed_postgres "$conninfo" "$players" "$sessions" "$tokens"
        fi
        base="http://127.0.0.1:$port"
        held="-"
        if [ "$idle" -gt 0 ]; then
          python3 bench/hold_idle.py "$port" "$idle" >"$work/idle-$tag.txt" &
          holder_pid=$!
          for _ in $(seq 1 300); do
            [ -s "$work/idle-$tag.txt" ] && break
            sleep 0.05
          done
          held="$(awk '{print $2}' "$work/idle-$tag.txt")"
        fi
        echo "== $storage, $players players, $name server, $held idle connections held: top-10 reads"
        wrk -t"$wrk_threads" -c"$connections" -d"${duration}s" --latency \
          "$base/v1/leaderboards/9904/top?count=10" >"$work/top-$tag.txt"
        read -r rps p99 mean bad < <(summarise "$work/top-$tag.txt")
        results+=("$storage $players $idle $name top10 $rps $p99 $mean $bad $held")

        echo "== $storage, $players players, $name server: submissions"
        wrk -t"$wrk_threads" -c"$connections" -d"${duration}s" --latency -s bench/server_submit.lua "$base" \
          -- "$tokens" >"$work/submit-$tag.txt"
        read -r rps p99 mean bad < <(summarise "$work/submit-$tag.txt")
        results+=("$storage $players $idle $name submit $rps $p99 $mean $bad $held")
        stop_children
        rm -f "$work/$tag.db" "$work/$tag.db-wal" "$work/$tag.db-shm"
      done
    done
  done
done

echo
printf "%-8s %-8s %-6s %-4s %-7s %11s %8s %8s %7s %6s\n" storage players idle srv load "ok/s" "p99 ms" \
  "mean ms" failed held
for row in "${results[@]}"; do
  read -r storage players idle name load rps p99 mean bad held <<<"$row"
  note=""
  if [ "$bad" -gt 0 ] || [ "$rps" -eq 0 ]; then note="short"; fi
  printf "%-8s %-8s %-6s %-4s %-7s %11s %8s %8s %7s %6s %s\n" "$storage" "$players" "$idle" "$name" "$load" \
    "$rps" "$p99" "$mean" "$bad" "$held" "$note"
done

echo
printf '%s\n' "${results[@]}" | awk '
  function verdict(ok) { return ok ? "met" : "NOT met" }
  {
    key = $1 " " $2 " " $3 " " $5
    if ($4 == "new") { rps[key] = $6; p99[key] = $7; bad[key] = $9; keys[key] = 1 }
    else { old[key] = $6 }
  }
  END {
    for (key in keys) {
      split(key, part, " ")
      target = part[4] == "submit" ? 1000 : 5000
      line = sprintf("%s %s players, %s idle, %s: %s/s >= %d: %s; p99 %s ms <= 10: %s", part[1], part[2], part[3],
        part[4], rps[key], target, verdict(rps[key] >= target), p99[key], verdict(p99[key] <= 10))
      if (key in old) line = line sprintf("; vs other build %s/s: %s", old[key], verdict(rps[key] >= 0.9 * old[key]))
      if (bad[key] > 0 || rps[key] == 0) line = line " (short: " bad[key] " answers failed)"
      print line
    }
  }' | sort