#!/bin/sh
# What a frame costs to draw in the desktop game on the software renderer under Xvfb: the main menu, both
# shops and a run flown by the bot, at a phone's 540 x 960 and 1080 x 1920. Prints, per case, the median
# and 99th percentile frame times, the draw calls and the effects left on; extra arguments go to the game (for example
# --effects full to keep every effect on, or --forced-frame-ms 12 to see the effects scale down).
#
#   bench/render_cost.sh [build/release/src/app/orbitsling] [frames] [game arguments...]
set -eu
game=${1:-build/release/src/app/orbitsling}
frames=${2:-300}
shift $(($# > 2 ? 2 : $#))
start="$(dirname "$0")/../docs/start.jsonl"
run() {
    name=$1
    size=$2
    shift 2
    xvfb-run -a -s "-screen 0 1200x2000x24" "$game" --size "$size" --benchmark-frames "$frames" "$@" 2>/dev/null |
        awk -v name="$name" -v size="$size" '
            /^draw calls/ {calls = $6; sub(",", "", calls)}
            /^frame time/ {median = $4; p99 = $8}
            /^effects at the end/ {sub(/^effects at the end: /, ""); effects = $0}
            END {printf "%-12s %-10s %8s ms %8s ms %6s   %s\n", name, size, median, p99, calls, effects}'
}
printf '%-12s %-10s %11s %11s %6s   %s\n' case size median p99 calls "effects at the end"
for size in 540x960 1080x1920; do
    run menu "$size" --scene Main "$@"
    run rocket-shop "$size" --scene RocketShop "$@"
    run planet-shop "$size" --scene PlanetShop "$@"
    run run "$size" --scene Main --script "$start" --autoplay "$@"
done
