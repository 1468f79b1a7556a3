#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it: a window where a
# display exists, otherwise a headless demo run that prints what happened.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release

game=build/release/src/app/orbitsling
sim=build/release/src/app/orbitsling-sim
if [ -x "$game" ] && { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; }; then
  exec "$game" "$@"
fi
out="${TMPDIR:-/tmp}"
echo "No display found: running the headless demo (the bot plays one minute of the game)."
"$sim" --scene Main --frames 3600 --autoplay --log "$out/orbitsling-demo.log" --dump "$out/orbitsling-demo.json"
cat <<EOF

The game's log is in $out/orbitsling-demo.log and its full state in $out/orbitsling-demo.json.
To see a run as the game draws it, take a screenshot (xvfb-run provides a display):

    xvfb-run -a -s "-screen 0 1280x1024x24" $game \\
        --screenshot run.png --frames 194 --script docs/start.jsonl --autoplay
EOF
