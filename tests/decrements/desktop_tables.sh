#!/usr/bin/env bash
# Starts pensiro under its own Xvfb and drives the Decrements menu with real keys:
# Inspect, choose UP94M, see its rates (screenshot), OK closes; Print with two tables chosen
# reaches the Print Manager, whose printer dialog writes the listing as a PDF.
set -euo pipefail
PROGRAM=$1
SHOTS=$2
for tool in Xvfb xdotool import convert pdfinfo pdftotext; do
  command -v $tool >/dev/null || { echo "missing $tool (scripts/dev setup installs it)"; exit 1; }
done
mkdir -p "$SHOTS"
WORK=$(mktemp -d)
export XDG_RUNTIME_DIR=$WORK/run
mkdir -m 700 "$XDG_RUNTIME_DIR"
export PENSIRO_INI=$WORK/PENSIRO.INI
printf '[ORVELL]\nPrintDirectory=%s\n' "$WORK/listings" > "$PENSIRO_INI"
export QT_QPA_PLATFORM=xcb
export CUPS_SERVER=127.0.0.1:9  # no server there: only the PDF queue
unset SOUPFILES PRINTER LPDEST
export ASAN_OPTIONS=${ASAN_OPTIONS:-}:detect_leaks=0

. "$(dirname "$0")/../xvfb_session.sh"

fail() { echo "FAIL: $*"; import -window root "$SHOTS/tables-failure.png" 2>/dev/null || true; exit 1; }

start_program "$WORK/program.log" || fail "no main window"

# Decrements > Inspect: the list takes the keys; Down twice reaches UP94M, F3 is OK.
keys "$MAIN" alt+d
sleep 0.3
xdotool key i
SEL=$(window "Inspect/Modify Decrement Table") || fail "no inspect selection"
sleep 0.3
keys "$SEL" Down Down Down
sleep 0.3
import -window root "$SHOTS/tables-1-inspect.png"
keys "$SEL" F3
DISP=$(window "Decrement Table  -  UP94M  -  UP-94 Uninsured Pensioner Table .SOA., male") || fail "no table display"
sleep 0.6
import -window root "$SHOTS/tables-2-display-up94m.png"
keys "$DISP" F3
gone "Decrement Table  -  UP94M  -  UP-94 Uninsured Pensioner Table .SOA., male" || fail "OK left the table open"

# Decrements > Print: Down moves the choice, Shift+Down adds the next table; then OK.
keys "$MAIN" alt+d
sleep 0.3
xdotool key p
PSEL=$(window "Print Decrement Tables") || fail "no print selection"
sleep 0.3
keys "$PSEL" Down Down shift+Down
sleep 0.3
import -window root "$SHOTS/tables-3-print.png"
keys "$PSEL" F3
PRN=$(window "Printer Setup") || fail "the tables did not reach the Print Manager"
sleep 0.3
import -window root "$SHOTS/tables-4-printer.png"
keys "$PRN" Tab Return
for _ in $(seq 200); do ls "$WORK"/listings/*.pdf >/dev/null 2>&1 && break; sleep 0.1; done
PDF=$(ls "$WORK"/listings/*.pdf 2>/dev/null | head -1 || true)
[ -n "$PDF" ] || fail "no listing written"
sleep 0.5
pdfinfo "$PDF" | grep -q "Pages: *2" || fail "the listing has not two pages"
pdftotext -f 1 -l 1 "$PDF" - | grep -q "CAN82F" || fail "page 1 is not CAN82F"
pdftotext -f 2 -l 2 "$PDF" - | grep -q "UP94M" || fail "page 2 is not UP94M"
cp "$PDF" "$SHOTS/tables-listing.pdf"

exit_program "$WORK/program.log"
echo "decrement tables on the desktop: all steps passed; screenshots in $SHOTS"
