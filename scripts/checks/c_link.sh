#!/usr/bin/env bash
# Compiles a plain C program outside the project against the installed header and library
# and runs it: the routines of libpensiro.so must be callable by name from C.
#   c_link.sh <install-prefix> [build-dir]
set -euo pipefail
prefix=$1
here=$(cd "$(dirname "$0")" && pwd)
libdir=$prefix/lib
[ -e "$libdir/libpensiro.so" ] || libdir=$(dirname "$(find "$prefix" -name 'libpensiro.so' | head -1)")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cc -std=c11 -Wall -Wextra -Werror -I"$prefix/include" "$here/c_link/main.c" \
  -L"$libdir" -lpensiro -Wl,-rpath,"$libdir" -o "$work/c_link"
PENSIRO_TODAY=2000-02-28 "$work/c_link"

# Exactly the routines of the header are exported: none missing, no internals leaking.
header=$prefix/include/pensirolib.h
{
  grep '^PENSIRO_API' "$header" | grep -o '[A-Za-z_][A-Za-z0-9_]*(' | tr -d '(' | grep -v '^PENSIRO'
  for n in $(seq 1 20); do echo "PointAfterMem$n"; done
} | sort -u >"$work/declared"
nm -D --defined-only "$libdir/libpensiro.so" | awk '{print $3}' | sort -u >"$work/exported"
if ! diff -u "$work/declared" "$work/exported"; then
  echo "c_link: libpensiro.so exports differ from pensirolib.h (- declared only, + exported only)"
  exit 1
fi
echo "c_link: libpensiro.so exports exactly the $(wc -l <"$work/declared") routines of pensirolib.h"
