#!/usr/bin/env bash
# The real vorlin under Xvfb read as a screen reader reads it: a session bus
# of the test's own (dbus-run-session), from which the accessibility bus and
# its registry start on first use as on a desktop, and tests/app/
# accessibility_client.py asking through them.
# Usage: accessibility_e2e.sh PROGRAM
set -euo pipefail
if [ -z "${VORLIN_A11Y_SESSION:-}" ]; then
  export VORLIN_A11Y_SESSION=1
  exec dbus-run-session -- bash "$0" "$@"
fi
source "$(dirname "$0")/../xvfb_session.sh"
source "$(dirname "$0")/vorlin_helpers.sh"

# What the session bus started (the accessibility bus and registry) ends
# with the test: only processes of this session, found under its runner.
session=$PPID
descendants() {
  local child
  for child in $(ps -o pid= --ppid "$1"); do
    [ "$child" = "$$" ] && continue
    echo "$child"
    descendants "$child"
  done
}
end_session_services() {
  local p
  for p in $(descendants "$session"); do
    [ "$(ps -o comm= -p "$p" 2>/dev/null)" = dbus-daemon ] && [ "$(ps -o ppid= -p "$p" | tr -d ' ')" = "$session" ] && continue
    kill "$p" 2>/dev/null || true
  done
}
trap 'status=$?; end_session_services; cleanup; exit $status' EXIT

run_window
VORLIN_WINDOW=$window /usr/bin/python3 -W ignore::DeprecationWarning "$(dirname "$0")/accessibility_client.py" ||
  fail "the screen reader's view failed; the program said: $(cat "$work/app.log")"
close_window
