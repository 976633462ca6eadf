#!/usr/bin/env bash
# pensiro-dat import on our own XTbML fixtures: the rates come back exactly, age 0 and the
# select part are left out and said so, and every refusal leaves the data file byte-identical.
set -euo pipefail
TOOL=$1
SHIPPED=$2
FIXTURES=$3
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
DAT=$WORK/PENSIRO.DAT
cp "$SHIPPED" "$DAT"
fail() { echo "FAIL: $*"; exit 1; }
# The texts of the fixture as the tool prints a double (awk reads them as C doubles too).
exact() { awk 'BEGIN { for (i = 1; i < ARGC; ++i) printf "%.17g ", ARGV[i] }' "$@"; }

# An aggregate table from age 0: ages 1-4, its key from the identity, female from the name.
OUT=$("$TOOL" import "$DAT" "$FIXTURES/aggregate.xml") || fail "aggregate import refused: $OUT"
echo "$OUT" | grep -q '^imported SOA90001: "Fixture aggregate table from age 0, Female", female, ages 1-4$' || fail "$OUT"
echo "$OUT" | grep -q "^note: age 0 is left out" || fail "age 0 not said: $OUT"
echo "$OUT" | grep -q "^source: Orvello test fixtures, table 90001" || fail "no provenance: $OUT"
RATES=$("$TOOL" rates "$DAT" SOA90001 | head -5 | tr '\n' ' ')
[ "$RATES" = "$(exact 0.000637 0.00043 0.0003571 1 1)" ] || fail "rates: $RATES"
"$TOOL" list "$DAT" | grep -q "^SOA90001" || fail "not listed"

# A select-and-ultimate table: its ultimate table, under the key given.
OUT=$("$TOOL" import "$DAT" "$FIXTURES/select_ultimate.xml" --key fixsu) || fail "select import refused: $OUT"
echo "$OUT" | grep -q "^imported FIXSU: .*, male, ages 22-25$" || fail "$OUT"
echo "$OUT" | grep -q "^note: the ultimate table (Table 2 of 2) is taken" || fail "$OUT"
RATES=$("$TOOL" rates "$DAT" FIXSU | sed -n '22,25p' | tr '\n' ' ')
[ "$RATES" = "$(exact 0.00071 0.000749 0.0125 0.5)" ] || fail "ultimate rates: $RATES"
"$TOOL" verify "$DAT" >/dev/null || fail "the file does not verify"

# Refusals: a clear reason, exit 1, the file unchanged to the byte.
cp "$DAT" "$WORK/before"
refused() {
  local fixture=$1 reason=$2 out
  set +e
  out=$("$TOOL" import "$DAT" "$FIXTURES/$fixture" ${3:-} 2>&1)
  local code=$?
  set -e
  [ $code -ne 0 ] || fail "$fixture was imported"
  echo "$out" | grep -q -- "$reason" || fail "$fixture: the reason is \"$out\""
  cmp -s "$DAT" "$WORK/before" || fail "$fixture changed the data file"
}
refused age_over_120.xml "age 121: the data file holds ages 1 to 120"
refused rate_above_one.xml "age 31: the rate 1.2 is outside 0 to 1"
refused missing_age.xml "age 42 is missing inside the table's ages"
refused select_only.xml "no table with one axis"
refused broken.xml "not readable XML"
refused aggregate.xml "the table is refused"  # its key is in use now
refused aggregate.xml "a key has 1 to 8 characters" "--key TOOLONGKEY"
echo "xtbml import: all steps passed"
