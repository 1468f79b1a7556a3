#!/usr/bin/env bash
# Installs what is missing, builds what it runs (the game, the headless runner and the game server) and
# starts the game against a game server of its own: the server listens on loopback with its SQLite file in
# the user's data folder and stops when the game exits. A game whose server is down or missing plays on
# offline. The game opens a window where a display exists, otherwise a headless demo run prints what
# happened.
#
# ORBITSLING_PORT picks the server's port (8765); ORBITSLING_DEMO_SEED replays a demo run;
# ORBITSLING_PREBUILT=DIR starts what the build folder DIR holds, without installing or building.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -n "${ORBITSLING_PREBUILT:-}" ]; then
  build="$ORBITSLING_PREBUILT"
else
  build=build/release
  scripts/install-deps.sh
  cmake --preset release >/dev/null
  cmake --build --preset release --target orbitsling orbitsling-sim orbitsling-server
fi

game="$build/src/app/orbitsling"
sim="$build/src/app/orbitsling-sim"
server="$build/server/orbitsling-server"
host=127.0.0.1
port="${ORBITSLING_PORT:-8765}"
data="${XDG_DATA_HOME:-$HOME/.local/share}/Orbitsling/Orbitsling"

server_pid=
stop_server() {
  if [ -n "$server_pid" ] && kill -0 "$server_pid" 2>/dev/null; then
    kill -TERM "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
}
trap stop_server EXIT INT TERM

port_open() {
  (exec 3<>"/dev/tcp/$host/$1") 2>/dev/null
}

# True when the program on the port answers GET /health as the game's server does: 200 and a JSON object
# with "status": "ok" and the kind of its storage.
game_server_on() {
  python3 - "$host" "$1" <<'EOF' 2>/dev/null
import json, sys, urllib.request
try:
    with urllib.request.urlopen(f"http://{sys.argv[1]}:{sys.argv[2]}/health", timeout=2) as answer:
        body = json.loads(answer.read().decode())
    sys.exit(0 if answer.status == 200 and body.get("status") == "ok" and "storage" in body else 1)
except Exception:
    sys.exit(1)
EOF
}

free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

start_server() {
  mkdir -p "$data"
  "$server" --host "$host" --port "$port" --db "$data/server.sqlite3" >"$data/server.log" 2>&1 &
  server_pid=$!
  for _ in $(seq 50); do
    game_server_on "$port" && return 0
    kill -0 "$server_pid" 2>/dev/null || break
    sleep 0.1
  done
  game_server_on "$port"
}

if game_server_on "$port"; then
  echo "A game server already answers at http://$host:$port; the game uses it."
else
  if port_open "$port"; then
    taken="$port"
    port="$(free_port)"
    echo "Port $taken is taken by another program (it does not answer /health as the game server does);" \
      "using port $port."
  fi
  if [ ! -x "$server" ]; then
    echo "No game server built ($server); the game plays offline."
  elif start_server; then
    echo "Game server at http://$host:$port (database $data/server.sqlite3, log $data/server.log)."
  else
    echo "The game server did not start (see $data/server.log); the game plays offline."
  fi
fi
url="http://$host:$port"

# The player's own --server or --offline wins over the server started here; the demo takes those two.
server_args=(--server "$url")
demo_server_args=(--server "$url")
previous=
for arg in "$@"; do
  case "$arg" in
    --offline) server_args=() demo_server_args=(--offline) ;;
    --server) server_args=() ;;
  esac
  if [ "$previous" = --server ]; then
    demo_server_args=(--server "$arg")
  fi
  previous="$arg"
done

status=0
if [ -x "$game" ] && { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; }; then
  "$game" "${server_args[@]}" "$@" || status=$?
  exit "$status"
fi

# Each demo plays another track: the seed comes from the system's random source unless one is given.
seed="${ORBITSLING_DEMO_SEED:-$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')}"
out="${TMPDIR:-/tmp}"
runs="$data/demo-runs.txt"
echo "No display found: running the headless demo (the bot plays one minute of the game, seed $seed)."
summary="$("$sim" --scene Main --frames 3600 --autoplay --seed "$seed" "${demo_server_args[@]}" \
  --log "$out/orbitsling-demo-full.log" --dump "$out/orbitsling-demo.json")" || status=$?
python3 tools/fold_log.py "$out/orbitsling-demo-full.log" "$out/orbitsling-demo.log" || true

value() {
  awk -v name="$1" '$1 == name { print $2; exit }' <<<"$summary"
}
score="$(value Score)"
if [ "$status" -eq 0 ] && [ -n "$score" ]; then
  mkdir -p "$data"
  echo "$seed $score" >>"$runs"
  played="$(wc -l <"$runs")"
  best="$(awk 'NR == 1 || $2 > best { best = $2 } END { print best }' "$runs")"
  over="best of the $played demo runs on this machine"
  [ "$played" -gt 1 ] || over="the first demo run on this machine"
  cat <<EOF
$(head -n 1 <<<"$summary")
  Score     $score
  Best      $best ($over)
  Crystals  $(value Crystals)
  Turns     $(value Turns)
ORBITSLING_DEMO_SEED=$seed scripts/play.sh plays this run again.
EOF
else
  printf '%s\n' "$summary"
fi
cat <<EOF

The game's log is in $out/orbitsling-demo.log (repeated lines folded; every line in
$out/orbitsling-demo-full.log) and its full state in $out/orbitsling-demo.json.
To see a run as the game draws it, take a screenshot (xvfb-run provides a display):

    xvfb-run -a -s "-screen 0 1280x1024x24" $game \\
        --screenshot run.png --frames 194 --autoplay
EOF
exit "$status"
