#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# quirdex.exe check under Wine: cmd.exe's own commands, programs along PATH and in the
# book's directory with PATHEXT's extensions, and books on drives other than the current
# one are no faults; a missing program and a missing drive are, in Windows's terms.
#
#   check_test.sh QUIRDEX.EXE
#
# Runs in the Wine prefix of the test command (WINEPREFIX), whose drives are C and Z
# (Wine's for /): the shelf lies on C, the books on C and on Z.
set -euo pipefail
export LC_ALL=C.UTF-8

quirdex=$(realpath "$1")
root=$(mktemp -d /tmp/tomerack-check.XXXXXX)
home="$WINEPREFIX/drive_c/shelf-check-$$"
cleanup() {
  rm -rf "$root" "$home"
}
trap cleanup EXIT

fail() {
  echo "FAIL (check): $*" >&2
  exit 1
}

mkdir -p "$root/books/Spiele" "$home"
cp "$quirdex" "$root/books/Spiele/werkzeug.exe"
folder=$(winepath -w "$root/books")
folder=${folder#Z:\\}

# Slot, drive, directory, command.
books=(
  "1|C|windows|dir /w"
  "2|C|windows|notepad"
  "3|C|windows|cmd /c exit 3"
  "4|C|windows|ping -n 1 127.0.0.1"
  "5|Z|$folder\\Spiele|werkzeug --version"
  "6|z|${folder^^}|echo.fertig"
  "7|C|windows|keinprogramm"
  "8|Q|windows|dir"
)
cd "$home"
for book in "${books[@]}"; do
  IFS='|' read -r slot drive dir command <<<"$book"
  wine "$quirdex" set "$slot" --name "B$slot" --drive "$drive" --dir "$dir" --command "$command" ||
    fail "quirdex.exe set $slot"
done

if wine "$quirdex" check >"$root/report" 2>&1; then
  fail "check found no fault in a shelf with two"
fi
report=$(tr -d '\r' <"$root/report")
expected='record 31 (slot 7 command): "keinprogramm": no such command or program on PATH'
grep -qxF "$expected" <<<"$report" || fail "no missing program in: $report"
grep -qE '^record 33 \(slot 8 drive\): "Q" is no drive of this machine \(the drives are C and Z\)$' \
  <<<"$report" || fail "no missing drive Q in: $report"
faults=$(wc -l <<<"$report")
((faults == 2)) || fail "check reports $faults faults, not 2: $report"
echo "ok: check"
