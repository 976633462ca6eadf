#!/usr/bin/env bash
# Fuzzes the PENSIRO.DAT loader, the rate look-up, the file check and a store for about
# 60 seconds (FUZZ_SECONDS) with libFuzzer when clang is installed: a small separate clang build of just
# the fuzz target (build/fuzz-datafile), seeded with the shipped file and small files.
#   fuzz_datafile.sh [install-prefix] [build-dir]   (the build dir's bin/PENSIRO.DAT seeds it)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
if ! command -v clang++ >/dev/null || ! command -v clang >/dev/null; then
  echo "fuzz_datafile: clang not installed, skipped"
  exit 0
fi
build=$root/build/fuzz-datafile
# Only what the target needs; every other folder is left out of this build.
skip="valuation;platform;valuation_dialog;printing;decrements;housekeeping;news;shell;install;gui;bench;data;tools"
for d in "$root"/tests/*/; do
  d=tests/$(basename "$d")
  [ "$d" = tests/fuzz_datafile ] || skip="$skip;$d"
done
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DORVELLO_GUI=OFF -DORVELLO_BENCH=OFF "-DORVELLO_SKIP=$skip" >/dev/null
cmake --build "$build" --target fuzz_datafile >/dev/null
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
cp "$root"/tests/fuzz_datafile/corpus/* "$corpus"/
shipped=${2:-}/bin/PENSIRO.DAT
[ -f "$shipped" ] && cp "$shipped" "$corpus/shipped.dat"
"$build/bin/fuzz_datafile" -max_total_time="${FUZZ_SECONDS:-60}" -max_len=65536 \
  -print_final_stats=1 -artifact_prefix="$build/" "$corpus" 2>&1 | tail -n 12
