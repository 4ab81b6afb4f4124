#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The kiosk session as a display manager starts it: the session entry's command, under
# cage's headless backend, as an unprivileged user with a home of its own. TomeRack must
# open its window, knowing the kiosk's desktop (so that it shows on Wayland itself, cage's
# X server being for the books), make the user's shelf and stay; the session ends when
# TomeRack ends. (cage's headless output shows nothing of a surface that covers it, so
# the picture is compared under sway.)
#
#   kiosk_test.sh TOMERACK SESSION-ENTRY
set -euo pipefail

tomerack=$(realpath "$1")
entry=$(realpath "$2")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/window_lib.sh"
readonly kPatience=30
readonly kUser=nobody

root=$(mktemp -d /tmp/tomerack-kiosk.XXXXXX)
chmod 755 "$root"
mkdir -m 700 "$root/run" "$root/home"
mkdir "$root/bin"
ln -s "$tomerack" "$root/bin/tomerack"
[[ $(id -u) -ne 0 ]] || chown "$kUser" "$root/run" "$root/home"
session=

cleanup() {
  local status=$?
  [[ -z $session ]] || pkill -P "$session" 2>/dev/null || true
  remove_root_unless "$status"
}
trap cleanup EXIT

fail() {
  echo "FAIL (kiosk): $*" >&2
  [[ -s $root/session.log ]] && sed 's/^/  /' "$root/session.log" >&2
  exit 1
}

read -r -a command <<<"$(sed -n 's/^Exec=//p' "$entry")"
[[ ${command[*]} == *"cage "*" tomerack --user"* ]] || fail "the entry runs ${command[*]}"
as_user=()
[[ $(id -u) -ne 0 ]] || as_user=(runuser -u "$kUser" --)
(cd "$root/home" && exec "${as_user[@]}" env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_CONFIG_HOME \
  HOME="$root/home" XDG_RUNTIME_DIR="$root/run" PATH="$root/bin:$PATH" SDL_AUDIODRIVER=dummy \
  WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman "${command[@]}") \
  </dev/null >"$root/session.log" 2>&1 &
session=$!

shelf=$root/home/.config/tomerack/QUIRDEX.ODF
poll test -s "$shelf" || fail "no shelf at $shelf after $kPatience s"
compositor=$session
[[ $(id -u) -ne 0 ]] || compositor=$(pgrep -n -x cage -P "$session")
window=$(pgrep -n -x tomerack -P "$compositor")
[[ -n $window ]] || fail "TomeRack is not running"
sleep 1
kill -0 "$window" 2>/dev/null || fail "TomeRack ended: $(tail -n 3 "$root/session.log")"
! grep -q 'cannot open its window' "$root/session.log" || fail "TomeRack could not open its window"
tr '\0' '\n' <"/proc/$window/environ" | grep -qx 'XDG_CURRENT_DESKTOP=TomeRack' ||
  fail "TomeRack does not see the kiosk's desktop name"
# The session ends with TomeRack, as a DOS machine's menu ended at its prompt.
kill "$window"
poll eval '! kill -0 "$session" 2>/dev/null' || fail "cage outlived TomeRack"
session=
echo "ok: kiosk"
