#!/usr/bin/env bash
# pensiro-files as a user runs it, on small trees made here. $1: the tool.
# The trees lie in the working folder (the build tree): a tmp folder above a file would
# make every file a possible temporary one.
set -u
TOOL=$1
T=$(mktemp -d -p "$PWD" orv-files-XXXXXX)
trap 'rm -rf "$T"' EXIT
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }
# expect STATUS CMD...: output in $T/out, errors in $T/err.
expect() {
  local want=$1; shift
  "$@" >"$T/out" 2>"$T/err"
  local got=$?
  [ "$got" -eq "$want" ] || fail "$* exited $got, expected $want: $(head -c 300 "$T/err")"
}
# paths QUERY: the listed paths (relative to the tree) that the jq filter selects, sorted.
paths() { jq -r ".[] | $1 | .path" "$T/out" | sed "s|^$R/||" | sort | tr '\n' ' '; }
put() { mkdir -p "$(dirname "$R/$1")"; printf '%s' "$2" > "$R/$1"; }

R=$T/tree
put a/report.bak abc
put a/notes.txt hello
put a/empty.dat ''
put a/temp/data.dat data
put a/temp/swapper.dat swap
put .hidden/x.bak abc
put Desktop/y.bak abc
put a/main.c aaaaaaaaaa
put b/main.c aaaaaaaaaa
put c/MAIN.C aaaaaaaaaaa
put x/photo.jpg ppp
put y/Photo.jpg qqqqq
ln -s a/report.bak "$R/link.bak"
touch -d '2020-01-02 03:04:05 UTC' "$R/a/report.bak"
R2=$T/second
put2() { mkdir -p "$(dirname "$R2/$1")"; printf '%s' "$2" > "$R2/$1"; }
put2 main.c aaaaaaaaaa

expect 0 "$TOOL" temp --root "$R" --json
[ "$(paths .)" = "a/empty.dat a/report.bak a/temp/data.dat " ] || fail "temp: $(paths .)"
jq -e --arg p "$R/a/report.bak" \
  '.[] | select(.path == $p) | .size == 3 and .modified == 1577934245 and (has("same_content") | not)' \
  "$T/out" >/dev/null || fail "temp record: $(cat "$T/out")"

# Text output: path, tab, size; in folder order.
expect 0 "$TOOL" temp --root "$R"
[ "$(head -1 "$T/out")" = "$(printf '%s\t0' "$R/a/empty.dat")" ] || fail "temp text: $(head -1 "$T/out")"

# Two roots, each walked as its own drive: the second's main.c joins the group.
expect 0 "$TOOL" duplicates --root "$R" --root "$R2" --json
[ "$(paths 'select(.same_content)')" = "$R2/main.c a/main.c b/main.c x/photo.jpg y/Photo.jpg " ] &&
  fail "a copy with other bytes said same"
[ "$(paths .)" = "$(printf '%s ' "$R2/main.c" a/main.c b/main.c x/photo.jpg y/Photo.jpg)" ] ||
  fail "duplicates: $(paths .)"
[ "$(paths 'select(.same_content)')" = "$(printf '%s ' "$R2/main.c" a/main.c b/main.c)" ] ||
  fail "same content: $(paths 'select(.same_content)')"
jq -e 'all(.[]; has("path") and has("size") and has("modified") and (.same_content | type == "boolean"))' \
  "$T/out" >/dev/null || fail "duplicate fields: $(head -c 400 "$T/out")"

# Several walkers on each drive list the same, in the same order.
cp "$T/out" "$T/one.json"
expect 0 "$TOOL" duplicates --root "$R" --root "$R2" --json --threads 4
cmp -s "$T/out" "$T/one.json" || fail "--threads 4 lists otherwise: $(diff "$T/one.json" "$T/out" | head -5)"
expect 2 "$TOOL" duplicates --root "$R" --threads 0

# Backup: every visible file but the swap file needs it until marked, and again once written.
expect 0 "$TOOL" backup --root "$R" --json
before=$(jq length "$T/out")
[ "$(paths .)" = "a/empty.dat a/main.c a/notes.txt a/report.bak a/temp/data.dat b/main.c c/MAIN.C x/photo.jpg y/Photo.jpg " ] ||
  fail "backup before marking: $(paths .)"
if "$TOOL" mark "$R/a/notes.txt" "$R/b/main.c" 2>"$T/err"; then
  expect 0 "$TOOL" backup --root "$R" --json
  case " $(paths .)" in *" a/notes.txt "* | *" b/main.c "*) fail "marked files still listed: $(paths .)" ;; esac
  [ "$(jq length "$T/out")" -eq $((before - 2)) ] || fail "backup after marking: $(paths .)"
  printf 'changed' >> "$R/a/notes.txt"
  expect 0 "$TOOL" backup --root "$R" --json
  case " $(paths .)" in *" a/notes.txt "*) ;; *) fail "a written file does not need backup again" ;; esac
elif grep -q "not supported" "$T/err"; then
  echo "SKIP mark: no user extended attributes here"
else
  fail "mark: $(cat "$T/err")"
fi

# Bad input: a clear error and exit 2.
expect 2 "$TOOL" temp --root "$T/missing"
grep -q "not a folder: $T/missing" "$T/err" || fail "missing root: $(cat "$T/err")"
expect 2 "$TOOL" temp --root "$R/a/notes.txt"
expect 2 "$TOOL" junk --root "$R"
[ -s "$T/err" ] || fail "unknown kind: no error text"
expect 2 "$TOOL"
expect 2 "$TOOL" mark
expect 1 "$TOOL" mark "$T/missing"
grep -q "$T/missing" "$T/err" || fail "mark of a missing file: $(cat "$T/err")"

[ "$fails" -eq 0 ] && echo "pensiro-files: all passed"
exit $((fails > 0))
