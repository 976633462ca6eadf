#!/usr/bin/env bash
# pensiro-dat as a user runs it, on temporary copies of the shipped file.
# Arguments: the tool, the shipped PENSIRO.DAT, the data/ source folder.
set -u
TOOL=$1 SHIPPED=$2 SRC=$3
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }
# expect STATUS CMD...: runs CMD, checks its exit status; output in $T/out, errors in $T/err.
expect() {
  local want=$1; shift
  "$@" >"$T/out" 2>"$T/err"
  local got=$?
  [ "$got" -eq "$want" ] || fail "$* exited $got, expected $want: $(head -c 300 "$T/err")"
}

# The build is repeatable: the same sources give the same bytes.
expect 0 "$TOOL" build "$SRC" "$T/built.dat" --checksum-header "$T/sums.h"
cmp -s "$T/built.dat" "$SHIPPED" || fail "a second build differs from the shipped file"
grep -q 'kCan82mCheckSums\[3\] = {80589, 86833, 93479}' "$T/sums.h" || fail "check sum header: $(cat "$T/sums.h")"

# A build from broken sources writes nothing.
cp -r "$SRC" "$T/src"
printf 'age,q\n1,0.1\n3,0.2\n' > "$T/src/tables/US80M.csv"
expect 1 "$TOOL" build "$T/src" "$T/broken.dat"
grep -q "US80M.csv: line 3: age 3 follows age 1" "$T/err" || fail "build error text: $(cat "$T/err")"
[ ! -e "$T/broken.dat" ] || fail "a failed build left a file"

expect 0 "$TOOL" list "$SHIPPED"
[ "$(head -1 "$T/out")" = "$(printf 'CAN82M\t1\tmale\t1\t109\t1\tUS Decennial Life Table 1980 (NCHS), male')" ] ||
  fail "list: $(head -1 "$T/out")"
[ "$(wc -l < "$T/out")" -eq 8 ] || fail "list: $(wc -l < "$T/out") lines"

# rates: element 0 is age 1; the exit status is the look-up's result.
expect 0 "$TOOL" rates "$SHIPPED" CAN82M
[ "$(wc -l < "$T/out")" -eq 125 ] || fail "rates: not 125 lines"
[ "$(sed -n 1p "$T/out")" = "0.00101" ] || fail "rates: element 0 is $(sed -n 1p "$T/out")"
[ "$(sed -n 125p "$T/out")" = "0.38008999999999998" ] || fail "rates: element 124 is $(sed -n 125p "$T/out")"
expect 0 "$TOOL" rates "$SHIPPED" CAN82M --column 3
[ "$(sed -n 1p "$T/out")" = "1000000" ] || fail "survivors: element 0 is $(sed -n 1p "$T/out")"
[ "$(sed -n 110p "$T/out")" = "0" ] || fail "survivors: element 109 (age 110) is $(sed -n 110p "$T/out")"
expect 0 "$TOOL" rates "$SHIPPED" CAN82M --shift 2
[ "$(sed -n 1p "$T/out")" = "0.00058" ] || fail "shift 2: element 0 should be age 3's rate"
expect 1 "$TOOL" rates "$SHIPPED" NOSUCH
grep -q "no rates packet @NOSUCH" "$T/err" || fail "rates NOSUCH: $(cat "$T/err")"
expect 3 "$TOOL" rates "$SHIPPED" CAN82M --shift 200
expect 5 "$TOOL" rates "$T/missing.dat" CAN82M

expect 0 "$TOOL" show "$SHIPPED" GAM83F
grep -q "ages:        5 to 110" "$T/out" || fail "show: $(head -12 "$T/out")"
expect 0 "$TOOL" packet "$SHIPPED" Prov1
grep -q "^0	Quebec$" "$T/out" || fail "packet Prov1: $(head -3 "$T/out")"
expect 0 "$TOOL" packet "$SHIPPED" @ZERTAB
grep -q "^00000000  00 00 00 00 00 00 00 00 00 00 00 00 00 00 f0 3f" "$T/out" || fail "packet @ZERTAB: $(cat "$T/out")"
expect 1 "$TOOL" packet "$SHIPPED" NOPACKET

expect 0 "$TOOL" verify "$SHIPPED"
expect 0 "$TOOL" export "$SHIPPED" UP94M
cmp -s "$T/out" "$SRC/tables/UP94M.csv" || fail "export UP94M differs from its source"

# Broken copies: a clear error naming the file, exit 1, never a crash.
head -c 7 "$SHIPPED" > "$T/short.dat"
expect 1 "$TOOL" verify "$T/short.dat"
grep -q "short.dat: Unable to read file header structure!" "$T/err" || fail "verify short: $(cat "$T/err")"
expect 1 "$TOOL" list "$T/short.dat"
cp "$SHIPPED" "$T/flip.dat"
printf '\x07' | dd of="$T/flip.dat" bs=1 seek=10 conv=notrunc status=none
expect 1 "$TOOL" verify "$T/flip.dat"
grep -q "usLiveTables 7 but 8 headers are live (offset 10)" "$T/err" || fail "verify flip: $(cat "$T/err")"

# add: through the program's store path, onto a copy.
cp "$SHIPPED" "$T/user.dat"
printf 'age,q\n60,0.01\n61,0.02\n62,1\n' > "$T/t.csv"
expect 0 "$TOOL" add "$T/user.dat" --csv "$T/t.csv" --key mine --title "My table" --type 1 --sex female
expect 0 "$TOOL" verify "$T/user.dat"
expect 0 "$TOOL" list "$T/user.dat"
grep -q "^MINE	1	female	60	62	0	My table$" "$T/out" || fail "added table: $(tail -1 "$T/out")"
expect 0 "$TOOL" export "$T/user.dat" MINE
[ "$(cat "$T/out")" = "$(printf 'age,q\n60,0.01\n61,0.02\n62,1')" ] || fail "export MINE: $(cat "$T/out")"
expect 0 "$TOOL" show "$T/user.dat" MINE
grep -q "origin:      USER" "$T/out" || fail "added table origin"

# Refused adds leave the file byte for byte as it was.
cp "$T/user.dat" "$T/before.dat"
expect 1 "$TOOL" add "$T/user.dat" --csv "$T/t.csv" --key MINE --title "Again" --type 1
grep -q "the key MINE is in use" "$T/err" || fail "duplicate add: $(cat "$T/err")"
printf 'age,q\n1,0.1\n2,x\n' > "$T/bad.csv"
expect 1 "$TOOL" add "$T/user.dat" --csv "$T/bad.csv" --key BAD --title "Bad" --type 1
grep -q "bad.csv: line 3: rate \"x\" is not a number" "$T/err" || fail "bad csv: $(cat "$T/err")"
printf '1,0.1\n2,0.2\n' > "$T/noheader.csv"
expect 1 "$TOOL" add "$T/user.dat" --csv "$T/noheader.csv" --key NOHEAD --title "No header" --type 1
grep -q "noheader.csv: line 1: expected the header line (age,q) before the rates" "$T/err" ||
  fail "csv without header: $(cat "$T/err")"
printf 'age,q\n1,0.5\n2,1.5\n' > "$T/big.csv"
expect 1 "$TOOL" add "$T/user.dat" --csv "$T/big.csv" --key BIG --title "Big" --type 1
expect 0 "$TOOL" add "$T/user.dat" --csv "$T/big.csv" --key SCALE --title "Salary scale" --type 7
expect 0 "$TOOL" verify "$T/user.dat"
cp "$T/user.dat" "$T/before.dat"
expect 1 "$TOOL" add "$T/short.dat" --csv "$T/t.csv" --key X --title "X" --type 1
expect 1 "$TOOL" add "$T/user.dat" --csv "$T/t.csv" --key TOOLONGKEY --title "X" --type 1
expect 1 "$TOOL" add "$T/user.dat" --csv "$T/t.csv" --key Z --title "X" --type 0
cmp -s "$T/user.dat" "$T/before.dat" || fail "a refused add changed the file"

# A read-only file is refused and left as it was, whoever runs the tool.
cp "$T/user.dat" "$T/readonly.dat"
chmod 444 "$T/readonly.dat"
expect 1 "$TOOL" add "$T/readonly.dat" --csv "$T/t.csv" --key RO --title "X" --type 1
grep -q "readonly.dat: the file is read-only" "$T/err" || fail "read-only add: $(cat "$T/err")"
cmp -s "$T/readonly.dat" "$T/before.dat" || fail "an add changed a read-only file"
expect 0 "$TOOL" list "$T/readonly.dat"

# A second writer is refused while one holds the file.
if command -v flock >/dev/null; then
  flock "$T/user.dat" "$TOOL" add "$T/user.dat" --csv "$T/t.csv" --key LOCKED --title "X" --type 1 >"$T/out" 2>"$T/err" &&
    fail "add went ahead while another writer held the file"
  grep -q "user.dat: in use by another program" "$T/err" || fail "locked add: $(cat "$T/err")"
  cmp -s "$T/user.dat" "$T/before.dat" || fail "a locked add changed the file"
fi

# A FIFO (or any file that is not a regular file) is refused at once by every command.
mkfifo "$T/fifo.dat" "$T/fifo.csv"
for cmd in "list" "verify" "show:CAN82M" "packet:Prov1" "export:CAN82M" "rates:CAN82M"; do
  want=1
  [ "${cmd%%:*}" = rates ] && want=5
  if [ "$cmd" = "${cmd#*:}" ]; then args=("$cmd" "$T/fifo.dat"); else args=("${cmd%%:*}" "$T/fifo.dat" "${cmd#*:}"); fi
  expect "$want" timeout 10 "$TOOL" "${args[@]}"
  grep -q "fifo.dat: not a regular file" "$T/err" || fail "${cmd%%:*} on a FIFO: $(cat "$T/err")"
done
expect 1 timeout 10 "$TOOL" add "$T/fifo.dat" --csv "$T/t.csv" --key F --title "F" --type 1
grep -q "fifo.dat: not a regular file" "$T/err" || fail "add onto a FIFO: $(cat "$T/err")"
expect 1 timeout 10 "$TOOL" add "$T/user.dat" --csv "$T/fifo.csv" --key F --title "F" --type 1
grep -q "fifo.csv: not a regular file" "$T/err" || fail "add from a FIFO: $(cat "$T/err")"
rm -rf "$T/src" && cp -r "$SRC" "$T/src" && rm "$T/src/tables/US80M.csv" && mkfifo "$T/src/tables/US80M.csv"
expect 1 timeout 10 "$TOOL" build "$T/src" "$T/fifo-built.dat"
grep -q "US80M.csv: not a regular file" "$T/err" || fail "build from a FIFO: $(cat "$T/err")"
expect 1 timeout 10 "$TOOL" build "$SRC" "$T/fifo.dat"
grep -q "fifo.dat: not a regular file" "$T/err" || fail "build onto a FIFO: $(cat "$T/err")"
[ -p "$T/fifo.dat" ] && [ ! -e "$T/fifo-built.dat" ] || fail "a refused command changed the files"
cmp -s "$T/user.dat" "$T/before.dat" || fail "a refused add changed the file"

# Rates no table can hold make the table unusable: the look-up answers as for a missing
# table and verify names the same fault. Here survivors of -1e300 from age 80.
cp "$SHIPPED" "$T/neg.dat"
off=$("$TOOL" show "$SHIPPED" CAN82M | sed -n 's/.* bytes at offset //p')
for age in $(seq 80 109); do
  printf '\x9c\x75\x00\x88\x3c\xe4\x37\xfe' |
    dd of="$T/neg.dat" bs=1 seek=$((off + (3 * 109 + age - 1) * 8)) conv=notrunc status=none
done
expect 2 "$TOOL" rates "$T/neg.dat" CAN82M --column 3
grep -q "the table CAN82M cannot be used: negative survivors at age 80" "$T/err" || fail "negative survivors: $(cat "$T/err")"
[ ! -s "$T/out" ] || fail "an unusable table gave rates"
expect 2 "$TOOL" rates "$T/neg.dat" CAN82M
expect 0 "$TOOL" rates "$T/neg.dat" CAN82F
expect 1 "$TOOL" verify "$T/neg.dat"
grep -q "table CAN82M (header 0, offset [0-9]*): negative survivors at age 80" "$T/err" || fail "verify negative: $(cat "$T/err")"
printf 'age,q\n1,0.5\n2,-0.1\n' > "$T/negative.csv"
expect 1 "$TOOL" add "$T/user.dat" --csv "$T/negative.csv" --key NEG --title "Negative" --type 7
grep -q "negative rate at age 2" "$T/err" || fail "negative rate add: $(cat "$T/err")"
cmp -s "$T/user.dat" "$T/before.dat" || fail "a refused add changed the file"

# add through a link writes the file it names, keeps the link, the owner and the mode,
# and clears our own temporary files a killed writer left more than a minute ago.
cp "$T/user.dat" "$T/target.dat"
chmod 640 "$T/target.dat"
[ "$(id -u)" -eq 0 ] && chown nobody:nogroup "$T/target.dat"
owner=$(stat -c '%U:%G %a' "$T/target.dat")
ln -s target.dat "$T/link.dat"
touch -d '2 minutes ago' "$T/.target.dat.Ab12Cd"
touch "$T/.target.dat.Fresh1" "$T/.target.dat.notour"
expect 0 "$TOOL" add "$T/link.dat" --csv "$T/t.csv" --key LINKED --title "Through a link" --type 1
[ -L "$T/link.dat" ] || fail "add turned the link into a file"
"$TOOL" list "$T/target.dat" | grep -q "^LINKED" || fail "the link's target did not get the table"
[ "$(stat -c '%U:%G %a' "$T/target.dat")" = "$owner" ] || fail "owner or mode changed: $(stat -c '%U:%G %a' "$T/target.dat"), was $owner"
[ ! -e "$T/.target.dat.Ab12Cd" ] || fail "a stale temporary file was left"
[ -e "$T/.target.dat.Fresh1" ] && [ -e "$T/.target.dat.notour" ] || fail "a file that is not stale was removed"

# Usage errors exit non-zero.
"$TOOL" rates "$SHIPPED" CAN82M --column 9 >/dev/null 2>&1 && fail "column 9 accepted"
"$TOOL" >/dev/null 2>&1 && fail "no subcommand accepted"

[ "$fails" -eq 0 ] && echo "pensiro-dat: all checks passed"
exit "$fails"
