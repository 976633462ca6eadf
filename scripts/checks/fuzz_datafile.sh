#!/usr/bin/env bash
# Fuzzes the PENSIRO.DAT loader, the rate look-up, the file check and a store for about
# 60 seconds (FUZZ_SECONDS) with libFuzzer when clang is installed: a small separate clang
# build of just the fuzz targets (build/fuzz-datafile), seeded with the shipped file and
# small files. Inputs that crash or run slowly are kept in tests/fuzz_datafile/corpus.
#   fuzz_datafile.sh [install-prefix] [build-dir]   (the build dir's bin/PENSIRO.DAT seeds it)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v clang++ >/dev/null || ! command -v clang >/dev/null; then
  echo "fuzz_datafile: clang not installed, skipped"
  exit 0
fi
. "$here/fuzz_build"
. "$here/fuzz_run"
bin=$(fuzz_build fuzz_datafile)
fuzz_run "$bin/fuzz_datafile" "$here/../../tests/fuzz_datafile/corpus" "${FUZZ_SECONDS:-60}" 65536 \
  "${2:-}/bin/PENSIRO.DAT"
