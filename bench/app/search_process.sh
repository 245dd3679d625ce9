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
awk 'BEGIN {
  srand(7)
  split("Galaxy Gamma Garant Orbitex Telvion Stratovia uniBox Vortex Skyway Nordsat Галактика Орбита Зенит", maker, " ")
  split("HD S X Mini Pro Combo CI T2 Twin Ultra", series, " ")
  print "CREATE TABLE vorlins (reciever_id INTEGER PRIMARY KEY, reciever_name TEXT, reciever_codes TEXT);"
  print "BEGIN;"
  for (i = 1; i <= 100000; i++)
    printf "INSERT INTO vorlins VALUES (%d, \x27%s %s-%d\x27, \x27Installation menu: %04d\x27);\n", i,
      maker[int(rand() * 13) + 1], series[int(rand() * 10) + 1], int(rand() * 10000), int(rand() * 10000)
  print "COMMIT;" }' >"$work/rows.sql"
sqlite3 "$work/vorlin.mdb" <"$work/rows.sql"
sqlite3 "$work/shell.db" <"$work/rows.sql"
sqlite3 "$work/shell.db" "CREATE INDEX by_name ON vorlins (reciever_name COLLATE NOCASE);"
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
