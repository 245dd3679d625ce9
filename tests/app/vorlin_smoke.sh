#!/usr/bin/env bash
# The real vorlin on an Xvfb display: its form appears, a button opens a
# message box, Enter closes the box, the Close button ends the program.
# Usage: vorlin_smoke.sh PROGRAM
set -euo pipefail
program=$1
source "$(dirname "$0")/../xvfb_session.sh"

"$program" >"$work/app.log" 2>&1 &
app=$!
track $app
window=$(wait_for_window '^Vorlin 0.9$') || { cat "$work/app.log" >&2; fail "the main window did not appear"; }
sleep 0.3
eval "$(xdotool getwindowgeometry --shell "$window")"
# The form is centred on the desktop; its buttons sit at the bottom right.
[ "$X" -eq $(((1024 - WIDTH) / 2)) ] || fail "the window is at x $X, not centred"
xdotool mousemove $((X + WIDTH - 3 - 4 - 97 - 8 - 48)) $((Y + HEIGHT - 3 - 5 - 12)) click 1
wait_for_window '^VESK Vorlin$' >/dev/null || fail "About did not open the message box"
xdotool key Return
for _ in $(seq 200); do
  xdotool search --onlyvisible --name '^VESK Vorlin$' >/dev/null 2>&1 || break
  sleep 0.1
done
if xdotool search --onlyvisible --name '^VESK Vorlin$' >/dev/null 2>&1; then fail "Enter did not close the message box"; fi
xdotool mousemove $((X + WIDTH - 3 - 4 - 48)) $((Y + HEIGHT - 3 - 5 - 12)) click 1
for _ in $(seq 200); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$app" 2>/dev/null; then fail "Close did not end the program"; fi
wait "$app" || fail "vorlin ended with an error: $(cat "$work/app.log")"
echo "smoke: passed"
