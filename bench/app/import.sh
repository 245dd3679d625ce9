#!/usr/bin/env bash
# vorlinctl import of the Jet test file's table against mdb-export of the
# same table to /dev/null, both as whole processes, N runs each in turn;
# the import should stay within 1.5x the export. Usage: import.sh APP-DIR [N]
set -euo pipefail
app=$1
runs=${2:-50}
jet=$(cd "$(dirname "$0")/../../tests/fixtures/jet" && pwd)/DateTestDatabase.mdb
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
import_ns=0
export_ns=0
for _ in $(seq "$runs"); do
  start=$(date +%s%N)
  "$app/vorlinctl" --db "$work/db.mdb" import "$jet" --table DateTest --id IDCol --name ShortTextCol \
    --codes LongTextCol >/dev/null
  middle=$(date +%s%N)
  mdb-export "$jet" DateTest >/dev/null
  end=$(date +%s%N)
  import_ns=$(( import_ns + middle - start ))
  export_ns=$(( export_ns + end - middle ))
  rm -f "$work"/db.mdb*
done
awk -v i="$import_ns" -v e="$export_ns" -v n="$runs" 'BEGIN {
  printf "import of the 6-row Jet test table, mean of %d: vorlinctl import %.1f ms, mdb-export %.1f ms (%.2fx)\n",
         n, i / n / 1e6, e / n / 1e6, i / e }'
