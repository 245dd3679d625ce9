#!/usr/bin/env bash
# End to end on a real display: vorlin /admin over a copy of the sample base
# notes a change, a delete and an add in the journal, writes the update file
# through the save dialog, applies it with Manual Update, and vorlinctl finds
# the base changed accordingly.
# Usage: admin_e2e.sh PROGRAM VORLINCTL
set -euo pipefail
source "$(dirname "$0")/../xvfb_session.sh"
source "$(dirname "$0")/vorlin_helpers.sh"
ctl=$2
base=$work/app/db.mdb
first() { "$ctl" --db "$base" search "$1" | head -n1; }
changed=$(first orb) deleted=$(first stra)
[ -n "$changed" ] && [ -n "$deleted" ] || fail "the sample base lacks the receivers this test picks"
count_before=$("$ctl" --db "$base" search | wc -l)

run_window /admin
shoot
band=$(colour_at $((X + 100)) $((Y + 8)))
find_client "$X" "$Y" || fail "no client area found"
# The sanitizer build on a busy machine needs time between steps.
at() { xdotool mousemove $((client_x + $1)) $((client_y + $2)) click 1; sleep 0.5; }
search_and_pick() { # prefix: searches, then picks the first receiver listed
  at 300 40
  xdotool key ctrl+a
  xdotool type --delay 30 "$1"
  sleep 1
  at 76 104
}
# Group "Record operations" lies at 576, 288; its buttons at y 232.
name_field() { at 684 338; }
code_field() { at 684 402; }
button() { at $((576 + $1 + 24)) $((288 + 232 + 12)); }

# Change: the first "orb" receiver gets a new name.
search_and_pick orb
name_field
xdotool key ctrl+a
xdotool type --delay 20 "E2E Renamed"
button 80
# Delete: the first "stra" receiver.
search_and_pick stra
button 152
# Add: a new receiver from cleared fields.
button 216
name_field
xdotool type --delay 20 "E2E Added"
code_field
xdotool type --delay 20 "E2E code"
button 8

# "Create update" writes the journal through the (skinned) save dialog. A click
# that a loaded machine lost is given once more before giving up.
open_with() { # x y title-test...
  local x=$1 y=$2; shift 2
  at "$x" "$y"
  "$@" >/dev/null && return 0
  echo "admin_e2e: no dialog after the click at $x,$y; clicking again" >&2
  at "$x" "$y"
  "$@" >/dev/null
}
open_with $((576 + 8 + 60)) $((8 + 232 + 16)) wait_for_title 'Save update' || fail "the save dialog did not appear"
sleep 0.3
dialog_in_skin "$(wait_for_title 'Save update')" "$band"
xdotool type --delay 10 "$work/e2e"
xdotool key Return
for _ in $(seq 50); do [ -s "$work/e2e.dbu" ] && break; sleep 0.1; done
[ -s "$work/e2e.dbu" ] || fail "no update file was written"
[ "$(grep -c "<rec " "$work/e2e.dbu")" -eq 3 ] || fail "the update file does not hold three records: $(cat "$work/e2e.dbu")"

# Manual Update applies it: upd, del (its id, then the statement), add, summary.
open_with $((368 + 48)) $((560 + 12)) wait_for_window '^Open$' || fail "Manual Update did not open the open dialog"
sleep 0.3
xdotool type --delay 10 "$work/e2e.dbu"
xdotool key Return
answer_boxes 5
close_window

search_names() { "$ctl" --db "$base" search "$1" | cut -f2; }
[ "$(search_names "e2e")" = $'E2E Added\nE2E Renamed' ] || fail "the base holds: $(search_names e2e)"
if "$ctl" --db "$base" search | grep -qxF "$deleted"; then fail "$deleted was not deleted"; fi
if "$ctl" --db "$base" search | grep -qxF "$changed"; then fail "$changed was not renamed"; fi
[ "$("$ctl" --db "$base" search | wc -l)" -eq "$count_before" ] || fail "the number of receivers changed by more than +1 -1"
echo "admin_e2e: passed"
