#!/usr/bin/env bash
# Browses a folder made here with the shell demo on a real X display (Xvfb
# started here): the list shows it, Enter goes into its first folder,
# Backspace comes back, a file made by another process appears by itself,
# and the file-type box narrows the list. Each step must change the list's
# pixels. Usage: shell_smoke.sh PROGRAM [folder for screenshots]
set -euo pipefail
program=$1
keep=${2:-}
source "$(dirname "$0")/../../../xvfb_session.sh"

browse="$work/browse"
mkdir -p "$browse/Receivers/inner" "$browse/Updates"
for f in a.dbu b.dbu notes.txt report.log picture.png; do echo x >"$browse/$f"; done

"$program" "$browse" >"$work/demo.log" 2>&1 &
app=$!
track $app
window=$(wait_for_window '^Browse$') || { cat "$work/demo.log" >&2; fail "the window did not appear"; }
sleep 1
eval "$(xdotool getwindowgeometry --shell "$window")"
n=0
shot() { # name -> $work/<name>.png, the list's area
  sleep 0.6
  import -window root -crop "536x284+$((X + 3 + 12))+$((Y + 22 + 46))" +repage "$work/$1.png"
  [ -n "$keep" ] && import -window root "$keep/shell-$((n += 1))-$1.png"
  return 0
}
changed() { # a b -> fails unless the two pictures differ
  local d
  d=$(compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1 || true)
  [ "${d%%.*}" -gt 50 ] || fail "$3 (only $d pixels differ)"
}
kill -0 $app || fail "the demo ended at start"
shot folder
xdotool key --window "$window" Return
shot inside
changed folder inside "Enter did not go into the first folder"
xdotool key --window "$window" BackSpace
shot back
d=$(compare -metric AE "$work/folder.png" "$work/back.png" null: 2>&1 || true)
[ "${d%%.*}" -lt 600 ] || fail "Backspace did not come back to the folder ($d pixels differ)"
echo x >"$browse/made-by-another.dbu"
shot refreshed
changed back refreshed "a new file did not appear by itself"
# The file-type box: the second type (DB Update) from the keyboard.
xdotool mousemove --window "$window" 60 $((22 + 354)) click 1
sleep 0.4
xdotool key --window "$window" Escape
xdotool key --window "$window" Down
shot updates
changed refreshed updates "choosing DB Update did not narrow the list"
kill -0 $app || fail "the demo ended while browsing"
echo "shell smoke: passed"
