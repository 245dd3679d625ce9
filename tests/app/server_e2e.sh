#!/usr/bin/env bash
# Two real vorlin windows on one receiver base on a PostgreSQL server the
# test starts: an update applied in the first window (Manual Update) shows
# in the second's list within a second or so, without a key pressed there;
# one applied by another desk (vorlinctl apply) shows in both.
# Usage: server_e2e.sh VORLIN VORLINCTL
set -euo pipefail
export VORLIN_XVFB_SCREEN=1600x900x24
source "$(dirname "$0")/../xvfb_session.sh"
source "$(dirname "$0")/vorlin_helpers.sh"
ctl=$2

# The server: a cluster of the test's own, a Unix socket in its folder, no
# TCP port; under root it runs as the unprivileged user postgres.
bin=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n1)
pg=$(mktemp -d /tmp/vorlin-pg-e2e-XXXXXX)
as=()
if [ "$(id -u)" = 0 ]; then chown postgres "$pg"; as=(runuser -u postgres --); fi
stop_server() {
  "${as[@]}" "$bin/pg_ctl" -D "$pg/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$pg"
}
trap 'stop_server; cleanup' EXIT
"${as[@]}" "$bin/initdb" -D "$pg/data" -U postgres -A trust -E UTF8 --locale=C.UTF-8 --no-sync >"$work/initdb.log" 2>&1 ||
  fail "initdb failed: $(cat "$work/initdb.log")"
"${as[@]}" "$bin/pg_ctl" -D "$pg/data" -l "$pg/server.log" -w -o "-k $pg -c listen_addresses=''" start >/dev/null ||
  fail "the server did not start: $(cat "$pg/server.log")"
psql -X -q -h "$pg" -U postgres -d postgres -c "CREATE DATABASE team" >/dev/null
export VORLIN_DB="host=$pg dbname=team user=postgres"
cat >"$work/rows.sql" <<'SQL'
INSERT INTO vorlins (reciever_name, reciever_codes) VALUES
  ('Orbita One', 'Code: 1'), ('Orbita Two', 'Code: 2'), ('Zenith', 'Code: 3');
SQL
ASAN_OPTIONS=detect_leaks=0 "$ctl" init "$work/rows.sql" || fail "vorlinctl init on the server failed"

# Two desks: the second window moved to the screen's left edge, beside the first.
run_window
first=$window first_app=$app
"$program" >"$work/app2.log" 2>&1 &
second_app=$!
track $second_app
second=$(wait_for_window '^VESK Vorlin$' "$first") || fail "the second window did not appear"
xdotool windowmove "$second" 0 "$Y"
sleep 0.5
list_of() { # window -> its list's top rows, cropped from a screenshot
  local WX WY
  eval "$(xdotool getwindowgeometry --shell "$1" | sed -n 's/^\([XY]\)=/W\1=/p')"
  convert "$work/shot.png" -crop "300x60+$((WX + 19))+$((WY + 118))" +repage "$work/$2.png"
}
shoot
list_of "$first" first-before
list_of "$second" second-before

changed() { # name -> true when the list no longer looks as before
  local diff
  diff=$(compare -metric AE "$work/$1-before.png" "$work/$1-now.png" null: 2>&1 || true)
  [ "${diff%% *}" -gt 200 ]
}
follows() { # names... -> waits until each list changed, or fails naming the first that did not
  local name all
  for _ in $(seq 30); do
    sleep 0.2
    shoot
    list_of "$first" first-now
    list_of "$second" second-now
    all=1
    for name in "$@"; do changed "$name" || all=0; done
    [ "$all" = 1 ] && return 0
  done
  for name in "$@"; do changed "$name" || fail "the $name window did not follow the update"; done
}

# The first desk applies an update file with Manual Update: a receiver that sorts first.
printf '%s' "<update_list><rec id='0' op='add'><reciever>Aardvark Box</reciever><code>new</code></rec></update_list>" \
  >"$work/update.dbu"
find_client "$X" "$Y" || fail "no client area found in the first window"
xdotool mousemove $((client_x + 368 + 48)) $((client_y + 560 + 12)) click 1
wait_for_window '^Open$' >/dev/null || fail "Manual Update did not open the open dialog"
sleep 0.3
xdotool type --delay 10 "$work/update.dbu"
xdotool key Return
# Its two boxes: the statement, the summary.
answer_boxes 2 "$second"
follows second

# A third desk applies one too: both windows follow it.
cp "$work/first-now.png" "$work/first-before.png"
cp "$work/second-now.png" "$work/second-before.png"
printf '%s' "<update_list><rec id='0' op='add'><reciever>Aaa Second</reciever><code>x</code></rec></update_list>" \
  >"$work/update.xml"
ASAN_OPTIONS=detect_leaks=0 "$ctl" apply "$work/update.xml" >/dev/null || fail "vorlinctl apply failed"
follows first second
kill "$second_app" "$first_app" 2>/dev/null || true
echo "server_e2e: both windows followed both updates"
