#!/usr/bin/env bash
# The web build's benchmarks, reported and never pass/fail: what a first and a repeat start download, the
# time to the first frame in headless Chromium (load_bench.mjs), and the game logic's CPU per frame in the
# WebAssembly runner against the native one (sim_cpu.sh).
#
#   bench/web/run.sh          STARTS=N sets the number of timed starts (default 10)
set -euo pipefail
source "$(dirname "$0")/../../tests/web/paths.sh"
require_web_build bench/web/run.sh
ensure_node_packages
node "$web_root/bench/web/load_bench.mjs"
"$web_root/bench/web/sim_cpu.py" "$web_root/build/release/src/app/orbitsling-sim" "${WASM_SIM:-$web_root/build/web/sim/orbitsling-sim.js}"
