#!/usr/bin/env bash
# Offline news in the desktop program under its own Xvfb, with real keys: Alt+E imports a
# small packet and shows the forums; in one forum Title Sort, read two articles (Next,
# Done), delete a third, Close; the rebuilt area on disk has lost that article and keeps
# the read marks, and reopening the forum shows them. Alt+I analyses a small connect log:
# another rounding, Print writes the summary (its months and times checked in the PDF), Esc
# closes and the profile keeps the rounding.
set -euo pipefail
PROGRAM=$1
SHOTS=$2
NEWS=$3
FIXTURES=$(cd "$(dirname "$0")/fixtures/walk" && pwd)
for tool in Xvfb xdotool import jq pdftotext; do
  command -v $tool >/dev/null || { echo "missing $tool (scripts/dev setup installs it)"; exit 1; }
done
mkdir -p "$SHOTS"
rm -f "$SHOTS"/news-*
WORK=$(mktemp -d)
export XDG_RUNTIME_DIR=$WORK/run
mkdir -m 700 "$XDG_RUNTIME_DIR"
export PENSIRO_INI=$WORK/PENSIRO.INI
printf '[ORVELL]\nPrintDirectory=%s\n' "$WORK/listings" > "$PENSIRO_INI"
export QT_QPA_PLATFORM=xcb
export CUPS_SERVER=127.0.0.1:9  # no server there: only the PDF queue
unset PRINTER LPDEST
export ASAN_OPTIONS=${ASAN_OPTIONS:-}:detect_leaks=0
export SOUPFILES=$WORK/soup ETC=$WORK/etc
mkdir -p "$SOUPFILES" "$ETC"
cp "$FIXTURES/areas" "$FIXTURES"/*.MSG "$SOUPFILES/"
cp "$FIXTURES/CONNECT.LOG" "$ETC/"

. "$(dirname "$0")/../xvfb_session.sh"

fail() { echo "FAIL: $*" >&2; import -window root "$SHOTS/news-failure.png" 2>/dev/null || true; exit 1; }
shot() { sleep 0.4; import -window root "$SHOTS/news-$1.png"; }
# The title of a shown window whose title begins with the text; waits at most 20 s.
title_of() {
  local id
  for _ in $(seq 200); do
    id=$(xdotool search --onlyvisible --name "^$1" 2>/dev/null | head -1) && [ -n "$id" ] && { xdotool getwindowname "$id"; return 0; }
    sleep 0.1
  done
  return 1
}
# Waits (at most 20 s) until the area's index, as the headless tool reads it, passes the jq test.
index_is() {
  for _ in $(seq 200); do
    "$NEWS" list "$1" --json 2>/dev/null | jq -e "$2" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}
# Place of the forum in the selection list: the folder's plain non-empty files in the order
# the directory is read, as the program lists them.
forum_place() {
  local i=0 f
  while IFS= read -r f; do
    [ -f "$SOUPFILES/$f" ] && [ -s "$SOUPFILES/$f" ] && [ "${f:0:1}" != . ] || continue
    [ "$f" = "$1" ] && { echo $i; return 0; }
    i=$((i + 1))
  done < <(ls -U -a "$SOUPFILES")
  return 1
}
# Opens the forum from the selection: Down to its line, Enter; prints the topic list's title.
open_forum() {
  local sel place downs=()
  sel=$(window "Read E-Mail Messages") || fail "no forum selection"
  place=$(forum_place "$1") || fail "$1 is not in the folder"
  for _ in $(seq 0 "$place"); do downs+=(Down); done
  keys "$sel" "${downs[@]}"
  shot "$2"
  keys "$sel" Return
  title_of "$SOUPFILES/$1   -   " || fail "the forum $1 did not open"
}

start_program "$WORK/program.log" || fail "no main window"

# Alt+E: the Disk Manager imports the packet, then the forum selection shows.
keys "$MAIN" alt+e
window "Read E-Mail Messages" >/dev/null || fail "Alt+E: no forum selection"
[ ! -e "$SOUPFILES/areas" ] && [ ! -e "$SOUPFILES/0000001.MSG" ] || fail "the packet was not consumed"
index_is os2.misc 'length == 4 and all(.read | not)' || fail "os2.misc was not imported: $("$NEWS" list os2.misc --json)"
index_is warp.news 'length == 2' || fail "warp.news was not imported"
TOPICS=$(open_forum os2.misc 1-forums) || exit 1
[[ "$TOPICS" == *"   -   4 messages" ]] || fail "topic list title: $TOPICS"
LIST=$(window "$TOPICS")
shot 2-topics

# Title Sort is the eleventh control after the list; Tab five times from it is the list again.
keys "$LIST" Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Return
sleep 0.3
keys "$LIST" Tab Tab Tab Tab Tab
shot 3-title-sort
# The first two in title order, Read: the reader shows each in turn.
keys "$LIST" Down shift+Down Return
READER=$(window "Backup tools") || fail "the reader does not show Backup tools first"
shot 4-reader
keys "$READER" Return  # Next is the default button
window "Memory tuning" >/dev/null || fail "Next did not show Memory tuning"
shot 5-reader-next
keys "$READER" Tab Tab Tab Return  # Done
gone "Memory tuning" || fail "Done left the reader open"
sleep 0.3
# Down moves to the third (Printer drivers) alone; Delete is the second button.
keys "$LIST" Down Tab Tab Return
title_of "$SOUPFILES/os2.misc   -   3 messages" >/dev/null || fail "Delete: the title still says $(xdotool getwindowname "$LIST")"
shot 6-deleted
# Close is six controls further on.
keys "$LIST" Tab Tab Tab Tab Tab Tab Return
gone "$SOUPFILES/os2.misc   -   3 messages" || fail "Close left the topic list open"

# The Disk Manager rewrites the area after its wait: the deleted article is gone, the two
# read ones are marked, and the records keep the title order.
index_is os2.misc '[.[] | [.subject, .read]] == [["Backup tools", true], ["Memory tuning", true], ["Warp 4 install", false]]' ||
  fail "the rebuilt index: $("$NEWS" list os2.misc --json)"
grep -q "Printer drivers" "$SOUPFILES/os2.misc" && fail "the deleted article is still in the area file"
"$NEWS" show os2.misc 2 | grep -q "^SWAPPATH and the cache size" || fail "the area file and its index do not agree"

# Reopened: the forum has its three articles, the read marks shown (screenshot); Quit.
keys "$MAIN" alt+e
TOPICS=$(open_forum os2.misc 7-forums-again) || exit 1
[[ "$TOPICS" == *"   -   3 messages" ]] || fail "reopened: $TOPICS"
LIST=$(window "$TOPICS")
shot 8-reopened
keys "$LIST" Tab Tab Tab Tab Tab Tab Tab Tab Tab Return  # Quit
gone "$TOPICS" || fail "Quit left the topic list open"
"$NEWS" list os2.misc --json | jq -e 'length == 3' >/dev/null || fail "reopening changed the forum"

# Alt+I: the months of the log. Down picks the next rounding (next higher minute), Print.
keys "$MAIN" alt+i
CONNECT=$(window "Analysis of Internet Connect Log ") || fail "Alt+I: no connect time dialog"
sleep 0.5
shot 9-connect
keys "$CONNECT" Down
shot 10-connect-next-minute
# Print: the PDF queue is the only one, so the summary goes there without a printer dialog.
keys "$CONNECT" Tab Tab Tab Return
for _ in $(seq 200); do
  ls "$WORK"/listings/*.pdf >/dev/null 2>&1 && break
  xdotool search --onlyvisible --name "^Printer Setup\$" >/dev/null 2>&1 && fail "a printer dialog for the only queue"
  sleep 0.1
done
PDF=$(ls "$WORK"/listings/*.pdf 2>/dev/null | head -1 || true)
[ -n "$PDF" ] || fail "no summary written"
sleep 0.5
cp "$PDF" "$SHOTS/news-connect-summary.pdf"
TEXT=$(pdftotext -layout "$PDF" -)
grep -q "Summary of Internet Usage" <<<"$TEXT" || fail "the summary has no title: $TEXT"
grep -q "Rounded Up to the Next Higher Minute" <<<"$TEXT" || fail "the summary is not by the next higher minute: $TEXT"
# By hand: April 10 + 6 minutes; May 61 + 1 and one connection left open; June 20, one open.
grep -Eq "April +2 +0:16( |$)" <<<"$TEXT" || fail "April: $TEXT"
grep -Eq "May +3 +1:02 +1" <<<"$TEXT" || fail "May: $TEXT"
grep -Eq "June +2 +0:20 +1" <<<"$TEXT" || fail "June: $TEXT"
"$NEWS" connect-log --json | jq -e '[.months[] | [.month, .next_minute_minutes]] == [["April", 16], ["May", 62], ["June", 20]]' \
  >/dev/null || fail "the headless tool reads the log otherwise"
keys "$CONNECT" Escape
gone "Analysis of Internet Connect Log " || fail "Esc left the connect time dialog open"
grep -A1 '^Internet=' "$PENSIRO_INI" | grep -qi 'd202' || fail "the rounding was not kept: $(cat "$PENSIRO_INI")"

exit_program "$WORK/program.log"
echo "news session: all steps passed; screenshots in $SHOTS"
