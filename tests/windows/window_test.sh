#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# tomerack.exe under Wine in a private Xvfb, started by --dir in a folder named beyond
# ASCII: the window at the scale that fits with its frame, with the spine icon; the
# picture as the headless runner draws it, the access code typed, a click on a book
# whose command cmd.exe runs in the book's real drive and directory (C:, while TomeRack
# starts from Wine's Z:), the window back for the next run, whose gate opens to the code
# typed on the keypad with Alt held, and quirdex.exe listing the book.
#
#   window_test.sh TOMERACK.EXE QUIRDEX.EXE TOMERACK-SIM
#
# The headless runner is the build machine's: the Windows build has no PNG writer.
set -euo pipefail
export LC_ALL=C.UTF-8

tomerack=$(realpath "$1")
quirdex=$(realpath "$2")
sim=$(realpath "$3")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../../scripts/xvfb.sh"
source "$here/../../scripts/wine.sh"
source "$here/../window/window_lib.sh"
source "$here/wine_window_lib.sh"

readonly kTestName=wine
# Wine's first start of a window takes a while; generous.
readonly kPatience=60
# The book's command: where cmd.exe ran it.
readonly kCommand='echo %CD%>launched'

root=$(mktemp -d /tmp/tomerack-wine.XXXXXX)
# TomeRack's start directory, given by --dir: a name beyond ASCII, as Windows's often are.
home="$root/Bücher"
mkdir "$home" "$root/sim"
# The book's folder, on Wine's drive C once the prefix is made.
book=
window_pid=
window_id=

trap cleanup EXIT

# The runner's pictures of the gate and the shelf, before and after the launch; its
# command runs in real time, and "wait" ends with it.
run_sim() {
  cat >"$root/sim.script" <<SCRIPT
clock $(date '+%m-%d-%Y %H:%M:%S')
move $kRest
shot $root/sim/gate.png
type A
shot $root/sim/shelf.png
click $kFirstBook
wait 30
move $kRest
shot $root/sim/next-gate.png
key Alt+65
shot $root/sim/next-run.png
SCRIPT
  play_sim_script "$root/sim"
}

# The book in the shelf file, stored by quirdex.exe, on a drive in a directory.
seed_book() {
  (cd "$1" && wine "$quirdex" set 1 --name DEMO --drive "$2" --dir "$3" \
    --command "$kCommand") || fail "quirdex.exe set failed in $1"
}

# Records 1 and 2: the real drive TomeRack started from, and its directory there.
check_home_records() {
  local dos drive
  dos=$(winepath -w "$home" 2>/dev/null)
  drive=$(dd if="$home/QUIRDEX.ODF" bs=1 skip=2 count=1 status=none)
  [[ $drive == "${dos%%:*}" ]] || fail "record 1 holds '$drive', not the drive of $dos"
  # The shelf file holds its texts in code page 437.
  grep -qaF "$(printf %s "${dos#*:}" | iconv -t CP437)" "$home/QUIRDEX.ODF" ||
    fail "record 2 is not the directory ${dos#*:}"
}

xvfb_start "$root" || exit 1
wine_start "$root" || fail "no Wine prefix (see $root/wine.log)"
book="$WINEPREFIX/drive_c/book"
mkdir "$book"
seed_book "$home" C book
(cd "$home" && printf 'A\n' | wine "$quirdex" code --set) || fail "quirdex.exe code failed"
(cd "$root/sim" && printf 'A\n' | wine "$quirdex" code --set) || fail "quirdex.exe code failed"
# The runner, on Linux, finds the same folder from the root of its drive C.
linux_dir=${book#/}
seed_book "$root/sim" C "${linux_dir//\//\\}"
run_sim
# The runner's own shell wrote there too.
rm -f "$book/launched"

(cd "$root" && exec wine "$tomerack" --dir "$(winepath -w "$home")") >"$root/window.out" 2>"$root/window.err" &
window_pid=$!
poll find_window || fail "no window titled TomeRack after ${kPatience} s"
# Twice the picture is the screen's width, which leaves no room for the frame.
[[ $(xdotool getwindowgeometry "$window_id" | grep -o '[0-9]*x[0-9]*') == 640x480 ]] ||
  fail "the window does not open at the largest scale that fits the screen with its frame"
xprop -id "$window_id" _NET_WM_ICON | grep -qF 'Icon (32 x 32)' ||
  fail "the window does not show the spine icon"
pointer_to $kRest
expect_picture gate
xdotool type A
expect_picture shelf
# Full screen and back: the same picture, at the factor that fits the screen.
xdotool keydown Alt_L key Return keyup Alt_L
expect_picture shelf
[[ $(xdotool getwindowgeometry "$window_id" | grep -o '[0-9]*x[0-9]*') == 1280x1024 ]] ||
  fail "Alt+Enter did not fill the screen"
xdotool keydown Alt_L key Return keyup Alt_L
expect_picture shelf
check_home_records

pointer_to $kFirstBook
xdotool click 1
poll test -e "$book/launched" || fail "the book's command did not run in its directory"
[[ $(tr -d '\r\n' <"$book/launched") == 'C:\book' ]] ||
  fail "cmd.exe ran the command in $(cat "$book/launched"), not C:\\book"
grep -qF "@$kCommand" "$home/QUIRDEX.BAT" || fail "QUIRDEX.BAT does not run the command"

pointer_to $kRest
expect_picture next-gate
xdotool keydown Alt_L key KP_6 key KP_5 keyup Alt_L
expect_picture next-run
pointer_to $kStars
xdotool click 1
await_end

# The shelf through the tool: listed, and exported and imported again as it was.
cd "$home"
listing=$(wine "$quirdex" list | tr -d '\r')
grep -qP "^1\t.*\tDEMO\t" <<<"$listing" || fail "quirdex.exe list shows: $listing"
cp QUIRDEX.ODF before.odf
wine "$quirdex" export --include-code >shelf.json || fail "quirdex.exe export failed"
wine "$quirdex" import shelf.json || fail "quirdex.exe import failed"
cmp -s QUIRDEX.ODF before.odf || fail "quirdex.exe import did not give the shelf back as it was"
echo "ok: wine"
