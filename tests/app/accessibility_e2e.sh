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

# What the session bus starts (the accessibility bus and its registry) ends
# by itself when dbus-run-session ends the session bus.
run_window
VORLIN_WINDOW=$window /usr/bin/python3 -W ignore::DeprecationWarning "$(dirname "$0")/accessibility_client.py" ||
  fail "the screen reader's view failed; the program said: $(cat "$work/app.log")"
# The client pressed the caption's Close button: the program ends by itself.
for _ in $(seq 200); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$app" 2>/dev/null; then fail "Close pressed through the accessibility bus did not end the program"; fi
wait "$app" || fail "vorlin ended with an error: $(cat "$work/app.log")"
