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
echo "vorlinctl_test: passed"
