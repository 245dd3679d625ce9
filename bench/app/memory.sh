#!/usr/bin/env bash
# The program's memory once its main window is up on a base of 100,000
# receivers (every one listed): peak (VmHWM) and resident (VmRSS) sizes,
# read from /proc a second after the window appeared on an Xvfb display.
# Usage: memory.sh APP-DIR
set -euo pipefail
app=$1
source "$(dirname "$0")/../../tests/xvfb_session.sh"
bash "$(dirname "$0")/make_base.sh" "$work/db.mdb"
VORLIN_DB=$work/db.mdb "$app/vorlin" >"$work/app.log" 2>&1 &
pid=$!
track $pid
wait_for_window '^VESK Vorlin$' >/dev/null || fail "the main window did not appear: $(cat "$work/app.log")"
sleep 1
grep -E '^Vm(HWM|RSS)' "/proc/$pid/status" | tr -s ' ' | tr '\n' ' '
echo
