#!/usr/bin/env bash
# Fuzzes the named-packet decoders (DECRTYPES, NUMSTO250, Countries, Prov<n>, E-MAIL) for
# about 20 seconds (FUZZ_SECONDS) with libFuzzer when clang is installed, in the small
# clang build of the data file's fuzz targets. Inputs that crash or run slowly are kept in
# tests/fuzz_packets/corpus.
#   fuzz_packets.sh [install-prefix] [build-dir]   (both unused)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v clang++ >/dev/null || ! command -v clang >/dev/null; then
  echo "fuzz_packets: clang not installed, skipped"
  exit 0
fi
. "$here/fuzz_build"
. "$here/fuzz_run"
bin=$(fuzz_build fuzz_packets)
fuzz_run "$bin/fuzz_packets" "$here/../../tests/fuzz_packets/corpus" "${FUZZ_SECONDS:-20}" 4096
