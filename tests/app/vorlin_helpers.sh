# Shared by the tests that drive the real vorlin under Xvfb. Source it after
# tests/xvfb_session.sh with PROGRAM in $1: it copies the program and the
# base beside it into $work/app (the build's base stays as it is) and
# defines helpers for screenshots, the window and its message boxes.
[ -f "$(dirname "$1")/db.mdb" ] || fail "no sample base beside $1"
mkdir -p "$work/app"
cp "$1" "$(dirname "$1")/db.mdb" "$work/app/"
# Its message catalogues and accessibility module go with it, as an
# installed program finds its own.
cp -r "$(dirname "$1")/locale" "$work/app/"
[ ! -f "$(dirname "$1")/vorlin-atspi.so" ] || cp "$(dirname "$1")/vorlin-atspi.so" "$work/app/"
program=$work/app/$(basename "$1")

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
colour_at() { # x y -> the last screenshot's colour there, as hex
  convert "$work/shot.png" -crop "1x1+$1+$2" +repage -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' | head -n1
}
# Two colours within 8 levels in each channel (a band drawn alike).
alike() {
  local i d
  for i in 1 3 5; do
    d=$((16#${1:$i:2} - 16#${2:$i:2}))
    [ "${d#-}" -le 8 ] || return 1
  done
}
# A dialog window (its id) wears the skin when its caption band has the
# colour of the main window's band (taken from an earlier screenshot, at
# the same distance from the left) rather than a plain caption's.
dialog_in_skin() { # dialog-id main-band-colour
  local DX DY
  eval "$(xdotool getwindowgeometry --shell "$1" | sed -n 's/^\([XY]\)=/D\1=/p')"
  shoot
  local got
  got=$(colour_at $((DX + 100)) $((DY + 8)))
  alike "$got" "$2" || fail "the dialog's caption band is $got, not the skin's $2 of the main window"
}
# The client area's top left on screen, from the frame's measures (a fixed
# dialog frame of 3 pixels, a caption of 19), checked against the picture:
# the caption band ends on the row above and the client's surface colour
# (taken a little inside, above the first control) starts on that row.
# A length of the window's definition at the scale the program runs at
# (scale_pct, 100 unless a test sets it with VORLIN_SCALE).
px() { echo $((($1 * ${scale_pct:-100} + 50) / 100)); }
find_client() {
  client_x=$(($1 + $(px 3))) client_y=$(($2 + $(px 22)))
  client_colour=$(convert "$work/shot.png" -crop "1x1+$((client_x + 7))+$((client_y + 3))" +repage -depth 8 txt:- |
    grep -o '#[0-9A-F]\{6\}' | head -n1 | tr -d '#')
  [ "$(count_colour $((client_x + 7)) "$client_y" 1 1 "$client_colour")" = 1 ] &&
    [ "$(count_colour $((client_x + 7)) $((client_y - 1)) 1 1 "$client_colour")" = 0 ]
}

run_window() { # arguments... -> sets app, window, X, Y, WIDTH, HEIGHT
  "$program" "$@" >"$work/app.log" 2>&1 &
  app=$!
  track $app
  window=$(wait_for_window '^VESK Vorlin$') || { cat "$work/app.log" >&2; fail "the main window did not appear"; }
  sleep 0.5
  eval "$(xdotool getwindowgeometry --shell "$window")"
}

close_window() {
  xdotool mousemove $((X + WIDTH - $(px 12))) $((Y + $(px 12))) click 1
  for _ in $(seq 200); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$app" 2>/dev/null; then fail "the close button did not end the program"; fi
  wait "$app" || fail "vorlin ended with an error: $(cat "$work/app.log")"
}

# Presses Enter on each of N message boxes of the program, in turn; other
# main windows of the program than $window are named after N.
answer_boxes() {
  local i count=$1
  shift
  for i in $(seq "$count"); do
    local box
    box=$(wait_for_window '^VESK Vorlin$' "$window" "$@") || fail "message box $i of $count did not appear"
    xdotool windowactivate --sync "$box" 2>/dev/null || true
    xdotool key Return
    for _ in $(seq 100); do
      xdotool search --onlyvisible --name '^VESK Vorlin$' 2>/dev/null | grep -qx "$box" || break
      sleep 0.1
    done
  done
}


# Like wait_for_window, for a title compared as a plain string (xdotool's
# patterns do not match Cyrillic in every locale).
wait_for_title() {
  local id
  for _ in $(seq 300); do
    for id in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
      [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$1" ] && { echo "$id"; return 0; }
    done
    sleep 0.1
  done
  return 1
}

# The system menu by a right click on the caption, its "Available skins"
# item opened; the skins follow in its sub-menu, 22 pixels a row.
open_skin_menu() {
  xdotool mousemove $((X + $(px 200))) $((Y + $(px 10))) click 3
  sleep 0.5
  xdotool mousemove $((X + $(px 240))) $((Y + $(px 24)))
  sleep 0.2
  xdotool mousemove $((X + $(px 400))) $((Y + $(px 24)))
  sleep 0.4
}
choose_skin_row() { # row of the open sub-menu
  xdotool mousemove $((X + $(px 400))) $((Y + $(px 25) + $(px 22) * $1))
  sleep 0.2
  xdotool click 1
  sleep 2 # the old look fades into the new one
}
