#!/usr/bin/env bash
# The bot's runs of every shipped scene, dumped: a few seeds and lengths of "Main" and a short run of each
# other scene. A change meant to leave the game's behaviour alone (a speed-up, a tidy-up) must leave these
# dumps byte for byte as they were.
#
#   scripts/bot-dumps.sh make SIM DIR      writes the dumps of the runner SIM into DIR
#   scripts/bot-dumps.sh compare SIM DIR   runs SIM the same way and compares with the dumps in DIR
#
# Make the dumps with a runner built from the commit the change starts from, then compare with one built
# from the change; both from the same build type.
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ $# -ne 3 || ($1 != make && $1 != compare) ]]; then
  echo "usage: scripts/bot-dumps.sh make|compare SIM DIR" >&2
  exit 2
fi
mode=$1
sim=$2
dir=$3

# seed:frames. The long ones reach late in a run, where the track has been made and dropped many times.
main_runs=(1:600 1:18000 7:3600 42:54000 1234:180000)
other_frames=300

runs=()
for run in "${main_runs[@]}"; do
  runs+=("Main:${run}")
done
for scene in scenes/*.json; do
  name=$(basename "$scene" .json)
  [[ $name == Main ]] || runs+=("${name}:1:${other_frames}")
done

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
mkdir -p "$dir"

failed=0
for run in "${runs[@]}"; do
  IFS=: read -r scene seed frames <<<"$run"
  file="${scene}-seed${seed}-${frames}.json"
  target="$out/$file"
  [[ $mode == make ]] && target="$dir/$file"
  if ! "$sim" --scene "$scene" --autoplay --seed "$seed" --frames "$frames" --dump "$target" >/dev/null; then
    echo "bot-dumps: $sim failed on $scene, seed $seed, $frames frames" >&2
    failed=1
    continue
  fi
  if [[ $mode == compare ]]; then
    if cmp -s "$dir/$file" "$target"; then
      echo "same       $file"
    else
      echo "DIFFERENT  $file" >&2
      failed=1
    fi
  else
    echo "made       $file"
  fi
done
exit "$failed"
