#!/usr/bin/env bash
# The installer as a user meets it: a real X server (Xvfb), real key presses (xdotool).
# A staging folder gets what the build ships beside the installer; the user types a new
# target, Tab shows it checked, Install copies the four steps ("Done" four times), the
# desktop entry validates, and the installed pensiro starts from its new folder (when the
# build has the desktop program). Screenshots stay in the given folder.
set -euo pipefail
BIN=$1
SHOTS=$2
WITH_HELP=${3:-nohelp}  # "help": the installer was built with the help viewer
for tool in Xvfb xdotool import desktop-file-validate; do
  command -v $tool >/dev/null || { echo "missing $tool (scripts/dev setup installs it)"; exit 1; }
done
mkdir -p "$SHOTS"
rm -f "$SHOTS"/*.png
WORK=$(mktemp -d)
STAGE=$WORK/stage
mkdir -p "$STAGE" "$WORK/home/Desktop" "$WORK/config"
export HOME=$WORK/home XDG_DATA_HOME=$WORK/data XDG_CONFIG_HOME=$WORK/config
echo 'XDG_DESKTOP_DIR="$HOME/Desktop"' > "$XDG_CONFIG_HOME/user-dirs.dirs"
export XDG_RUNTIME_DIR=$WORK/run
mkdir -m 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=xcb
unset PENSIRO_INI SOUPFILES
export ASAN_OPTIONS=${ASAN_OPTIONS:-}:detect_leaks=0

# What ships beside the installer; stand-ins only for files this build does not make.
cp -P "$BIN"/pensiro-install "$BIN"/INSTALL.HLP "$BIN"/PENSIRO.DAT "$BIN"/libpensiro.so* "$STAGE"/
cp -P "$BIN"/liborvello-*.so* "$STAGE"/ 2>/dev/null || true
REAL_PROGRAM=0
if [ -x "$BIN/pensiro" ]; then cp "$BIN/pensiro" "$STAGE"/; REAL_PROGRAM=1
else printf '#!/bin/sh\nexit 0\n' > "$STAGE/pensiro"; chmod 755 "$STAGE/pensiro"; fi
[ -e "$BIN/PENSIRO.HLP" ] && cp "$BIN/PENSIRO.HLP" "$STAGE"/ || echo ":panel 1 stand-in" > "$STAGE/PENSIRO.HLP"

KEY_DELAY=40
. "$(dirname "$0")/../xvfb_session.sh"

fail() { echo "FAIL: $*"; import -window root "$SHOTS/failure.png" 2>/dev/null || true; cat "$WORK/install.log" 2>/dev/null; exit 1; }

cd "$WORK"
"$STAGE/pensiro-install" >"$WORK/install.log" 2>&1 &
INSTALLER=$!
PIDS+=($INSTALLER)
DLG=$(window "Instalation of Orvello for OS/2 Warp") || fail "no installer dialog"
sleep 0.5
import -window root "$SHOTS/1-dialog.png"

# Backtab reaches Help; Tab comes back to the entry field with its text selected, and the
# typed target replaces it. Tab leaves the field: the path is checked and shown as used.
TARGET=$WORK/home/Orvello
if [ "$WITH_HELP" = help ]; then
  keys "$DLG" F1  # the entry field's own panel
  HELP=$(window "Orvello Instalation Help") || fail "F1: no help window"
  keys "$HELP" Escape
  for _ in $(seq 50); do xdotool search --onlyvisible --name "^Orvello Instalation Help\$" >/dev/null 2>&1 || break; sleep 0.1; done
  keys "$DLG" shift+Tab Return
  HELP=$(window "Orvello Instalation Help") || fail "Help: no help window"
  sleep 0.4
  import -window root "$SHOTS/1-help.png"
  keys "$HELP" Escape
  for _ in $(seq 50); do xdotool search --onlyvisible --name "^Orvello Instalation Help\$" >/dev/null 2>&1 || break; sleep 0.1; done
  keys "$DLG" Tab
else
  keys "$DLG" shift+Tab Tab
fi
xdotool type --delay 20 "$TARGET//"
keys "$DLG" Tab
sleep 0.5
import -window root "$SHOTS/2-target-checked.png"
[ -d "$TARGET" ] && fail "leaving the field installed already"
# Tab on past the drive buttons and the folder list to Install, then Enter presses it.
keys "$DLG" Tab Tab Tab Return
for _ in $(seq 100); do grep -q "has been installed" "$WORK/install.log" && break; sleep 0.1; done
sleep 0.3
import -window root "$SHOTS/3-installed.png"
grep -q "^$TARGET  Directory has been created\$" "$WORK/install.log" || fail "target not created as typed"
[ "$(grep -c '   Done$' "$WORK/install.log")" -eq 4 ] || fail "not four Done lines"
grep -q "Desktop Icon Sucessfully created" "$WORK/install.log" || fail "no desktop icon line"
for f in pensiro PENSIRO.DAT PENSIRO.HLP libpensiro.so; do [ -e "$TARGET/$f" ] || fail "$f not installed"; done
ENTRY=$XDG_DATA_HOME/applications/orvello.desktop
[ -f "$ENTRY" ] || fail "no desktop entry"
desktop-file-validate "$ENTRY" || fail "desktop entry does not validate"
cmp -s "$ENTRY" "$HOME/Desktop/orvello.desktop" || fail "no desktop icon in the desktop folder"

# Enter on Exit ends the installer.
keys "$DLG" Return
for _ in $(seq 100); do kill -0 $INSTALLER 2>/dev/null || break; sleep 0.1; done
kill -0 $INSTALLER 2>/dev/null && fail "Exit did not end the installer"
set +e; wait $INSTALLER; code=$?; set -e
[ $code -eq 0 ] || fail "the installer ended with $code"

if [ $REAL_PROGRAM -eq 1 ]; then
  # The installed program, started by its desktop entry's command from elsewhere, finds its
  # library and data in its own folder and keeps its profile there.
  rm -rf "$STAGE"
  "$TARGET/pensiro" >"$WORK/program.log" 2>&1 &
  PROGRAM=$!
  PIDS+=($PROGRAM)
  MAIN=$(window "Orvello for OS/2 Warp") || fail "the installed program shows no main window: $(cat "$WORK/program.log")"
  grep -q "$TARGET/libpensiro.so" /proc/$PROGRAM/maps || fail "the installed program did not load its own library"
  sleep 3
  import -window root "$SHOTS/4-installed-program.png"
  keys "$MAIN" F3
  for _ in $(seq 100); do kill -0 $PROGRAM 2>/dev/null || break; sleep 0.1; done
  kill -0 $PROGRAM 2>/dev/null && fail "F3 did not end the installed program"
  [ -f "$TARGET/PENSIRO.INI" ] || fail "the installed program kept no PENSIRO.INI in its folder"
  echo "install session: all steps passed, the installed program ran; screenshots in $SHOTS"
else
  echo "install session: all steps passed; this build has no desktop program, so the installed one was not started; screenshots in $SHOTS"
fi
