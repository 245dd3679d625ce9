#!/usr/bin/env bash
# Applying an update document of 10,000 records (8,000 add, 1,000 upd, 1,000
# del) with vorlinctl to a copy of the sample base, output to /dev/null;
# each of N runs on a fresh copy. Usage: apply.sh APP-DIR [N]
set -euo pipefail
app=$1
runs=${2:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
awk 'BEGIN {
  srand(1); printf "<update_list>\r\n"
  for (i = 0; i < 10000; i++) {
    k = i % 10; op = k < 8 ? "add" : (k == 8 ? "upd" : "del"); id = op == "add" ? 0 : int(rand() * 320) + 1
    printf "<rec id=\x27%d\x27 op=\x27%s\x27>\r\n<reciever>Generated %d HD-%d</reciever>\r\n", id, op, i, int(rand() * 9900) + 100
    printf "<code>Installation menu: %04d\r\nFactory reset: 9999</code>\r\n</rec>\r\n", int(rand() * 10000)
  }
  printf "</update_list>\r\n" }' >"$work/update.dbu"
best=""
for _ in $(seq "$runs"); do
  cp "$app/db.mdb" "$work/db.mdb"
  start=$(date +%s%N)
  "$app/vorlinctl" --db "$work/db.mdb" apply "$work/update.dbu" >/dev/null
  end=$(date +%s%N)
  ms=$(( (end - start) / 1000000 ))
  if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
  rm -f "$work"/db.mdb*
done
echo "apply 10,000 records with vorlinctl: best of $runs ${best} ms, $(( 10000 * 1000 / best )) records per second"
