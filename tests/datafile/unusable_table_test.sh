#!/usr/bin/env bash
# A data file whose CAN82M survivors hold -1e300 from age 80 on: the table is unusable, so
# a single life case on it gets the table's error, no present value and a failing exit.
# Arguments: pensiro-dat, pensiro-value, the shipped PENSIRO.DAT.
set -u
DAT=$1 VALUE=$2 SHIPPED=$3
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }
cp "$SHIPPED" "$T/neg.dat"
off=$("$DAT" show "$SHIPPED" CAN82M | sed -n 's/.* bytes at offset //p')
for age in $(seq 80 109); do
  printf '\x9c\x75\x00\x88\x3c\xe4\x37\xfe' |
    dd of="$T/neg.dat" bs=1 seek=$((off + (3 * 109 + age - 1) * 8)) conv=notrunc status=none
done
cp "$T/neg.dat" "$T/before.dat"
for json in "" --json; do
  "$VALUE" --dat "$T/neg.dat" --mode 1 --today 2024-01-01 $json >"$T/out" 2>"$T/err" &&
    fail "pensiro-value $json exited 0 on an unusable table"
  grep -q "CAN82M" "$T/err" || fail "no table error $json: $(head -c 300 "$T/err")"
  grep -Eq '^present_value: *$|"present_value": (""|null)' "$T/out" || fail "a present value was given $json: $(head -3 "$T/out")"
  grep -q 'e+30' "$T/out" && fail "a value of the damaged survivors was printed $json"
done
cmp -s "$T/neg.dat" "$T/before.dat" || fail "the data file changed"
[ "$fails" -eq 0 ] && echo "unusable table: all checks passed"
exit "$fails"
