#!/usr/bin/env bash
# The real vorlin on an Xvfb display over the sample base beside it: a typed
# prefix and a click on a receiver fill the code display; with /admin the
# client area is 853 pixels wide; the caption's close button ends it.
# Usage: vorlin_smoke.sh PROGRAM
set -euo pipefail
program=$1
source "$(dirname "$0")/../xvfb_session.sh"
[ -f "$(dirname "$program")/db.mdb" ] || fail "no sample base beside $program"

# Pixels of one colour in a rectangle of the screen (x y w h colour-hex).
count_colour() {
  convert "$work/shot.png" -crop "$3x$4+$1+$2" +repage txt:- | grep -c "#$5" || true
}
# Pixels light enough to be the code display's text, in a rectangle.
count_text() {
  convert "$work/shot.png" -crop "$3x$4+$1+$2" +repage -colorspace gray -threshold 68% \
    -format '%[fx:round(mean*w*h)]' info:
}
shoot() { import -window root "$work/shot.png"; }
# The client area's top left on screen: the first grey pixel below the caption.
find_client() {
  local x=$(($1 + 10)) y
  for y in $(seq "$2" $(($2 + 60))); do
    if [ "$(count_colour "$x" "$y" 1 1 808080)" = 1 ]; then
      client_y=$y
      client_x=$1
      while [ "$(count_colour $((client_x)) "$y" 1 1 808080)" != 1 ]; do client_x=$((client_x + 1)); done
      return 0
    fi
  done
  return 1
}

run_window() { # arguments... -> sets app, window, X, Y, WIDTH, HEIGHT
  "$program" "$@" >"$work/app.log" 2>&1 &
  app=$!
  track $app
  window=$(wait_for_window '^Vorlin 0.9$') || { cat "$work/app.log" >&2; fail "the main window did not appear"; }
  sleep 0.5
  eval "$(xdotool getwindowgeometry --shell "$window")"
}

close_window() {
  xdotool mousemove $((X + WIDTH - 12)) $((Y + 12)) click 1
  for _ in $(seq 200); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$app" 2>/dev/null; then fail "the close button did not end the program"; fi
  wait "$app" || fail "vorlin ended with an error: $(cat "$work/app.log")"
}

# Normal width: search, pick, read the codes.
run_window
[ "$X" -eq $(((1024 - WIDTH) / 2)) ] || fail "the window is at x $X, not centred"
shoot
find_client "$X" "$Y" || fail "no client area found"
label_x=$((client_x + 16)) label_y=$((client_y + 312))
[ "$(count_text $label_x $label_y 545 105)" -eq 0 ] || fail "the code display is not empty at start"
xdotool type --delay 40 "orb"
sleep 0.5
# The first receiver listed, in the list's first row.
xdotool mousemove $((client_x + 60)) $((client_y + 104)) click 1
sleep 0.5
shoot
text=$(count_text $label_x $label_y 545 105)
[ "$text" -gt 200 ] || fail "the code display is still empty ($text light pixels)"
close_window

# Administration width.
run_window /admin
shoot
find_client "$X" "$Y" || fail "no client area found"
# The frame is as wide on the right as on the left of the client area.
width=$((WIDTH - 2 * (client_x - X)))
[ "$width" -eq 853 ] || fail "the /admin client area is $width pixels wide, not 853"
# ... and the grey surface runs that far (the frame's inner shadow line may be grey too).
run=$(count_colour "$client_x" $((client_y + 3)) "$width" 1 808080)
[ "$run" -eq 853 ] || fail "the /admin client area shows $run grey pixels in a row, not 853"
# Dragging the free surface with any button moves the window.
before_x=$X before_y=$Y
xdotool mousemove $((client_x + 100)) $((client_y + 575)) mousedown 2
sleep 0.2
xdotool mousemove $((client_x + 120)) $((client_y + 585))
sleep 0.1
xdotool mousemove $((client_x + 140)) $((client_y + 595))
sleep 0.2
xdotool mouseup 2
sleep 0.3
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$X" -eq $((before_x + 40)) ] && [ "$Y" -eq $((before_y + 20)) ] ||
  fail "dragging by the middle button moved the window from $before_x,$before_y to $X,$Y"
close_window
echo "smoke: passed"
