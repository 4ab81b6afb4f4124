#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Where the shelf is when no folder is chosen, under Wine as a user who cannot write the
# start folder (as Windows starts a shortcut with no "Start in" in Program Files): the
# user's own shelf, %APPDATA%\tomerack, with a line saying so, and nothing made in the
# folder. --dir for the same folder keeps to it, and the shelf's error says so.
#
#   startfolder_test.sh TOMERACK.EXE
#
# The tests run as root, whom no folder refuses: the user here is nobody, in a Wine
# prefix and a home of its own, the start folder root's.
set -euo pipefail
export LC_ALL=C.UTF-8

tomerack=$(realpath "$1")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../../scripts/xvfb.sh"
source "$here/../window/window_lib.sh"

readonly kTestName=wine.startfolder
readonly kPatience=60
readonly kUser=nobody

root=$(mktemp -d /tmp/tomerack-startfolder.XXXXXX)
chmod 755 "$root"
# A copy the user can reach: the build may lie in root's home, which is root's alone.
tomerack=$(reachable_copy "$tomerack")
chmod 755 "$root/bin"
window_pid=
window_id=

as_user() {
  runuser -u "$kUser" -- env HOME="$root/home" WINEPREFIX="$root/home/wine" WINEDEBUG=-all \
    WINEDLLOVERRIDES="mscoree,mshtml=" DISPLAY="$DISPLAY" "$@"
}

cleanup() {
  local status=$?
  [[ -d $root/home/wine ]] && as_user wineserver --kill 2>/dev/null
  xvfb_stop
  remove_root_unless "$status"
}
trap cleanup EXIT

fail() {
  echo "FAIL ($kTestName): $*" >&2
  [[ -s $root/window.err ]] && sed 's/^/  /' "$root/window.err" >&2
  exit 1
}

window_alive() { kill -0 "$window_pid" 2>/dev/null; }
find_window() {
  window_alive || fail "tomerack.exe ended"
  window_id=$(xdotool search --onlyvisible --name '^TomeRack$' 2>/dev/null | head -n 1)
  [[ -n $window_id ]]
}

# tomerack.exe, as the user, in the start folder, with ARGUMENTS.
start() {
  (cd "$folder" && exec runuser -u "$kUser" -- env HOME="$root/home" \
    WINEPREFIX="$root/home/wine" WINEDEBUG=-all DISPLAY="$DISPLAY" wine "$tomerack" "$@") \
    >"$root/window.out" 2>"$root/window.err" &
  window_pid=$!
}

# Ends the window at the stars, with status 0.
quit() {
  sleep 2
  pointer_to $kStars
  xdotool click 1
  wait "$window_pid" || fail "tomerack.exe ended with status $?"
}

xvfb_start "$root" || exit 1
mkdir -p "$root/home"
chown "$kUser" "$root/home"
as_user wineboot --init >"$root/wine.log" 2>&1 || fail "no Wine prefix (see $root/wine.log)"
# Root's folder on the user's drive C, which the user may read and not write.
folder="$root/home/wine/drive_c/Read Only"
mkdir "$folder"
shelf="$root/home/wine/drive_c/users/$kUser/AppData/Roaming/tomerack"

start
poll find_window || fail "no window titled TomeRack after ${kPatience} s"
quit
[[ ! -e $folder/QUIRDEX.ODF ]] || fail "a shelf was made in the folder that refuses it"
[[ -s $shelf/QUIRDEX.ODF ]] || fail "no shelf of the user's own in $shelf"
grep -qF 'this directory cannot hold the shelf; yours is in C:\users\nobody\AppData\Roaming\tomerack' \
  "$root/window.err" || fail "tomerack.exe said: $(cat "$root/window.err")"

# --dir keeps to the folder it names: its shelf cannot be made.
rm -rf "$shelf"
start --dir 'C:\Read Only'
poll find_window || fail "no window titled TomeRack after ${kPatience} s for --dir"
sleep 2
xdotool key --window "$window_id" x
status=0
wait "$window_pid" || status=$?
((status != 0)) || fail "tomerack.exe --dir ended with status 0 in a folder that refuses the shelf"
[[ ! -e $shelf ]] || fail "tomerack.exe --dir took the user's shelf"
! grep -qF 'cannot hold the shelf' "$root/window.err" || fail "--dir fell back: $(cat "$root/window.err")"
echo "ok: startfolder"
