#!/usr/bin/env bash
# The real vorlin on an Xvfb display with a window manager (openbox): a
# Cyrillic prefix typed into the search box filters the list and a click on
# a receiver fills the code display; each shipped skin is chosen from the
# system menu and the whole window follows (the caption band takes each
# skin's colour, and the stored skin's again at the end); the minimise
# button hides the window and activating it brings it back as it was; the
# caption's close button ends the program. Every screenshot is kept in the
# artefacts folder, so that a failure can be looked at.
# Usage: skins_e2e.sh PROGRAM ARTEFACTS-FOLDER
set -euo pipefail
source "$(dirname "$0")/../xvfb_session.sh"
source "$(dirname "$0")/vorlin_helpers.sh"
artefacts=$2
rm -rf "$artefacts"
mkdir -p "$artefacts"
cp -r "$(dirname "$1")/skins" "$work/app/"

command -v openbox >/dev/null || fail "openbox is missing (scripts/setup installs it)"
openbox --sm-disable >"$work/openbox.log" 2>&1 &
track $!
sleep 1

# A Russian layout beside the US one, as a Russian user has it: xdotool
# then types Cyrillic with the layout's own keys. Without it, it lends a
# spare key to each letter for a moment, and a program slow to read the
# new keyboard map (a loaded machine) saw the key after it was given back
# and lost the letter.
setxkbmap -layout us,ru || fail "setxkbmap could not set the layouts"

n=0
keep() { # name: the screen into the artefacts folder and $work/shot.png
  shoot
  cp "$work/shot.png" "$artefacts/$((n += 1))-$1.png"
}
region_differs() { # a b x y w h -> pixels that differ there between two kept shots
  convert "$artefacts/$1" -crop "$5x$6+$3+$4" +repage "$work/a.png"
  convert "$artefacts/$2" -crop "$5x$6+$3+$4" +repage "$work/b.png"
  local d
  d=$(compare -metric AE "$work/a.png" "$work/b.png" null: 2>&1 || true)
  echo "${d%%.*}"
}

run_window
xdotool windowactivate --sync "$window" 2>/dev/null || true
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$window")"
keep start
find_client "$X" "$Y" || fail "no client area found"

# A Cyrillic prefix; the list changes, and a receiver's codes can be read.
xdotool mousemove $((client_x + 100)) $((client_y + 35)) click 1
sleep 0.2
xdotool type --delay 60 "Гал"
sleep 0.8
keep cyrillic-search
changed=$(region_differs 1-start.png 2-cyrillic-search.png $((client_x + 12)) $((client_y + 100)) 500 150)
[ "$changed" -gt 500 ] || fail "typing a Cyrillic prefix did not change the list ($changed pixels)"
xdotool mousemove $((client_x + 60)) $((client_y + 104)) click 1
sleep 0.6
keep cyrillic-pick
text=$(count_text $((client_x + 16)) $((client_y + 312)) 545 105)
[ "$text" -gt 200 ] || fail "the picked receiver's codes are not shown ($text light pixels)"

# Each shipped skin from the system menu.
band() { colour_at $((X + WIDTH / 2 + 120)) $((Y + 4)); }
stored=$(band)
choose_skin() { # row name
  open_skin_menu
  choose_skin_row "$1"
  keep "skin-$2"
}
previous=$stored
row=0
for skin in Contrast Daylight; do
  choose_skin $row "$skin"
  now=$(band)
  [ "$now" != "$previous" ] || fail "choosing $skin left the caption band $now"
  previous=$now
  row=$((row + 1))
done
choose_skin 2 umbra
[ "$(band)" = "$stored" ] || fail "the stored skin did not come back ($(band), not $stored)"

# Minimise and restore.
kill -0 "$app" || fail "vorlin ended while switching skins: $(cat "$work/app.log")"
before=$(ls "$artefacts" | tail -n1)
xdotool mousemove $((X + WIDTH - 43 - 14)) $((Y + 10)) click 1
hidden=no
for _ in $(seq 50); do
  xwininfo -id "$window" | grep -q "IsViewable" || { hidden=yes; break; }
  sleep 0.1
done
[ "$hidden" = yes ] || fail "the minimise button did not hide the window"
keep minimised
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowmap "$window"
sleep 1
xwininfo -id "$window" | grep -q "IsViewable" || fail "the window did not come back"
keep restored
d=$(region_differs "$before" "$(ls "$artefacts" | tail -n1)" "$X" "$Y" "$WIDTH" "$HEIGHT")
[ "$d" -lt $((WIDTH * HEIGHT / 50)) ] || fail "the restored window differs from before in $d pixels"

# The caption's close button ends the program.
close_window
echo "skins e2e: passed"
