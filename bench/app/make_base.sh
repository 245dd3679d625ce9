#!/usr/bin/env bash
# A base of 100,000 receivers made by plain SQL (three columns, no Vorlin
# parts; the program adds its search parts on first use), Latin and
# Cyrillic makers. Usage: make_base.sh FILE [COPY-WITH-A-NOCASE-INDEX]
set -euo pipefail
rows=$(mktemp)
trap 'rm -f "$rows"' EXIT
awk 'BEGIN {
  srand(7)
  split("Galaxy Gamma Garant Orbitex Telvion Stratovia uniBox Vortex Skyway Nordsat Галактика Орбита Зенит", maker, " ")
  split("HD S X Mini Pro Combo CI T2 Twin Ultra", series, " ")
  print "CREATE TABLE vorlins (reciever_id INTEGER PRIMARY KEY, reciever_name TEXT, reciever_codes TEXT);"
  print "BEGIN;"
  for (i = 1; i <= 100000; i++)
    printf "INSERT INTO vorlins VALUES (%d, \x27%s %s-%d\x27, \x27Installation menu: %04d\x27);\n", i,
      maker[int(rand() * 13) + 1], series[int(rand() * 10) + 1], int(rand() * 10000), int(rand() * 10000)
  print "COMMIT;" }' >"$rows"
sqlite3 "$1" <"$rows"
if [ -n "${2:-}" ]; then
  sqlite3 "$2" <"$rows"
  sqlite3 "$2" "CREATE INDEX by_name ON vorlins (reciever_name COLLATE NOCASE);"
fi
