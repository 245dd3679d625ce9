#!/usr/bin/env bash
# The real vorlin on a high-density screen: at VORLIN_SCALE=2 and at the
# desktop's Xft.dpi of 144 the window is that many times its size at 1, and
# a list row, the list's scroll bar thumb and the caption's close button
# answer where they are drawn. A bad factor warns and leaves the scale at 1.
# Usage: scale_e2e.sh PROGRAM
set -euo pipefail
export VORLIN_XVFB_SCREEN=2560x1600x24
source "$(dirname "$0")/../xvfb_session.sh"
source "$(dirname "$0")/vorlin_helpers.sh"

"$program" --help | grep -q VORLIN_SCALE || fail "--help does not tell of VORLIN_SCALE"

# At 1 (a value that is no number warns and counts for nothing).
VORLIN_SCALE=big run_window
grep -q 'VORLIN_SCALE is "big"' "$work/app.log" || fail "no warning for VORLIN_SCALE=big: $(cat "$work/app.log")"
width1=$WIDTH height1=$HEIGHT
kill "$app"; wait "$app" 2>/dev/null || true

# The client area's top left: the frame is as wide on each side as the
# window is wider than its client area (572 at 1), the caption above it.
locate_client() {
  local client_w client_h
  client_w=$(px 572) client_h=$(px 590)
  local side=$(((WIDTH - client_w) / 2))
  client_x=$((X + side)) client_y=$((Y + HEIGHT - side - client_h))
}

check_at() { # scale-percent
  scale=$1 scale_pct=$1
  local want_w=$(((width1 * scale + 50) / 100)) want_h=$(((height1 * scale + 50) / 100))
  [ "${WIDTH#-}" -ge $((want_w - 2)) ] && [ "$WIDTH" -le $((want_w + 2)) ] &&
    [ "$HEIGHT" -ge $((want_h - 2)) ] && [ "$HEIGHT" -le $((want_h + 2)) ] ||
    fail "at $scale% the window is ${WIDTH}x$HEIGHT, not ${want_w}x$want_h (±2)"
  locate_client
  # The list's top rows, before and after the scroll bar's thumb is dragged
  # down by half the list's height.
  local list_x=$((client_x + $(px 16))) list_y=$((client_y + $(px 96)))
  local bar_x=$((list_x + $(px 545) - $(px 9))) thumb_y=$((list_y + $(px 17) + $(px 8)))
  shoot
  convert "$work/shot.png" -crop "$(px 300)x$(px 40)+$list_x+$list_y" +repage "$work/rows-before.png"
  xdotool mousemove "$bar_x" "$thumb_y" mousedown 1
  sleep 0.2
  xdotool mousemove "$bar_x" $((thumb_y + $(px 88)))
  sleep 0.2
  xdotool mouseup 1
  sleep 0.3
  shoot
  convert "$work/shot.png" -crop "$(px 300)x$(px 40)+$list_x+$list_y" +repage "$work/rows-after.png"
  local moved
  moved=$(compare -metric AE "$work/rows-before.png" "$work/rows-after.png" null: 2>&1 || true)
  [ "${moved%% *}" -gt 100 ] || fail "at $scale% dragging the thumb at $bar_x,$thumb_y did not scroll the list"
  # A click on the first row shows its codes.
  local label_x=$((client_x + $(px 16))) label_y=$((client_y + $(px 312)))
  xdotool mousemove $((list_x + $(px 60))) $((list_y + $(px 8))) click 1
  sleep 0.5
  shoot
  local text
  text=$(count_text "$label_x" "$label_y" "$(px 545)" "$(px 105)")
  [ "$text" -gt 200 ] || fail "at $scale% a click on the first row left the code display empty ($text)"
  # The caption's close button ends the program.
  xdotool mousemove $((X + WIDTH - $(px 12))) $((Y + $(px 12))) click 1
  for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$app" 2>/dev/null && fail "at $scale% the close button did not end the program"
  wait "$app" || fail "vorlin ended with an error: $(cat "$work/app.log")"
  echo "scale: at $scale% the window is ${WIDTH}x$HEIGHT (${width1}x$height1 at 100%)"
}

VORLIN_SCALE=2 run_window
check_at 200

# The desktop's own setting, as xrdb leaves it on the root window.
xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:	144"
run_window
check_at 150
