#!/usr/bin/env bash
# vorlinctl --help and a usage error under each environment: the language
# follows LANGUAGE, LC_ALL, LC_MESSAGES and LANG as in every GNU program,
# and a language without a catalogue (or the C locale) gets English.
set -uo pipefail
vorlinctl=$1
schema=$2
failures=0
unset LANGUAGE LC_ALL LC_MESSAGES LANG

# environment | first word of the help | the usage error's text
while IFS='|' read -r environment help error; do
  out=$(env $environment "$vorlinctl" --help 2>&1)
  first=${out%% *}
  if [ "$first" != "$help" ]; then
    echo "FAIL: with $environment --help begins '$first', not '$help'"; failures=$((failures + 1))
  fi
  said=$(env $environment "$vorlinctl" frobnicate 2>&1 | head -1)
  status=$(env $environment "$vorlinctl" frobnicate > /dev/null 2>&1; echo $?)
  if [ "$said" != "vorlinctl: $error" ] || [ "$status" -ne 2 ]; then
    echo "FAIL: with $environment the usage error says '$said' (status $status), not 'vorlinctl: $error'"
    failures=$((failures + 1))
  fi
done <<'TABLE'
LANG=en_US.UTF-8|usage:|unknown command frobnicate
LANG=ru_RU.UTF-8|использование:|неизвестная команда frobnicate
LANG=en_US.UTF-8 LC_MESSAGES=ru_RU.UTF-8|использование:|неизвестная команда frobnicate
LANG=ru_RU.UTF-8 LC_ALL=en_US.UTF-8|usage:|unknown command frobnicate
LANG=en_US.UTF-8 LANGUAGE=ru|использование:|неизвестная команда frobnicate
LANG=ru_RU.UTF-8 LANGUAGE=de:ru|использование:|неизвестная команда frobnicate
LANG=de_DE.UTF-8|usage:|unknown command frobnicate
LANG=C|usage:|unknown command frobnicate
LANG=C LANGUAGE=ru|usage:|unknown command frobnicate
TABLE

# Machine-readable output stays as it is in every language: search rows.
base=$(mktemp -d)
trap 'rm -rf "$base"' EXIT
echo "INSERT INTO vorlins (reciever_id, reciever_name, reciever_codes) VALUES (7, 'Alpha', '1');" > "$base/rows.sql"
LANG=ru_RU.UTF-8 "$vorlinctl" --db "$base/b.mdb" init "$schema" "$base/rows.sql" > /dev/null 2>&1
rows=$(LANG=ru_RU.UTF-8 "$vorlinctl" --db "$base/b.mdb" search Al 2>&1)
[ "$rows" = $'7\tAlpha' ] || { echo "FAIL: search under ru_RU printed '$rows'"; failures=$((failures + 1)); }

[ "$failures" -eq 0 ] && echo "all languages answered as expected"
exit "$failures"
