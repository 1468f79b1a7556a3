# Set-up shared by the server benchmarks: sourced, not run.

# Seeds a PostgreSQL schema the server has created: players with random scores, their rank counters, and
# sessions whose tokens go to a file; the last argument seeds the random scores (default 0.25).
seed_postgres() {
  local conninfo="$1" players="$2" sessions="$3" tokens="$4" random_seed="${5:-0.25}"
  psql -q -v ON_ERROR_STOP=1 "$conninfo" >/dev/null <<SQL
SELECT setseed($random_seed);
INSERT INTO players(device_digest, public_uid)
  SELECT 'seed-device-' || i, substr(md5('seed-uid-' || i), 1, 16) FROM generate_series(1, $players) AS i;
INSERT INTO scores(leaderboard_id, player_id, score, reached)
  SELECT 9904, id, floor(random() * 1000001)::int, nextval('score_reached') FROM players ORDER BY id;
INSERT INTO rank_counts(leaderboard_id, level, bucket, players)
  SELECT 9904, level, score >> shift, count(*)
  FROM scores, (VALUES (0, 0), (1, 4), (2, 8), (3, 12), (4, 16), (5, 20), (6, 24), (7, 28)) AS levels(level, shift)
  GROUP BY level, score >> shift;
INSERT INTO sessions(token_digest, player_id, expires_at)
  SELECT encode(sha256(('bench-token-' || id)::bytea), 'hex'), id, extract(epoch FROM now())::bigint + 604800
  FROM players WHERE id <= $sessions;
ANALYZE;
SQL
  seq 1 "$sessions" | sed 's/^/bench-token-/' >"$tokens"
}

# Waits for a server started with --port 0 to log its port, and prints it.
wait_for_port() {
  local log="$1" port=""
  for _ in $(seq 1 400); do
    port="$(grep -o 'listening on http://[^ ]*' "$log" | sed 's/.*://' || true)"
    [ -n "$port" ] && { echo "$port"; return 0; }
    sleep 0.05
  done
  cat "$log" >&2
  return 1
}
