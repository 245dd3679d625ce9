#!/usr/bin/env bash
# vorlinctl against bases it makes: search and show print what the window
# shows, errors go to standard error with a non-zero status.
# Usage: vorlinctl_test.sh VORLINCTL SCHEMA.sql
set -euo pipefail
ctl=$1
schema=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "vorlinctl_test: $*" >&2; exit 1; }

cat >"$work/rows.sql" <<'SQL'
INSERT INTO vorlins (reciever_name, reciever_codes) VALUES
  ('Zebra 1', 'Menu: 0000'),
  ('apple 2', 'Reset: 9999' || char(10) || 'Lock: 1234'),
  ('Apple 1', 'Menu: 1111'),
  ('Галактика', 'Пароль: 0000');
SQL
base="$work/db.mdb"
"$ctl" --db "$base" init "$schema" "$work/rows.sql" || fail "init failed"
"$ctl" --db "$base" init "$schema" 2>/dev/null && fail "init overwrote an existing base"

[ "$("$ctl" --db "$base" search)" = $'3\tApple 1\n2\tapple 2\n1\tZebra 1\n4\tГалактика' ] || fail "search without prefix"
[ "$("$ctl" --db "$base" search APP)" = $'3\tApple 1\n2\tapple 2' ] || fail "search APP"
[ "$("$ctl" --db "$base" search гал)" = $'4\tГалактика' ] || fail "search гал"
[ -z "$("$ctl" --db "$base" search "'")" ] || fail "search with a quote"
[ "$("$ctl" --db "$base" show 2)" = $'Reset: 9999\nLock: 1234' ] || fail "show 2"

expect_error() { # status message-part command...
  local status=$1 part=$2; shift 2
  local rc=0
  "$@" >"$work/out" 2>"$work/err" || rc=$?
  [ "$rc" -eq "$status" ] || fail "$* ended with $rc, not $status"
  [ ! -s "$work/out" ] || fail "$* printed to standard output"
  grep -q -- "$part" "$work/err" || fail "$* said: $(cat "$work/err")"
}
expect_error 1 "No receiver has the id 99" "$ctl" --db "$base" show 99
expect_error 2 "a receiver id is a number" "$ctl" --db "$base" show 1x
expect_error 2 "show takes one receiver id" "$ctl" --db "$base" show
expect_error 2 "unknown command" "$ctl" --db "$base" list
expect_error 2 "no command given" "$ctl" --db "$base"
expect_error 1 "Could not find file '$work/none.mdb'" "$ctl" --db "$work/none.mdb" search
echo "just text" >"$work/text.mdb"
expect_error 1 "is not an SQLite database" "$ctl" --db "$work/text.mdb" search
[ ! -e "$work/none.mdb" ] || fail "searching created a base"

# apply: every message-box text as a line; from a file or standard input.
cat >"$work/u.dbu" <<'XML'
<update_list>
<rec id='0' op='add'>
<reciever>Орбита &amp; Co</reciever>
<code>Menu: 1
Reset: 2</code>
</rec>
<rec id='1' op='del'><reciever/><code/></rec>
</update_list>
XML
expected=$'INSERT INTO vorlins (reciever_name,reciever_codes) VALUES (:rec_name,:rec_code)\n1\nDELETE FROM vorlins WHERE reciever_id=:rec_id\nUpdate complete! 1 added, 1 deleted'
[ "$("$ctl" --db "$base" apply "$work/u.dbu")" = "$expected" ] || fail "apply FILE"
[ "$("$ctl" --db "$base" show 5)" = $'Menu: 1\nReset: 2' ] || fail "the added receiver"
printf "<u><rec op='upd' id='5'><reciever>Renamed</reciever></rec></u>" | "$ctl" --db "$base" apply - >/dev/null ||
  fail "apply -"
[ "$("$ctl" --db "$base" search ren)" = $'5\tRenamed' ] || fail "apply from standard input"
# An error ends the run: earlier records stay, the status is 1.
printf "<u><rec op='add'><reciever>Kept</reciever></rec><rec id='3'/></u>" >"$work/bad.dbu"
rc=0
"$ctl" --db "$base" apply "$work/bad.dbu" >"$work/out" 2>"$work/err" || rc=$?
[ "$rc" -eq 1 ] || fail "a failed run ended with $rc"
grep -q "op attribute of record 2" "$work/err" || fail "the run's error: $(cat "$work/err")"
[ "$("$ctl" --db "$base" search kept | cut -f2)" = "Kept" ] || fail "the record before the error was not kept"
expect_error 1 "Line: 1" "$ctl" --db "$base" apply /dev/null
VORLIN_UPDATE_HOST=http://127.0.0.1:1 expect_error 1 \
  "Cannot open URL http://127.0.0.1:1/future/vl_update/update.php?last_update=0" "$ctl" --db "$base" fetch
# skin-gallery renders the stored skin into a PNG; an unknown skin is an error.
"$ctl" skin-gallery "$work/gallery.png" || fail "skin-gallery of the stored skin"
[ "$(head -c 4 "$work/gallery.png" | od -An -c | tr -d ' ')" = "211PNG" ] || fail "the gallery is no PNG"
expect_error 1 "there is no skin named Nowhere" "$ctl" skin-gallery --skin Nowhere --skins "$work" "$work/none.png"
# import: a new base from an Access file's table, never over an existing file.
jet=$(dirname "$0")/../fixtures/jet/DateTestDatabase.mdb
[ "$("$ctl" --db "$work/imported.mdb" import "$jet" --table DateTest --id IDCol --name ShortTextCol --codes LongTextCol)" \
  = "Imported 6 receivers from $jet." ] || fail "import"
[ "$("$ctl" --db "$work/imported.mdb" search pre)" = $'4\tPre-1000 years\n3\tPre-1900 years' ] || fail "the imported rows"
[ "$("$ctl" --db "$work/imported.mdb" show 1)" = "Hello" ] || fail "an imported memo"
expect_error 1 "already exists" "$ctl" --db "$work/imported.mdb" import "$jet" --table DateTest --id IDCol \
  --name ShortTextCol --codes LongTextCol
expect_error 1 "has no table vorlins" "$ctl" --db "$work/other.mdb" import "$jet"
[ ! -e "$work/other.mdb" ] || fail "a failed import left a base"
expect_error 2 "import needs the Access file" "$ctl" --db "$work/other.mdb" import
# Where the base is: --db, else $VORLIN_DB; a missing base is never made by reading it.
[ "$(VORLIN_DB="$base" "$ctl" search гал)" = $'4\tГалактика' ] || fail "VORLIN_DB names the base"
[ "$(VORLIN_DB="$work/none.mdb" "$ctl" --db "$base" search гал)" = $'4\tГалактика' ] || fail "--db wins over VORLIN_DB"
expect_error 1 "none.mdb" env VORLIN_DB="$work/none.mdb" "$ctl" search
[ ! -e "$work/none.mdb" ] || fail "searching a missing base made one"
"$ctl" --help | grep -q "XDG_DATA_HOME" || fail "--help says where the base is"
echo "vorlinctl_test: passed"
