#!/usr/bin/env bash
# Kill -9 soak of the preference file: writers save one file over and over and are killed at random
# moments, one or two at a time; after every kill a fresh start must find the file whole with every key.
#   bench/prefs_soak.sh WRITER_BINARY [KILLS] [WRITERS]
# Prints kills, corrupt files and lost keys; exits non-zero when any file was corrupt or a key lost.
set -euo pipefail

writer=${1:?usage: prefs_soak.sh WRITER_BINARY [KILLS] [WRITERS]}
kills=${2:-2000}
writers=${3:-2}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
file="$work/prefs.json"

# The first save, by a writer that runs long enough to make one.
"$writer" write "$file" & seed=$!
until "$writer" check "$file" >/dev/null 2>&1; do sleep 0.01; done
kill -9 "$seed"; wait "$seed" 2>/dev/null || true

done_kills=0 corrupt=0 lost=0
while [ "$done_kills" -lt "$kills" ]; do
  pids=()
  for _ in $(seq "$writers"); do
    "$writer" write "$file" & pids+=($!)
  done
  sleep "0.00$(( RANDOM % 9 + 1 ))"
  for pid in "${pids[@]}"; do
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    done_kills=$((done_kills + 1))
  done
  set +e
  missing=$("$writer" check "$file" 2>/dev/null)
  status=$?
  set -e
  if [ "$status" -eq 1 ]; then
    corrupt=$((corrupt + 1))
    # Start again from a whole file, so later rounds still count.
    rm -f "$file".damaged*
    "$writer" write "$file" & seed=$!
    until "$writer" check "$file" >/dev/null 2>&1; do sleep 0.01; done
    kill -9 "$seed"; wait "$seed" 2>/dev/null || true
  elif [ "$status" -eq 2 ]; then
    lost=$((lost + missing))
  fi
done
aside=$(find "$work" -name 'prefs.json.damaged*' | wc -l)
echo "prefs soak: $done_kills kills with $writers writer(s), $corrupt corrupt files, $lost lost keys, $aside files moved aside"
[ "$corrupt" -eq 0 ] && [ "$lost" -eq 0 ] && [ "$aside" -eq 0 ]
