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
