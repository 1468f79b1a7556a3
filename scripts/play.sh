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
echo "No display found: running the headless demo (the bot plays one minute of a run)."
exec "$sim" --scene Main --frames 3600 --autoplay --log - --dump "${TMPDIR:-/tmp}/orbitsling-demo.json"
