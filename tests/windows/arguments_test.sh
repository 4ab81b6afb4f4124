#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Arguments under Wine: names beyond ASCII as quirdex.exe's --file and import, and
# tomerack.exe's --dir, reach the files they name and are said as they were typed; /?
# and -? show both programs' help, in Windows's words.
#
#   arguments_test.sh TOMERACK.EXE QUIRDEX.EXE
#
# Runs in the Wine prefix of the test command (WINEPREFIX).
set -euo pipefail
export LC_ALL=C.UTF-8

tomerack=$(realpath "$1")
quirdex=$(realpath "$2")
root=$(mktemp -d /tmp/tomerack-arguments.XXXXXX)
trap 'rm -rf "$root"' EXIT

fail() {
  echo "FAIL (arguments): $*" >&2
  exit 1
}

mkdir "$root/Käse"
folder=$(winepath -w "$root/Käse")
shelf="$folder\\QUIRDEX.ODF"

wine "$quirdex" --file "$shelf" set 1 --name DEMO --drive C --dir Bücher --command dir ||
  fail "quirdex.exe set --file $shelf"
[[ -s $root/Käse/QUIRDEX.ODF ]] || fail "quirdex.exe did not write $root/Käse/QUIRDEX.ODF"
listing=$(wine "$quirdex" --file "$shelf" list | tr -d '\r')
grep -qP "^1\t.*\tDEMO\tC\tBücher\tdir$" <<<"$listing" || fail "quirdex.exe list shows: $listing"

wine "$quirdex" --file "$shelf" export >"$root/Käse/shelf.json" || fail "quirdex.exe export"
cp "$root/Käse/QUIRDEX.ODF" "$root/before.odf"
wine "$quirdex" --file "$shelf" clear 1 || fail "quirdex.exe clear"
wine "$quirdex" --file "$shelf" import "$folder\\shelf.json" || fail "quirdex.exe import $folder\\shelf.json"
cmp -s "$root/Käse/QUIRDEX.ODF" "$root/before.odf" || fail "the import did not give the shelf back"

missing="$folder\\Bücher-fehlen"
if wine "$tomerack" --dir "$missing" >"$root/out" 2>"$root/err"; then
  fail "tomerack.exe started in a missing directory"
fi
grep -qF "cannot enter $missing:" "$root/err" || fail "tomerack.exe says: $(cat "$root/err")"
for program in "$tomerack" "$quirdex"; do
  for asked in '/?' '-?'; do
    help=$(wine "$program" "$asked" 2>&1 | tr -d '\r') || fail "$(basename "$program") $asked failed"
    grep -qF 'Usage:' <<<"$help" || fail "$(basename "$program") $asked shows: $help"
    grep -qF '%APPDATA%\tomerack' <<<"$help" || fail "$(basename "$program") $asked names no %APPDATA%"
    grep -qF 'README.txt' <<<"$help" || fail "$(basename "$program") $asked names no README.txt"
    if grep -qE 'XDG_CONFIG_HOME|~/\.config|\(1\)|the menu' <<<"$help"; then
      fail "$(basename "$program") $asked speaks of Linux: $help"
    fi
  done
done
echo "ok: arguments"
