#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The kiosk session as a display manager starts it: the session entry's command, as an
# unprivileged user with a home of its own, twice.
#
# Under cage's headless backend: TomeRack must open its window, knowing the kiosk's
# desktop (so that it shows on Wayland itself, cage's X server being for the books), make
# the user's shelf and stay; the session ends when TomeRack ends.
#
# On a screen: cage's own window on a private X server (cage's X11 backend), typed at and
# clicked by real X input (xdotool), its pictures taken by grim and compared with the
# headless runner's, pixel for pixel: the gate, the shelf; a book's graphical program
# (solid_colour) in front of the shelf, covering the screen in its colour; the gate again
# once it ends, the shelf; the stars end TomeRack, and the session with it.
#
# Why not all of it under the headless backend: Debian's cage 0.1.4 offers neither the
# virtual keyboard nor the virtual pointer protocol, and the headless backend has no
# input devices, so nothing can type or click there. Nor does grim see the picture there.
# cage scans a client's buffer of the output's size out directly; a capture stops that
# for its frame, and gets cage's own render, in which only the damage of the last commit
# is drawn anew over what cage last drew itself, before the scan-out. A client of one
# colour shows it: with a buffer one row short of the output grim sees the colour; with
# one of the output's size it sees the first frame the client drew before it had the
# output's size, unless the client damages the whole surface again and again. TomeRack,
# which draws only what changes, shows black. In cage's window on an X server grim sees
# what TomeRack shows.
#
#   kiosk_test.sh TOMERACK SESSION-ENTRY TOMERACK-SIM SOLID-COLOUR
set -euo pipefail

tomerack=$(realpath "$1")
entry=$(realpath "$2")
sim=$(realpath "$3")
solid_colour=$(realpath "$4")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/window_lib.sh"
source "$here/../../scripts/xvfb.sh"
readonly kPatience=30
readonly kUser=nobody
# The screen, which cage's window is made to cover; the area is twice the picture,
# letterboxed.
readonly kScreenWidth=1280 kScreenHeight=1024
readonly kArea="0,32 1280x960"
readonly kScale=2
# The book's program and its colour.
readonly kColour=3366cc

root=$(mktemp -d /tmp/tomerack-kiosk.XXXXXX)
chmod 755 "$root"
mkdir -m 700 "$root/run"
mkdir "$root/home" "$root/desk" "$root/bin" "$root/sim" "$root/expected"
mkdir -p "$root/desk/.config/tomerack"
tomerack=$(reachable_copy "$tomerack")
solid_colour=$(reachable_copy "$solid_colour")
session=
window_id=

cleanup() {
  local status=$?
  ! own_child "$session" || pkill -P "$session" 2>/dev/null || true
  xvfb_stop
  remove_root_unless "$status"
}
trap cleanup EXIT

fail() {
  echo "FAIL (kiosk): $*" >&2
  [[ -s $root/session.log ]] && sed 's/^/  /' "$root/session.log" >&2
  exit 1
}

as_user=()
[[ $(id -u) -ne 0 ]] || as_user=(runuser -u "$kUser" --)

read -r -a command <<<"$(sed -n 's/^Exec=//p' "$entry")"
[[ ${command[*]} == *"cage "*" tomerack --user"* ]] || fail "the entry runs ${command[*]}"

# The entry's command in the home HOME, with the backend's environment (env's arguments);
# sets
# session and window (TomeRack's process) once TomeRack runs.
start_session() {
  local home=$1
  shift
  [[ $(id -u) -ne 0 ]] || chown -R "$kUser" "$root/run" "$home"
  (cd "$home" && exec "${as_user[@]}" env -u WAYLAND_DISPLAY -u XDG_CONFIG_HOME "$@" \
    HOME="$home" XDG_RUNTIME_DIR="$root/run" PATH="$root/bin:$PATH" SDL_AUDIODRIVER=dummy \
    WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman "${command[@]}") \
    </dev/null >"$root/session.log" 2>&1 &
  session=$!
  poll tomerack_runs || fail "TomeRack did not start: $(tail -n 3 "$root/session.log")"
}

tomerack_runs() {
  compositor=$session
  [[ $(id -u) -ne 0 ]] || compositor=$(pgrep -n -x cage -P "$session") || return 1
  window=$(pgrep -n -x tomerack -P "$compositor")
}

# The session ends with TomeRack, as a DOS machine's menu ended at its prompt.
await_end() {
  poll eval '! kill -0 "$session" 2>/dev/null' || fail "cage outlived TomeRack"
  session=
}

headless() {
  start_session "$root/home" -u DISPLAY WLR_BACKENDS=headless
  local shelf=$root/home/.config/tomerack/QUIRDEX.ODF
  poll test -s "$shelf" || fail "no shelf at $shelf after $kPatience s"
  sleep 1
  kill -0 "$window" 2>/dev/null || fail "TomeRack ended: $(tail -n 3 "$root/session.log")"
  ! grep -q 'cannot open its window' "$root/session.log" || fail "TomeRack could not open its window"
  tr '\0' '\n' <"/proc/$window/environ" | grep -qx 'XDG_CURRENT_DESKTOP=TomeRack' ||
    fail "TomeRack does not see the kiosk's desktop name"
  kill "$window"
  await_end
}

# What grim shows of the compositor's output, as the user's Wayland client.
grim_shows() {
  "${as_user[@]}" env XDG_RUNTIME_DIR="$root/run" WAYLAND_DISPLAY="$wayland_display" grim "$@" -
}

differing_pixels=
shows() {
  kill -0 "$window" 2>/dev/null || fail "TomeRack ended"
  picture_shows "$1" "$2" grim_shows -g "$kArea"
}

# As shows, the pointer put to rest first, where each of the kiosk's pictures has it, by way
# of the point beside it: cage, reconfiguring its X11 output on a loaded machine, may put
# the pointer elsewhere (it was seen at the corner after the gate), and a move to where
# the pointer already is makes no motion.
shows_at_rest() {
  local x=${kRest% *} y=${kRest#* }
  pointer_to $((x + 1)) "$y"
  pointer_to "$x" "$y"
  shows "$@"
}

expect_picture() {
  local wanted="$root/expected/$1.png" seen="$root/expected/$1.kiosk.png"
  text_mode_as_shown "$wanted" "$kScale"
  poll shows_at_rest "$wanted" "$seen" ||
    fail "the kiosk does not show '$1' after ${kPatience} s: ${differing_pixels:-all}" \
      "pixels differ (expected $wanted, shown $seen)"
}

# The whole screen is the book's colour: its window is in front, covering the shelf.
colour_covers_screen() {
  local seen
  seen=$(grim_shows 2>/dev/null | convert - -format '%k %[hex:p{0,0}]' info:) || return 1
  [[ ${seen,,} == "1 ${kColour}"* ]]
}

# cage's window, the only one on the server, made to cover the screen.
cage_window_found() {
  window_id=$(xwininfo -root -children | awk '/^ +0x[0-9a-f]+ / { print $1; exit }')
  [[ -n $window_id ]]
}

screen_size_is() {
  local WIDTH HEIGHT
  eval "$(xdotool getwindowgeometry --shell "$window_id" | grep -E '^(WIDTH|HEIGHT)=')"
  [[ ${WIDTH}x$HEIGHT == "${kScreenWidth}x$kScreenHeight" ]]
}

wayland_display_found() {
  wayland_display=$(cd "$root/run" && ls | grep -m 1 -x "wayland-[0-9]*")
}

# The book's window in front, then ended by the test.
book_in_front() {
  local desk=$root/desk/.config/tomerack
  poll test -s "$desk/gui.pid" || fail "the book's program did not start"
  poll colour_covers_screen || fail "the book's window is not in front, covering the screen"
  kill "$(cat "$desk/gui.pid")"
}

on_screen() {
  write_record "$root/desk/.config/tomerack/QUIRDEX.ODF" 3 A
  write_record "$root/sim/QUIRDEX.ODF" 3 A
  seed_first_book desk/.config/tomerack \
    "$solid_colour $kColour $kPatience & echo \$! >gui.pid; wait; true"
  # The runner's book ends at once, showing no window.
  seed_first_book sim true
  step move $kRest
  step expect gate
  step type A
  step expect shelf
  step click $kFirstBook
  step wait 10
  step window book_in_front
  step move $kRest
  step expect gate-again
  step type A
  step expect shelf-again
  step quit
  sim_script "$root/expected" >"$root/sim.script"
  play_sim_script "$root/expected"
  xvfb_start "$root" || exit 1
  start_session "$root/desk" WLR_BACKENDS=x11
  poll cage_window_found || fail "cage shows no window on the X server"
  xdotool windowsize "$window_id" "$kScreenWidth" "$kScreenHeight"
  poll screen_size_is || fail "cage's window did not take the screen's size"
  poll wayland_display_found || fail "cage offers no Wayland display"
  play_window
}

headless
on_screen
echo "ok: kiosk"
