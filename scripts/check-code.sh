#!/usr/bin/env bash
# The code checks CI runs besides the tests: every C++ file is formatted as .clang-format says, and
# clang-tidy (.clang-tidy) finds nothing in src/. Needs the debug build's compile_commands.json.
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t files < <(git ls-files '*.h' '*.cpp')
if ! clang-format --dry-run --Werror "${files[@]}"; then
  echo "check-code: files above are not formatted; run clang-format -i on them" >&2
  exit 1
fi

cmake --preset debug >/dev/null
# GCC-only warning flags in the compile commands mean nothing to clang.
run-clang-tidy -p build/debug -j "$(nproc)" -quiet -extra-arg=-Wno-unknown-warning-option "$PWD/src/" \
  > build/debug/clang-tidy.log 2>&1 || {
  grep -E "(warning|error):" build/debug/clang-tidy.log | sort -u >&2
  echo "check-code: clang-tidy found problems (full output in build/debug/clang-tidy.log)" >&2
  exit 1
}
echo "check-code: formatting and clang-tidy clean"
