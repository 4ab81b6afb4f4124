#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# One window a shelf under Wine: a second tomerack.exe in the shelf's folder brings the
# first one's window to the front, from behind another program's, and ends with status
# 0, leaving one window; a WM_CLOSE sent to the window (SendMessage's, not posted) ends
# TomeRack with status 0 while nothing else happens.
#
#   instance_test.sh TOMERACK.EXE SENDCLOSE.EXE
set -euo pipefail
export LC_ALL=C.UTF-8

tomerack=$(realpath "$1")
send_close=$(realpath "$2")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../../scripts/xvfb.sh"
source "$here/../../scripts/wine.sh"
source "$here/../window/window_lib.sh"
source "$here/wine_window_lib.sh"

readonly kTestName=wine.instance
readonly kPatience=60

root=$(mktemp -d /tmp/tomerack-instance.XXXXXX)
mkdir "$root/shelf"
window_pid=
window_id=
window_manager_pid=
trap cleanup EXIT

active_name() {
  xdotool getwindowname "$(xdotool getactivewindow 2>/dev/null)" 2>/dev/null
}
notepad_in_front() { [[ $(active_name) == *Notepad ]]; }
shelf_in_front() { [[ $(active_name) == TomeRack ]]; }

xvfb_start "$root" || exit 1
wine_start "$root" || fail "no Wine prefix (see $root/wine.log)"
start_window_manager

(cd "$root/shelf" && exec wine "$tomerack") >"$root/window.out" 2>"$root/window.err" &
window_pid=$!
poll find_window || fail "no window titled TomeRack after ${kPatience} s"
wine notepad >/dev/null 2>&1 &
notepad_pid=$!
poll notepad_in_front || fail "notepad did not come to the front: '$(active_name)' is"

status=0
(cd "$root/shelf" && wine "$tomerack") >"$root/second.out" 2>"$root/second.err" || status=$?
((status == 0)) || fail "the second start ended with status $status: $(cat "$root/second.err")"
grep -qF 'brought forward' "$root/second.err" || fail "the second start said: $(cat "$root/second.err")"
poll shelf_in_front || fail "the first window is not in front after the second start: '$(active_name)' is"
windows=$(xdotool search --onlyvisible --name '^TomeRack$' | wc -l)
((windows == 1)) || fail "$windows windows titled TomeRack"
kill "$notepad_pid" 2>/dev/null || true

# Sent while the pointer rests and no key is pressed: nothing else reaches the window.
wine "$send_close" || fail "sendclose.exe found no window"
poll test ! -e "/proc/$window_pid" || fail "tomerack.exe did not end at the sent WM_CLOSE"
wait "$window_pid" || fail "tomerack.exe ended with status $? at WM_CLOSE"
window_pid=
echo "ok: instance"
