#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# quirdex.exe check under Wine: cmd.exe's own commands, programs along PATH and in the
# book's directory with PATHEXT's extensions, and books on drives other than the current
# one are no faults; a missing program and a missing drive are, in Windows's terms. A
# command line is read as cmd.exe reads it: quotes, variables, a leading @, ^, and each
# command between & && || | checked, parentheses and redirections aside.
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
# A program in a folder of Program Files, whose name has a blank.
kit="$WINEPREFIX/drive_c/Program Files/Werkzeug Kiste $$"
cleanup() {
  rm -rf "$root" "$home" "$kit"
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

mkdir -p "$kit"
cp "$quirdex" "$kit/werkzeug.exe"

# Slot, drive, directory, command (which may hold "|"), and the fault check reports of it
# (none when empty).
missing='no such command or program on PATH'
books=(
  "1;C;windows;dir /w;"
  "2;C;windows;notepad;"
  "3;C;windows;cmd /c exit 3;"
  "4;C;windows;ping -n 1 127.0.0.1;"
  "5;Z;$folder\\Spiele;werkzeug --version;"
  "6;z;${folder^^};echo.fertig;"
  "7;C;windows;keinprogramm;\"keinprogramm\": $missing"
  "9;C;windows;\"C:\\windows\\notepad.exe\";"
  "10;C;windows;\"notepad\";"
  "11;C;windows;%SystemRoot%\\notepad.exe;"
  "12;C;windows;@echo off & dir;"
  "13;C;windows;\"C:\\Program Files\\Internet Explorer\\iexplore.exe\" -nohome;"
  "14;C;windows;\"C:\\Program Files\\Werkzeug Kiste $$\\werkzeug.exe\" --user;"
  "15;C;windows;(echo a) && >nul 2>&1 notepad /p x.txt;"
  "16;C;windows;echo ^& keinprogramm \"& fehlt\" | find \"x\";"
  "17;C;windows;C:\\\"Program Files\"\\Werk^zeug^ Kiste^ $$\\werkzeug;"
  "18;C;windows;rem keinprogramm & fehlt;"
  "19;C;windows;dir & keinprogramm;\"dir & keinprogramm\": \"keinprogramm\": $missing"
  "20;C;windows;ping 127.0.0.1 >nul || fehlt.exe;\"ping 127.0.0.1 >nul || fehlt.exe\": \"fehlt.exe\": $missing"
  "21;C;windows;notepad | fehlt;\"notepad | fehlt\": \"fehlt\": $missing"
  "22;C;windows;%NICHTGESETZT%\\notepad.exe;\"%NICHTGESETZT%\\notepad.exe\": $missing"
  "23;C;windows;\"C:\\Program Files\\fehlt.exe\" -x;\"\"C:\\Program Files\\fehlt.exe\" -x\": $missing"
  "24;C;windows;@@ keinprogramm;\"@@ keinprogramm\": $missing"
)
cd "$home"
wanted=()
for book in "${books[@]}"; do
  IFS=';' read -r slot drive dir command fault <<<"$book"
  wine "$quirdex" set "$slot" --name "B$slot" --drive "$drive" --dir "$dir" --command "$command" ||
    fail "quirdex.exe set $slot"
  [[ -z $fault ]] || wanted+=("record $((4 * slot + 3)) (slot $slot command): $fault")
done
wine "$quirdex" set 8 --name B8 --drive Q --dir windows --command dir || fail "quirdex.exe set 8"

if wine "$quirdex" check >"$root/report" 2>&1; then
  fail "check found no fault in a shelf with some"
fi
report=$(tr -d '\r' <"$root/report")
for line in "${wanted[@]}"; do
  grep -qxF "$line" <<<"$report" || fail "no '$line' in: $report"
done
grep -qE '^record 33 \(slot 8 drive\): "Q" is no drive of this machine \(the drives are C and Z\)$' \
  <<<"$report" || fail "no missing drive Q in: $report"
faults=$(wc -l <<<"$report")
((faults == ${#wanted[@]} + 1)) || fail "check reports $faults faults, not $((${#wanted[@]} + 1)): $report"
echo "ok: check"
