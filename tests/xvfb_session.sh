# Shared by the smoke tests: starts Xvfb on a free display and cleans up.
# Source it; it sets DISPLAY, $work and the fail/track helpers. When a test
# fails and VORLIN_ARTEFACTS names a folder, the screen as it was and the
# logs of the session are kept there to be looked at.
work=$(mktemp -d)
pids=()
keep_failure() {
  [ -n "${VORLIN_ARTEFACTS:-}" ] || return 0
  mkdir -p "$VORLIN_ARTEFACTS"
  import -window root "$VORLIN_ARTEFACTS/failure.png" 2>/dev/null || true
  cp "$work"/*.log "$VORLIN_ARTEFACTS/" 2>/dev/null || true
  echo "smoke: the screen and logs at the failure are in $VORLIN_ARTEFACTS" >&2
}
cleanup() {
  local status=$?
  [ "$status" = 0 ] || keep_failure
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "smoke: $*" >&2; exit 1; }
track() { pids+=("$1"); }

# The server picks a free display number itself and writes it once it
# accepts clients. -noreset: by default it resets when its last client
# leaves, and the reset drops every connection still being set up; a
# program starting while one of our xdotool calls ended then failed to open
# the display (two clients opening and closing the display in a loop: 7% of
# openings failed without it, none with it).
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 "${VORLIN_XVFB_SCREEN:-1024x768x24}" -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
track $!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -n1 "$work/display")"
# The programs under test use the X server only: a failure to reach it is
# then reported with SDL's reason instead of a fall back to another driver.
export SDL_VIDEODRIVER=x11
# The program speaks English here whatever the machine's locale (a test of
# its own sets another language).
unset LANGUAGE LC_ALL LC_MESSAGES
export LANG=en_US.UTF-8

# name [ids to pass over...] -> prints the window id; generous, for loaded
# machines. The program's main window and its message boxes share the
# program's title, so a box is told from the window by the window's id.
wait_for_window() {
  local id="" pattern=$1 others
  shift
  others=$(printf '%s\n' none "$@")
  for _ in $(seq 300); do
    id=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | grep -vxF "$others" | head -n1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}
