#!/usr/bin/env bash
# "vorlinctl search Ga" as a whole process on a base of 100,000 receivers
# made by plain SQL (three columns, no Vorlin parts), against the stock
# sqlite3 shell answering the same prefix through a NOCASE index on a copy
# of the same rows. The first vorlinctl run adds the search parts (timed
# once); then both are timed over N runs each. Usage: search_process.sh APP-DIR [N]
set -euo pipefail
app=$1
runs=${2:-30}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bash "$(dirname "$0")/make_base.sh" "$work/vorlin.mdb" "$work/shell.db"
shell_query="SELECT reciever_id, reciever_name FROM vorlins WHERE reciever_name LIKE 'Ga%' ORDER BY reciever_name COLLATE NOCASE;"

now() { date +%s%N; }
start=$(now)
"$app/vorlinctl" --db "$work/vorlin.mdb" search Ga >"$work/first.txt"
first=$(( ($(now) - start) / 1000 ))

# Interleaved, so that both see the same machine.
vorlin_total=0 shell_total=0
for _ in $(seq "$runs"); do
  start=$(now)
  "$app/vorlinctl" --db "$work/vorlin.mdb" search Ga >"$work/vorlin.txt"
  vorlin_total=$(( vorlin_total + ($(now) - start) / 1000 ))
  start=$(now)
  sqlite3 "$work/shell.db" "$shell_query" >"$work/shell.txt"
  shell_total=$(( shell_total + ($(now) - start) / 1000 ))
done
rows=$(wc -l <"$work/vorlin.txt")
[ "$rows" = "$(wc -l <"$work/shell.txt")" ] || { echo "the two answers differ in length" >&2; exit 1; }
vorlin=$(( vorlin_total / runs )) shell=$(( shell_total / runs ))
echo "vorlinctl search Ga, 100,000 receivers ($rows listed): first run (adds the search parts) ${first} µs;" \
     "then mean of $runs ${vorlin} µs; sqlite3 shell with a NOCASE index ${shell} µs;" \
     "ratio $(awk -v a="$vorlin" -v b="$shell" 'BEGIN { printf "%.2f", a / b }')"
