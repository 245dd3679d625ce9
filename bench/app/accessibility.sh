#!/usr/bin/env bash
# The program read by a screen reader's library (libatspi) over an
# accessibility bus of its own, on a base of 100,000 receivers: the main
# window's tree read whole, and a letter typed through EditableText until
# the client hears the list's refill; medians of N runs.
# Usage: accessibility.sh APP-DIR [N]
set -euo pipefail
if [ -z "${VORLIN_A11Y_SESSION:-}" ]; then
  export VORLIN_A11Y_SESSION=1
  exec dbus-run-session -- bash "$0" "$@" 2> >(grep -v '^dbus-daemon' >&2)
fi
app=$1
runs=${2:-20}
source "$(dirname "$0")/../../tests/xvfb_session.sh"
bash "$(dirname "$0")/make_base.sh" "$work/db.mdb"
VORLIN_DB=$work/db.mdb "$app/vorlin" >"$work/app.log" 2>&1 &
track $!
wait_for_window '^VESK Vorlin$' >/dev/null || fail "the main window did not appear: $(cat "$work/app.log")"
/usr/bin/python3 -W ignore::DeprecationWarning "$(dirname "$0")/accessibility_client.py" "$runs"
