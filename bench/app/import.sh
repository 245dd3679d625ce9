#!/usr/bin/env bash
# vorlinctl import of the ACE test file's table (65 rows) against mdb-export
# of the same table to /dev/null, both as whole processes, N runs each in
# turn; the import should stay within 1.5x the export. Usage: import.sh APP-DIR [N]
set -euo pipefail
app=$1
runs=${2:-50}
jet=$(cd "$(dirname "$0")/../../tests/fixtures/jet" && pwd)/ASampleDatabase.accdb
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Microseconds from bash itself, without a command substitution: a date
# process (or a subshell) in every interval would add about a millisecond to
# each side of a ratio of a few milliseconds.
import_ns=0
export_ns=0
for _ in $(seq "$runs"); do
  start=${EPOCHREALTIME/[.,]/}
  "$app/vorlinctl" --db "$work/db.mdb" import "$jet" --table "Asset Items" --id "Asset No" --name Description \
    --codes Comments >/dev/null
  middle=${EPOCHREALTIME/[.,]/}
  mdb-export "$jet" "Asset Items" >/dev/null
  end=${EPOCHREALTIME/[.,]/}
  import_ns=$(( import_ns + (10#$middle - 10#$start) * 1000 ))
  export_ns=$(( export_ns + (10#$end - 10#$middle) * 1000 ))
  rm -f "$work"/db.mdb*
done
awk -v i="$import_ns" -v e="$export_ns" -v n="$runs" 'BEGIN {
  printf "import of the 65-row ACE test table, mean of %d: vorlinctl import %.2f ms, mdb-export %.2f ms (%.2fx)\n",
         n, i / n / 1e6, e / n / 1e6, i / e }'
