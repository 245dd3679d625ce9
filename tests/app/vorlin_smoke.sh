#!/usr/bin/env bash
# The real vorlin on an Xvfb display over a copy of the sample base: a typed
# prefix and a click on a receiver fill the code display; Manual Update
# applies a file picked in the open dialog and Automatic Update a document
# from a loopback nginx; with /admin the client area is 853 pixels wide and
# a drag moves the window; the caption's close button ends it.
# Usage: vorlin_smoke.sh PROGRAM VORLINCTL
set -euo pipefail
source "$(dirname "$0")/../xvfb_session.sh"
source "$(dirname "$0")/vorlin_helpers.sh"
ctl=$2

# nginx on a loopback port answers the update endpoint with www/update.xml.
mkdir -p "$work/nginx/www" "$work/nginx/temp"
printf "<update_list>\r\n<rec id='0' op='add'>\r\n<reciever>Fetched Smoke 1</reciever>\r\n<code>From nginx</code>\r\n</rec>\r\n</update_list>\r\n" \
  >"$work/nginx/www/update.xml"
nginx=$(command -v nginx || echo /usr/sbin/nginx)
listening() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
port=""
for _ in $(seq 10); do
  candidate=$((20000 + RANDOM % 40000))
  listening "$candidate" && continue
  cat >"$work/nginx/nginx.conf" <<CONF
daemon off; master_process off; worker_processes 1; pid $work/nginx/nginx.pid; error_log $work/nginx/error.log;
events { worker_connections 16; }
http { access_log off; client_body_temp_path $work/nginx/temp/b; proxy_temp_path $work/nginx/temp/p;
  fastcgi_temp_path $work/nginx/temp/f; uwsgi_temp_path $work/nginx/temp/u; scgi_temp_path $work/nginx/temp/s;
  server { listen 127.0.0.1:$candidate; root $work/nginx/www;
    location = /future/vl_update/update.php { default_type text/xml; try_files /update.xml =404; } } }
CONF
  "$nginx" -p "$work/nginx" -c "$work/nginx/nginx.conf" -e "$work/nginx/error.log" &
  server=$!
  for _ in $(seq 50); do
    listening "$candidate" && break
    kill -0 "$server" 2>/dev/null || break
    sleep 0.1
  done
  if listening "$candidate"; then
    track "$server"
    port=$candidate
    break
  fi
  kill "$server" 2>/dev/null || true
done
[ -n "$port" ] || fail "nginx did not start: $(cat "$work/nginx/error.log")"
export VORLIN_UPDATE_HOST=http://127.0.0.1:$port

# Normal width: search, pick, read the codes.
run_window
[ "$X" -eq $(((1024 - WIDTH) / 2)) ] && [ "$Y" -eq $(((768 - HEIGHT) / 2)) ] ||
  fail "the window is at $X,$Y, not centred"
shoot
band=$(colour_at $((X + 100)) $((Y + 8)))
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

# Manual Update: the open dialog (the skinned one) takes a typed file name;
# a statement box and the summary follow.
printf "<update_list>\r\n<rec id='0' op='add'>\r\n<reciever>Manual Smoke 1</reciever>\r\n<code>From a file</code>\r\n</rec>\r\n</update_list>\r\n" \
  >"$work/manual.dbu"
xdotool mousemove $((client_x + 368 + 48)) $((client_y + 560 + 12)) click 1
dialog=$(wait_for_window '^Open$') || fail "Manual Update did not open the open dialog"
sleep 0.3
dialog_in_skin "$dialog" "$band"
# Centred on the screen, as its definition asks (within the two pixels its
# skinned frame adds once shown); it came up at the screen's corner once.
eval "$(xdotool getwindowgeometry --shell "$dialog" | sed -n 's/^\(X\|Y\|WIDTH\|HEIGHT\)=/D&/p')"
screen_w=$(xdpyinfo | sed -n 's/ *dimensions: *\([0-9]*\)x\([0-9]*\).*/\1/p')
screen_h=$(xdpyinfo | sed -n 's/ *dimensions: *\([0-9]*\)x\([0-9]*\).*/\2/p')
off_x=$((DX - (screen_w - DWIDTH) / 2)) off_y=$((DY - (screen_h - DHEIGHT) / 2))
[ "${off_x#-}" -le 2 ] && [ "${off_y#-}" -le 2 ] ||
  fail "the open dialog is at $DX,$DY (${DWIDTH}x$DHEIGHT), not centred on the ${screen_w}x$screen_h screen"
xdotool type --delay 10 "$work/manual.dbu"
xdotool key Return
answer_boxes 2
[ "$("$ctl" --db "$work/app/db.mdb" search "manual smoke" | cut -f2)" = "Manual Smoke 1" ] ||
  fail "Manual Update did not add the receiver"

# Automatic Update from the loopback nginx.
xdotool mousemove $((client_x + 472 + 48)) $((client_y + 560 + 12)) click 1
answer_boxes 2
[ "$("$ctl" --db "$work/app/db.mdb" search "fetched smoke" | cut -f2)" = "Fetched Smoke 1" ] ||
  fail "Automatic Update did not add the receiver"
close_window

# Administration width.
run_window /admin
shoot
find_client "$X" "$Y" || fail "no client area found"
# The frame is as wide on the right as on the left of the client area.
width=$((WIDTH - 2 * (client_x - X)))
[ "$width" -eq 853 ] || fail "the /admin client area is $width pixels wide, not 853"
# ... and the client's surface runs that far.
run=$(count_colour "$client_x" $((client_y + 3)) "$width" 1 "$client_colour")
[ "$run" -eq 853 ] || fail "the /admin client area shows $run surface pixels in a row, not 853"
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
