#!/usr/bin/env bash
# Plays the web build in headless Chromium against a real game server serving it (see game.test.mjs).
#
#   tests/web/run.sh [node --test options, e.g. --test-name-pattern=offline]
#
# Needs the web build in build/web/dist (scripts/web.sh makes it), a built orbitsling-server and, for the
# picture comparison, the desktop game (paths.sh says where they are looked for). CHROMIUM names another
# browser than /usr/bin/chromium. The npm packages come from the lockfile.
set -euo pipefail
source "$(dirname "$0")/paths.sh"
require_web_build tests/web/run.sh
if [[ -z "$ORBITSLING_DESKTOP" ]]; then
    echo "tests/web/run.sh: no desktop game built: the picture comparison is skipped" >&2
fi
ensure_node_packages
# The pictures the picture case compares are kept here.
export ORBITSLING_TEST_OUTPUT="${ORBITSLING_TEST_OUTPUT:-$web_root/build/web-tests}"
cd "$web_root/tests/web"
exec node --test --test-concurrency=1 --test-timeout=240000 "$@" game.test.mjs
