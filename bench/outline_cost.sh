#!/bin/sh
# What outlines cost to draw: the rocket shop with outlines on and with the player's switch off, in the
# desktop game at 540 x 960 on the software renderer under Xvfb. Prints draw calls and frame times of each.
#
#   bench/outline_cost.sh [build/release/src/app/orbitsling] [frames]
set -eu
game=${1:-build/release/src/app/orbitsling}
frames=${2:-600}
script=$(mktemp)
trap 'rm -f "$script"' EXIT
echo '{"at": 0, "do": "set_pref", "key": "OutlineSetting", "float": 1}' >"$script"
run() {
    xvfb-run -a -s "-screen 0 1280x1024x24" "$game" --scene RocketShop --size 540x960 \
        --benchmark-frames "$frames" "$@"
}
echo "== outlines on"
run
echo "== outlines off"
run --script "$script"
