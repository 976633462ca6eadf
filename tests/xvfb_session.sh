# Sourced by the desktop tests that drive a program under their own X server with real keys.
# Needs WORK (a scratch folder, removed at the end). Gives DISPLAY, PIDS (killed at the end,
# add your programs), CLEANUP_EXTRA (more paths to remove) and window, gone, keys.
KEY_DELAY=${KEY_DELAY:-80}
exec 3> "$WORK/displayfd"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
XVFB=$!
PIDS=()
CLEANUP_EXTRA=()
cleanup() {
  for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
  kill $XVFB 2>/dev/null || true
  rm -rf "$WORK" "${CLEANUP_EXTRA[@]}"
}
trap cleanup EXIT
for _ in $(seq 100); do [ -s "$WORK/displayfd" ] && break; sleep 0.1; done
export DISPLAY=:$(head -1 "$WORK/displayfd")

# Waits (at most 20 s) for a shown window of that exact title; prints its id.
window() {
  local id
  for _ in $(seq 200); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1) && [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}
# Waits (at most 20 s) until no shown window has that title.
gone() {
  for _ in $(seq 200); do
    xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  return 1
}
keys() { xdotool windowfocus --sync "$1"; shift; xdotool key --delay "$KEY_DELAY" "$@"; }

# The desktop program ($PROGRAM) started with its output in $1: PROG is its process, MAIN its
# main window, once the startup screen (which has the same title) has gone.
PROGRAM_TITLE="Orvello for OS/2 Warp"
start_program() {
  "$PROGRAM" >"$1" 2>&1 &
  PROG=$!
  PIDS+=($PROG)
  MAIN=$(window "$PROGRAM_TITLE") || return 1
  for _ in $(seq 100); do [ "$(xdotool search --onlyvisible --name "^$PROGRAM_TITLE\$" | wc -l)" -eq 1 ] && break; sleep 0.1; done
  sleep 0.3
}
# F3 in the main window ends the program cleanly (at most 15 s); else says why, with its log $1.
exit_program() {
  keys "$MAIN" F3
  for _ in $(seq 150); do kill -0 $PROG 2>/dev/null || break; sleep 0.1; done
  kill -0 $PROG 2>/dev/null && fail "F3 did not end the program"
  local code
  set +e; wait $PROG; code=$?; set -e
  [ $code -eq 0 ] || fail "the program ended with $code: $(cat "$1")"
}
