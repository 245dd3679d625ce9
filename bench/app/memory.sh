#!/usr/bin/env bash
# The program's memory once its main window is up on a base of 100,000
# receivers (every one listed): peak (VmHWM) and resident (VmRSS) sizes,
# read from /proc a second after the window appeared on an Xvfb display,
# then the resident kilobytes by where they live (from /proc/PID/smaps).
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
# The pixel caches are the one anonymous region of 16 MB (platform/gfx/PixelMemory).
awk '
  /^[0-9a-f]+-[0-9a-f]+ / { name = $6; next }
  /^Size:/ {
    if (name == "[heap]") kind = "heap (the ordinary allocator, SQLite'"'"'s page cache among it)"
    else if (name == "" && $2 == 16384) kind = "pixel caches (a reserved region on large pages)"
    else if (name == "") kind = "other anonymous memory (stacks, small maps)"
    else if (name ~ /SYSV/) kind = "the window surface (X shared memory)"
    else if (name ~ /\/vorlin$/) kind = "the program (code, embedded definitions and stored skin)"
    else if (name ~ /\.so/) kind = "libraries"
    else if (name ~ /\/fonts\//) kind = "font files"
    else kind = "other files (locale, catalogues, caches)"
    next
  }
  /^Rss:/ { kb[kind] += $2 }
  END { for (k in kb) printf "%7d kB  %s\n", kb[k], k }' "/proc/$pid/smaps" | sort -rn
