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
