#!/usr/bin/env bash
# Fuzzes decodat for about 20 seconds with libFuzzer when clang is installed: a small
# separate clang build of just the fuzz target (build/fuzz-calendar). Inputs that crash or
# run slowly are kept in tests/fuzz_calendar/corpus.
#   fuzz_decodat.sh [install-prefix] [build-dir]   (both unused)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
if ! command -v clang++ >/dev/null || ! command -v clang >/dev/null; then
  echo "fuzz_decodat: clang not installed, skipped"
  exit 0
fi
. "$here/fuzz_run"
build=$root/build/fuzz-calendar
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DORVELLO_GUI=OFF -DORVELLO_BENCH=OFF >/dev/null
cmake --build "$build" --target decodat_fuzz >/dev/null
fuzz_run "$build/bin/decodat_fuzz" "$root/tests/fuzz_calendar/corpus" "${FUZZ_SECONDS:-20}" 200
