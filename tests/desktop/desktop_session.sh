#!/usr/bin/env bash
# Starts pensiro under its own Xvfb and drives it with real keys: the startup screen shows
# and goes, the main window has its title and menus, F4 toggles the outline and status
# line 0, Ctrl+P opens the configuration whose OK stores the profile, a second copy is
# refused, F3 ends the program with its position saved.
set -euo pipefail
PROGRAM=$1
SHOTS=$2
for tool in Xvfb xdotool import convert; do
  command -v $tool >/dev/null || { echo "missing $tool (scripts/dev setup installs it)"; exit 1; }
done
mkdir -p "$SHOTS"
WORK=$(mktemp -d)
export XDG_RUNTIME_DIR=$WORK/run
mkdir -m 700 "$XDG_RUNTIME_DIR"
export PENSIRO_INI=$WORK/PENSIRO.INI
export QT_QPA_PLATFORM=xcb
unset SOUPFILES
export ASAN_OPTIONS=${ASAN_OPTIONS:-}:detect_leaks=0

KEY_DELAY=60
. "$(dirname "$0")/../xvfb_session.sh"

fail() { echo "FAIL: $*"; import -window root "$SHOTS/failure.png" 2>/dev/null || true; exit 1; }
# Spread of grey levels in a strip of the screen: 0 when it is one plain colour.
ink() { convert "$1" -crop "$2" -colorspace gray -format "%[fx:standard_deviation*1000]" info: | cut -d. -f1; }

"$PROGRAM" >"$WORK/first.log" 2>&1 &
FIRST=$!
PIDS+=($FIRST)
TITLE="Orvello for OS/2 Warp"
MAIN=$(window "$TITLE") || fail "no main window"
# The startup screen is a second window of the same title, for its 2.5 seconds.
for _ in $(seq 100); do [ "$(xdotool search --onlyvisible --name "^$TITLE\$" | wc -l)" -ge 2 ] && break; sleep 0.05; done
[ "$(xdotool search --onlyvisible --name "^$TITLE\$" | wc -l)" -ge 2 ] || fail "no startup screen"
import -window root "$SHOTS/1-startup.png"
for _ in $(seq 100); do [ "$(xdotool search --onlyvisible --name "^$TITLE\$" | wc -l)" -eq 1 ] && break; sleep 0.1; done
[ "$(xdotool search --onlyvisible --name "^$TITLE\$" | wc -l)" -eq 1 ] || fail "the startup screen stays"
sleep 0.3
import -window root "$SHOTS/2-main.png"
[ "$(ink "$SHOTS/2-main.png" 400x20+0+0)" -gt 20 ] || fail "no menu bar"

# A second copy is refused with its box and ends with 1; the first runs on.
"$PROGRAM" >"$WORK/second.log" 2>&1 &
SECOND=$!
PIDS+=($SECOND)
BOX=$(window "Unable to Start Application") || fail "no box for the second copy"
sleep 0.3
import -window root "$SHOTS/3-second-copy.png"
keys "$BOX" Return
for _ in $(seq 100); do kill -0 $SECOND 2>/dev/null || break; sleep 0.1; done
kill -0 $SECOND 2>/dev/null && fail "the second copy stays after its box"
set +e; wait $SECOND; code=$?; set -e
[ $code -eq 1 ] || fail "second copy ended with $code"
kill -0 $FIRST || fail "the first copy ended"

# F4: the outline, its title and status line 0; F4 again: back, line 0 blank.
MENU_H=22
BEFORE=$(ink "$SHOTS/2-main.png" 500x16+0+$((MENU_H + 1)))
keys "$MAIN" F4
window "Orvello - Outline of Corporate Pension Plan Valuation Program" >/dev/null || fail "F4: no outline title"
HELP=$(window "Orvello Help") || fail "F4: the outline's help panel did not show"
sleep 0.4
import -window root "$SHOTS/4-outline-help.png"
keys "$HELP" Escape
gone "Orvello Help" || fail "Esc left the help window"
sleep 0.3
import -window root "$SHOTS/4-outline.png"
AFTER=$(ink "$SHOTS/4-outline.png" 500x16+0+$((MENU_H + 1)))
[ "$AFTER" -gt "$BEFORE" ] || fail "F4: status line 0 is blank ($BEFORE -> $AFTER)"
keys "$MAIN" F4
window "$TITLE" >/dev/null || fail "F4 again: title not back"
sleep 0.4
import -window root "$SHOTS/5-benefit.png"
BACK=$(ink "$SHOTS/5-benefit.png" 500x16+0+$((MENU_H + 1)))
[ "$BACK" -le "$BEFORE" ] || fail "F4 again: status line 0 not blank ($BEFORE -> $BACK)"

# Ctrl+P: the configuration; Down picks the next country, F3 is OK.
keys "$MAIN" ctrl+p
CFG=$(window "Program Configuration") || fail "Ctrl+P: no configuration dialog"
sleep 0.3
keys "$CFG" Down
sleep 0.3
import -window root "$SHOTS/6-configuration.png"
keys "$CFG" F3
gone "Program Configuration" || fail "OK left the dialog open"
grep -q '^Sound=hex:0083' "$PENSIRO_INI" || fail "OK did not store Sound: $(cat "$PENSIRO_INI")"
grep -q '^ProvState=hex:0201' "$PENSIRO_INI" || fail "OK did not store the new country: $(cat "$PENSIRO_INI")"

# F1: the help window with the general panel; Esc puts it away.
keys "$MAIN" F1
HELP=$(window "Orvello Help") || fail "F1: no help window"
sleep 0.4
import -window root "$SHOTS/7-help.png"
keys "$HELP" Escape
gone "Orvello Help" || fail "Esc left the help window"

# Help, About: the About dialog; Enter closes it.
keys "$MAIN" alt+h
sleep 0.3
xdotool key a
ABOUT=$(window "About Orvello") || fail "no About dialog"
sleep 0.4
import -window root "$SHOTS/8-about.png"
keys "$ABOUT" Return
gone "About Orvello" || fail "Enter left the About dialog open"

# F3: the orderly end, the position saved.
keys "$MAIN" F3
for _ in $(seq 150); do kill -0 $FIRST 2>/dev/null || break; sleep 0.1; done
kill -0 $FIRST 2>/dev/null && fail "F3 did not end the program"
set +e; wait $FIRST; code=$?; set -e
[ $code -eq 0 ] || fail "the program ended with $code: $(cat "$WORK/first.log")"
grep -q '^POSNS=hex:' "$PENSIRO_INI" || fail "no position saved"

# The desktop session's end (SIGTERM) runs the same orderly shutdown and saves the position.
sed -i '/^POSNS=/,/^[A-Za-z]/{/^POSNS=/d;/^  /d}' "$PENSIRO_INI"
grep -q '^POSNS=' "$PENSIRO_INI" && fail "POSNS still there"
"$PROGRAM" >"$WORK/third.log" 2>&1 &
THIRD=$!
PIDS+=($THIRD)
window "$TITLE" >/dev/null || fail "no main window on the third start"
for _ in $(seq 100); do [ "$(xdotool search --onlyvisible --name "^$TITLE\$" | wc -l)" -eq 1 ] && break; sleep 0.1; done
kill -TERM $THIRD
for _ in $(seq 150); do kill -0 $THIRD 2>/dev/null || break; sleep 0.1; done
kill -0 $THIRD 2>/dev/null && fail "SIGTERM did not end the program"
set +e; wait $THIRD; code=$?; set -e
[ $code -eq 0 ] || fail "after SIGTERM the program ended with $code: $(cat "$WORK/third.log")"
grep -q '^POSNS=hex:' "$PENSIRO_INI" || fail "SIGTERM: no position saved"
echo "desktop session: all steps passed; screenshots in $SHOTS"
