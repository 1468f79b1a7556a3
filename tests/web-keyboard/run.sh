#!/usr/bin/env bash
# Types the player's name in the web build's leaderboard, in headless Chromium, on a phone's on-screen
# keyboard and on a desktop keyboard, against a real game server serving the build (see keyboard.test.mjs).
#
#   tests/web-keyboard/run.sh [node --test options]
#
# Needs the web build in build/web/dist (scripts/web.sh makes it) and a built orbitsling-server; the
# environment's ORBITSLING_WEB_DIR and ORBITSLING_SERVER say where else they are. CHROMIUM names another
# browser than /usr/bin/chromium. The npm packages come from the lockfile.
set -euo pipefail
folder="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$folder/../.." && pwd)"
export ORBITSLING_WEB_DIR="$(realpath -m "${ORBITSLING_WEB_DIR:-$root/build/web/dist}")"
if [[ -z "${ORBITSLING_SERVER:-}" ]]; then
    for candidate in build/release/server/orbitsling-server build/debug/server/orbitsling-server; do
        if [[ -x "$root/$candidate" ]]; then
            ORBITSLING_SERVER="$root/$candidate"
            break
        fi
    done
fi
export ORBITSLING_SERVER="$(realpath -m "${ORBITSLING_SERVER:-}")"
if [[ ! -f "$ORBITSLING_WEB_DIR/index.html" ]]; then
    echo "tests/web-keyboard/run.sh: no web build in $ORBITSLING_WEB_DIR (scripts/web.sh builds it)" >&2
    exit 1
fi
if [[ ! -x "$ORBITSLING_SERVER" ]]; then
    echo "tests/web-keyboard/run.sh: no orbitsling-server built (cmake --build --preset release)" >&2
    exit 1
fi
if [[ ! -f "$folder/node_modules/.package-lock.json" ||
      "$folder/package-lock.json" -nt "$folder/node_modules/.package-lock.json" ]]; then
    (cd "$folder" && npm ci --no-audit --no-fund --loglevel=error)
fi
# The screenshots of the name being typed are kept here, to be looked at.
export ORBITSLING_TEST_OUTPUT="${ORBITSLING_TEST_OUTPUT:-$root/build/web-tests}"
cd "$folder"
exec node --test --test-concurrency=1 --test-timeout=120000 "$@" keyboard.test.mjs
