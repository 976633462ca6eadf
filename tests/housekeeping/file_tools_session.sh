#!/usr/bin/env bash
# The duplicate search in the desktop program under its own Xvfb, with real keys: Utilities >
# Duplicate Files on a chosen folder, wait for the search, choose it again to restore the
# icon, move two files down, Delete, Yes: those two are gone and every other file stays.
set -euo pipefail
PROGRAM=$1
SHOTS=$2
for tool in Xvfb xdotool import; do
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
# The searched folder lies in the build tree, beside the screenshots' folder: a folder whose
# path holds "/desktop" is never searched.
TREE=$(mktemp -d -p "$(dirname "$SHOTS")" files-tree.XXXXXX)
for d in a b c; do mkdir -p "$TREE/$d"; done
printf 'same bytes' > "$TREE/a/setup.exe"
printf 'same bytes' > "$TREE/b/setup.exe"
printf 'five.' > "$TREE/a/main.c"
printf 'FIVE.' > "$TREE/b/main.c"
printf 'other' > "$TREE/c/notes.txt"
printf '[ORVELL]\nSearchFolders=%s\n' "$TREE" > "$PENSIRO_INI"

. "$(dirname "$0")/../xvfb_session.sh"
CLEANUP_EXTRA+=("$TREE")

fail() { echo "FAIL: $*"; import -window root "$SHOTS/files-failure.png" 2>/dev/null || true; exit 1; }
anywindow() {
  for _ in $(seq 200); do
    xdotool search --name "^$1\$" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

start_program "$WORK/run.log" || fail "no main window"

keys "$MAIN" alt+u
sleep 0.3
xdotool key d
anywindow "4 Duplicate Files Found" || fail "the search did not end with 4 duplicates"
sleep 0.5
# The same command again restores the icon.
keys "$MAIN" alt+u
sleep 0.3
xdotool key d
DLG=$(window "Duplicate Files") || fail "the dialog was not restored"
sleep 0.5
import -window root "$SHOTS/files-1-found.png"
# The upper list has the focus: the first item, Shift+Down for the second, Enter moves them.
keys "$DLG" Down shift+Down Return
sleep 0.5
import -window root "$SHOTS/files-2-moved.png"
keys "$DLG" F3
CONFIRM=$(window "Confirm File Deletion") || fail "no confirmation"
sleep 0.4
import -window root "$SHOTS/files-3-confirm.png"
keys "$CONFIRM" Tab Return
sleep 1
import -window root "$SHOTS/files-4-deleted.png"
left=$(find "$TREE" -type f | wc -l)
[ "$left" -eq 3 ] || fail "expected 3 files left, found $left: $(find "$TREE" -type f)"
[ -f "$TREE/c/notes.txt" ] || fail "a file that was no duplicate is gone"
keys "$DLG" Escape
sleep 0.5
exit_program "$WORK/run.log"
echo "file tools session: all steps passed; screenshots in $SHOTS"
