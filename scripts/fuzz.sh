#!/usr/bin/env bash
# Builds the clang preset's fuzz targets and runs each for SECONDS (default 5) from its seed corpus.
# New inputs the fuzzer finds go to a scratch folder; a crash leaves its input in build/clang/fuzz/.
# The rest of the suite under the same build and sanitizers, with every corpus replayed once as the
# FuzzCorpus.* cases: `ctest --preset clang`.
#   scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-5}

scripts/install-deps.sh >/dev/null
cmake --preset clang >/dev/null
# The build's own list of fuzz targets, so a new one is never skipped.
mapfile -t targets < build/clang/fuzz/targets.txt
cmake --build --preset clang --target "${targets[@]}"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for target in "${targets[@]}"; do
  name=${target%_fuzz}
  mkdir -p "$scratch/$name"
  echo "fuzz: $target"
  (cd build/clang/fuzz && "./$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
     -print_final_stats=0 "$scratch/$name" "$PWD/../../../fuzz/corpus/$name" 2>&1 | tail -n 3 | sed "s/^/  $target: /")
done
echo "fuzz: ${#targets[@]} targets (${targets[*]}) ran ${seconds}s each with no crash"
