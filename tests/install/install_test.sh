#!/usr/bin/env bash
# The Debian package as a user gets it: built by scripts/package (or the one
# given), unpacked into a throwaway root, its files listed and checked, its
# dependencies resolved by apt (simulated), vorlinctl started, and vorlin
# started under Xvfb with an empty home folder: it asks before it makes a
# base, "start from the sample" copies the installed sample and lists it,
# and the installed skins load.
# Usage: install_test.sh [PACKAGE.deb]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../xvfb_session.sh"
deb=${1:-$("$here/../../scripts/package" | tail -n1)}
deb=$(cd "$(dirname "$deb")" && pwd)/$(basename "$deb")
root=$work/root
dpkg -x "$deb" "$root"

echo "install_test: $deb holds"
dpkg-deb -c "$deb" | awk '{print "  " $6}'
for f in usr/bin/vorlin usr/bin/vorlinctl usr/share/applications/vorlin.desktop \
         usr/share/icons/hicolor/scalable/apps/vorlin.svg usr/share/icons/hicolor/16x16/apps/vorlin.png \
         usr/share/icons/hicolor/128x128/apps/vorlin.png usr/share/man/man1/vorlin.1.gz \
         usr/share/man/man1/vorlinctl.1.gz usr/share/vorlin/sample.mdb usr/share/vorlin/skins/Daylight/Options.dat \
         usr/share/vorlin/skins/Contrast/Options.dat usr/share/doc/vorlin/copyright usr/share/doc/vorlin/changelog.gz \
         usr/share/locale/en/LC_MESSAGES/vorlin.mo usr/share/locale/ru/LC_MESSAGES/vorlin.mo \
         usr/share/man/ru/man1/vorlin.1.gz usr/lib/vorlin/vorlin-atspi.so; do
  [ -e "$root/$f" ] || fail "the package has no /$f"
done
file "$root/usr/bin/vorlin" | grep -q ", stripped" || fail "vorlin is not stripped"
# The accessibility module, opened from lib/vorlin beside bin, finds what it links.
! ldd "$root/usr/lib/vorlin/vorlin-atspi.so" | grep -q "not found" || fail "the accessibility module lacks a library"
grep -qx "Exec=vorlin" "$root/usr/share/applications/vorlin.desktop" || fail "the desktop entry does not start vorlin"
grep -qx "Exec=vorlin /admin" "$root/usr/share/applications/vorlin.desktop" || fail "no administration action"
# Every dependency is one that apt can satisfy here.
apt-get install -s "$deb" >"$work/apt.log" 2>&1 || { cat "$work/apt.log" >&2; fail "apt cannot install the package"; }

ctl=$root/usr/bin/vorlinctl
"$ctl" --help | grep -q "^usage: vorlinctl" || fail "vorlinctl --help"
# The installed catalogues are found from the program's place.
LANG=ru_RU.UTF-8 "$ctl" --help | grep -q "^использование: vorlinctl" || fail "vorlinctl --help in Russian"

# A new user: nothing in the home folder; the data folders are the package's.
export HOME=$work/home XDG_DATA_DIRS=$root/usr/share
unset XDG_DATA_HOME VORLIN_DB VORLIN_SKIN_DIR
mkdir -p "$HOME"
base=$HOME/.local/share/vorlin/db.mdb
"$root/usr/bin/vorlin" >"$work/app.log" 2>&1 &
app=$!
track $app
box=$(wait_for_window '^VESK Vorlin$') || { cat "$work/app.log" >&2; fail "no question about the missing base"; }
[ ! -e "$base" ] || fail "a base was made before the question was answered"
import -window root "$work/question.png"
xdotool windowactivate --sync "$box" 2>/dev/null || true
xdotool key Return # "Yes": start from the sample
window=$(wait_for_window '^VESK Vorlin$' "$box") || { cat "$work/app.log" >&2; fail "the main window did not appear"; }
[ -f "$base" ] || fail "the sample was not copied to $base"
sample_count=$("$ctl" --db "$root/usr/share/vorlin/sample.mdb" search | wc -l)
[ "$sample_count" -gt 0 ] || fail "the installed sample base lists nothing"
[ "$("$ctl" search | wc -l)" = "$sample_count" ] || fail "vorlinctl does not find the copied base"
sleep 0.5
import -window root "$work/window.png"
xdotool windowclose "$window" 2>/dev/null || kill "$app"
for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
# The sample itself was only read.
[ "$(stat -c %Y "$root/usr/share/vorlin/sample.mdb")" -le "$(stat -c %Y "$deb")" ] || fail "the sample was written"

# The installed folder skins load from the system data folder.
"$ctl" skin-gallery --skin Daylight --only BUTTON "$work/daylight.png" || fail "the installed Daylight skin"
[ "$(head -c 4 "$work/daylight.png" | od -An -c | tr -d ' ')" = "211PNG" ] || fail "the gallery is no PNG"
if [ -n "${VORLIN_KEEP_SHOTS:-}" ]; then cp "$work"/*.png "$VORLIN_KEEP_SHOTS/"; fi
echo "install_test: passed"
