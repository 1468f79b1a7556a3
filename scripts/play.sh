#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it against a game server of its own: the server
# (when it has been built) listens on loopback with its SQLite file in the user's data folder and stops
# when the game exits. A game whose server is down or missing plays on offline. The game opens a window
# where a display exists, otherwise a headless demo run prints what happened.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release

game=build/release/src/app/orbitsling
sim=build/release/src/app/orbitsling-sim
server=build/release/server/orbitsling-server
host=127.0.0.1
port="${ORBITSLING_PORT:-8765}"
url="http://$host:$port"
data="${XDG_DATA_HOME:-$HOME/.local/share}/Orbitsling/Orbitsling"

server_pid=
stop_server() {
  if [ -n "$server_pid" ] && kill -0 "$server_pid" 2>/dev/null; then
    kill -TERM "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
}
trap stop_server EXIT INT TERM

server_answers() {
  (exec 3<>"/dev/tcp/$host/$port") 2>/dev/null
}

if server_answers; then
  echo "A game server already answers at $url; the game uses it."
elif [ -x "$server" ]; then
  mkdir -p "$data"
  "$server" --host "$host" --port "$port" --db "$data/server.sqlite3" >"$data/server.log" 2>&1 &
  server_pid=$!
  for _ in $(seq 50); do
    server_answers && break
    kill -0 "$server_pid" 2>/dev/null || break
    sleep 0.1
  done
  if server_answers; then
    echo "Game server at $url (database $data/server.sqlite3, log $data/server.log)."
  else
    echo "The game server did not start (see $data/server.log); the game plays offline."
  fi
else
  echo "No game server built ($server); the game plays offline."
fi

# The player's own --server or --offline wins over the server started here.
server_args=(--server "$url")
for arg in "$@"; do
  if [ "$arg" = "--server" ] || [ "$arg" = "--offline" ]; then
    server_args=()
  fi
done

status=0
if [ -x "$game" ] && { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; }; then
  "$game" "${server_args[@]}" "$@" || status=$?
  exit "$status"
fi
out="${TMPDIR:-/tmp}"
echo "No display found: running the headless demo (the bot plays one minute of the game)."
"$sim" --scene Main --frames 3600 --autoplay --server "$url" --log "$out/orbitsling-demo.log" \
  --dump "$out/orbitsling-demo.json" || status=$?
cat <<EOF

The game's log is in $out/orbitsling-demo.log and its full state in $out/orbitsling-demo.json.
To see a run as the game draws it, take a screenshot (xvfb-run provides a display):

    xvfb-run -a -s "-screen 0 1280x1024x24" $game \\
        --screenshot run.png --frames 194 --script docs/start.jsonl --autoplay
EOF
exit "$status"
