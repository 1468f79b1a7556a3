#!/usr/bin/env bash
# The browser suite: the web build played in headless Chromium on a touch screen (and a desktop browser's
# mouse and keyboard), against one real game server that serves it, started here for every case file
# (*.test.mjs: the game, the name typed on a keyboard, the fallback font).
#
#   tests/web/run.sh [node --test options, e.g. --test-name-pattern=offline]
#
# Needs the web build in build/web/dist (scripts/web.sh makes it), a built orbitsling-server and, for the
# picture comparison, the desktop game (paths.sh says where they are looked for). CHROMIUM names another
# browser than /usr/bin/chromium. The npm packages come from the lockfile.
set -euo pipefail
source "$(dirname "$0")/paths.sh"
require_web_build tests/web/run.sh
export CHROMIUM="${CHROMIUM:-/usr/bin/chromium}"
if [[ ! -x "$CHROMIUM" ]]; then
    echo "tests/web/run.sh: no browser at $CHROMIUM (install Debian's chromium, or name one in CHROMIUM)" >&2
    exit 1
fi
if [[ -z "$ORBITSLING_DESKTOP" ]]; then
    echo "tests/web/run.sh: no desktop game built: the picture comparison is skipped" >&2
fi
ensure_node_packages
# The pictures the cases compare and the screenshots they take are kept here.
export ORBITSLING_TEST_OUTPUT="${ORBITSLING_TEST_OUTPUT:-$web_root/build/web-tests}"

server_dir="$(mktemp -d -t orbitsling-web-tests-XXXXXX)"
server_pid=""
stop_server() {
    if [[ -n "$server_pid" ]]; then
        kill "$server_pid" 2>/dev/null || true
        wait "$server_pid" 2>/dev/null || true
    fi
    rm -rf "$server_dir"
}
trap stop_server EXIT
export ORBITSLING_TEST_SERVER_LOG="$server_dir/server.log"
"$ORBITSLING_SERVER" --port 0 --db "$server_dir/server.sqlite3" --web "$ORBITSLING_WEB_DIR" \
    >"$ORBITSLING_TEST_SERVER_LOG" 2>&1 &
server_pid=$!
for _ in $(seq 200); do
    if ORBITSLING_TEST_SERVER_URL="$(grep -o -m1 'listening on http://[^ ]*' "$ORBITSLING_TEST_SERVER_LOG")"; then
        break
    fi
    if ! kill -0 "$server_pid" 2>/dev/null; then
        echo "tests/web/run.sh: orbitsling-server ended before listening:" >&2
        cat "$ORBITSLING_TEST_SERVER_LOG" >&2
        exit 1
    fi
    sleep 0.05
done
if [[ -z "${ORBITSLING_TEST_SERVER_URL:-}" ]]; then
    echo "tests/web/run.sh: orbitsling-server did not say where it listens within 10 s:" >&2
    cat "$ORBITSLING_TEST_SERVER_LOG" >&2
    exit 1
fi
export ORBITSLING_TEST_SERVER_URL="${ORBITSLING_TEST_SERVER_URL#listening on }"

cd "$web_root/tests/web"
node --test --test-concurrency=1 --test-timeout=240000 "$@" ./*.test.mjs
