#!/usr/bin/env bash
# Fuzzes the news import (each message form), the connect log, newsrc and header lines for
# about 20 seconds with libFuzzer when clang is installed: a small separate clang build of
# just the fuzz target (build/fuzz-news). Inputs that crash or run slowly are kept in
# tests/fuzz_news/corpus.
#   fuzz_news.sh [install-prefix] [build-dir]   (both unused)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
if ! command -v clang++ >/dev/null || ! command -v clang >/dev/null; then
  echo "fuzz_news: clang not installed, skipped"
  exit 0
fi
. "$here/fuzz_run"
build=$root/build/fuzz-news
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DORVELLO_GUI=OFF -DORVELLO_BENCH=OFF >/dev/null
# Quiet unless it fails: then the build's own output says why.
cmake --build "$build" --target news_fuzz >"$build/last-build.log" 2>&1 || { cat "$build/last-build.log" >&2; exit 1; }
fuzz_run "$build/bin/news_fuzz" "$root/tests/fuzz_news/corpus" "${FUZZ_SECONDS:-20}" 4096
