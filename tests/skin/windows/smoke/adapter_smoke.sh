#!/usr/bin/env bash
# Shows the adapter demo on a real X display (Xvfb started here), skinned and
# plain, and checks that the plain controls placed on the skinned form are
# drawn differently from the same controls on the plain form: border, list
# and scroll bar. Usage: adapter_smoke.sh PROGRAM [folder for screenshots]
set -euo pipefail
program=$1
keep=${2:-}
source "$(dirname "$0")/../../../xvfb_session.sh"

shot() { # plain|skinned -> $work/<name>.png, the window's client area
  "$program" $([ "$1" = plain ] && echo --plain) >"$work/$1.log" 2>&1 &
  local app=$!
  track $app
  local window
  window=$(wait_for_window '^Adapter$') || { cat "$work/$1.log" >&2; fail "the $1 window did not appear"; }
  sleep 1
  eval "$(xdotool getwindowgeometry --shell "$window")"
  import -window root -crop "420x300+$((X + 3))+$((Y + 22))" +repage "$work/$1.png"
  [ -n "$keep" ] && import -window root "$keep/adapter-$1.png"
  kill $app
  wait $app 2>/dev/null || true
}
shot plain
shot skinned
differing() { # x y w h -> pixels that differ between the two pictures there
  convert "$work/plain.png" -crop "$3x$4+$1+$2" +repage "$work/a.png"
  convert "$work/skinned.png" -crop "$3x$4+$1+$2" +repage "$work/b.png"
  compare -metric AE "$work/a.png" "$work/b.png" null: 2>&1 || true
}
# The edit's frame, the list's rows and its vertical scroll bar, the combo box.
for part in "16 16 388 3 edit-frame" "20 80 300 100 list-rows" "384 58 18 160 list-scroll-bar" "16 240 388 24 combo-box"; do
  set -- $part
  n=$(differing "$1" "$2" "$3" "$4")
  [ "${n%%.*}" -gt $(($3 * $4 / 10)) ] || fail "the $5 looks as on the plain form ($n of $(($3 * $4)) pixels differ)"
done
echo "adapter smoke: passed"
