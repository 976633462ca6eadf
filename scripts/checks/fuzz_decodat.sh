#!/usr/bin/env bash
# Fuzzes decodat for about 20 seconds with libFuzzer when clang is installed: a small
# separate clang build of just the fuzz target (build/fuzz-calendar).
#   fuzz_decodat.sh [install-prefix] [build-dir]   (both unused)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
if ! command -v clang++ >/dev/null || ! command -v clang >/dev/null; then
  echo "fuzz_decodat: clang not installed, skipped"
  exit 0
fi
build=$root/build/fuzz-calendar
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DORVELLO_GUI=OFF -DORVELLO_BENCH=OFF >/dev/null
cmake --build "$build" --target decodat_fuzz >/dev/null
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
cp "$root"/tests/fuzz_calendar/corpus/* "$corpus"/
"$build/bin/decodat_fuzz" -max_total_time="${FUZZ_SECONDS:-20}" -max_len=200 \
  -print_final_stats=1 -artifact_prefix="$build/" "$corpus" 2>&1 | tail -n 12
