#!/usr/bin/env bash
# Runs a program of the window system on a real X display (Xvfb started
# here), clicks, types, drags and closes it with xdotool, and checks the
# screen. Usage: smoke_test.sh PROGRAM
set -euo pipefail
program=$1
source "$(dirname "$0")/../../../xvfb_session.sh"

"$program" >"$work/app.log" 2>&1 &
app=$!
track $app
window=$(wait_for_window '^Smoke$') || { cat "$work/app.log" >&2; fail "the window did not appear"; }
sleep 0.5

geometry() { xdotool getwindowgeometry --shell "$window"; }
eval "$(geometry)"
x0=$X; y0=$Y

pixel() { # prints the colour at screen point $1,$2 as RRGGBB
  import -window root -crop "1x1+$1+$2" -depth 8 txt:- | tail -n1 | grep -o '#[0-9A-Fa-f]\{6\}' | head -n1 | tr -d '#'
}
expect_colour() { # x y colour what
  local got=""
  for _ in $(seq 100); do
    got=$(pixel "$1" "$2")
    [ "$got" = "$3" ] && return 0
    sleep 0.1
  done
  fail "$4: expected $3 at $1,$2, found $got"
}

# The client area starts white, turns green on a click and blue on "b".
expect_colour $((x0 + 200)) $((y0 + 200)) FFFFFF "before any input"
xdotool mousemove $((x0 + 150)) $((y0 + 150)) click 1
expect_colour $((x0 + 200)) $((y0 + 200)) 00C800 "after a click"
xdotool type --delay 50 "ab"
expect_colour $((x0 + 200)) $((y0 + 200)) 0000C8 "after typing"

# Dragging the caption moves the window; each step waits for the window.
expect_position() { # x y what
  for _ in $(seq 150); do
    eval "$(geometry)"
    [ "$X" -eq "$1" ] && [ "$Y" -eq "$2" ] && return 0
    sleep 0.1
  done
  fail "$3: the window is at $X,$Y, expected $1,$2"
}
xdotool mousemove $((x0 + 150)) $((y0 + 10)) mousedown 1
sleep 0.3
xdotool mousemove $((x0 + 170)) $((y0 + 30))
expect_position $((x0 + 20)) $((y0 + 20)) "first drag step"
xdotool mousemove $((x0 + 190)) $((y0 + 50))
expect_position $((x0 + 40)) $((y0 + 40)) "second drag step"
xdotool mouseup 1
sleep 0.3
expect_position $((x0 + 40)) $((y0 + 40)) "after the release"
expect_colour $((X + 200)) $((Y + 200)) 0000C8 "after moving"

# The close button ends the program.
xdotool mousemove $((X + WIDTH - 4 - 2 - 8)) $((Y + 4 + 9)) click 1
for _ in $(seq 200); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$app" 2>/dev/null; then fail "the close button did not end the program"; fi
wait "$app" || fail "the program ended with an error: $(cat "$work/app.log")"
echo "smoke: passed"
