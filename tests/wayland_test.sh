#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The window on Wayland alone: TomeRack under a headless sway with no X server, typed at
# through a virtual keyboard (wtype), made full screen and back by the compositor, its
# pictures taken by grim and compared with the headless runner's, pixel for pixel. The compositor runs as an unprivileged user, as a
# desktop's does, when the test runs as root.
#
#   wayland_test.sh TOMERACK TOMERACK-SIM
set -euo pipefail

tomerack=$(realpath "$1")
sim=$(realpath "$2")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/window_lib.sh"

# How long the window may take to show what is expected: generous, for sanitizer builds.
readonly kPatience=30
# The output; the one window, tiled without a border, covers it, and the area is twice
# the picture, letterboxed.
readonly kOutput=1280x1024
readonly kArea="0,32 1280x960"
# Who runs the compositor and TomeRack where the test runs as root.
readonly kUser=nobody

root=$(mktemp -d /tmp/tomerack-wayland.XXXXXX)
chmod 755 "$root"
mkdir -m 700 "$root/run"
mkdir "$root/window" "$root/sim" "$root/expected"
[[ $(id -u) -ne 0 ]] || chown "$kUser" "$root/run" "$root/window"
sway_pid=
window_pid=

as_user() {
  local environment=(XDG_RUNTIME_DIR="$root/run")
  [[ -z ${WAYLAND_DISPLAY:-} ]] || environment+=(WAYLAND_DISPLAY="$WAYLAND_DISPLAY")
  [[ -z ${SWAYSOCK:-} ]] || environment+=(SWAYSOCK="$SWAYSOCK")
  if [[ $(id -u) -eq 0 ]]; then
    runuser -u "$kUser" -- env -u DISPLAY "${environment[@]}" "$@"
  else
    env -u DISPLAY "${environment[@]}" "$@"
  fi
}

# What runs under runuser, by the process started: runuser itself stays its parent.
stop_tree() {
  [[ -n $1 ]] || return 0
  pkill -P "$1" 2>/dev/null || kill "$1" 2>/dev/null || true
}

cleanup() {
  local status=$?
  stop_tree "$window_pid"
  stop_tree "$sway_pid"
  wait 2>/dev/null || true
  remove_root_unless "$status"
}
trap cleanup EXIT

fail() {
  echo "FAIL (wayland): $*" >&2
  for log in window/stderr sway.log; do
    [[ -s $root/$log ]] && { echo "$log:" >&2; sed 's/^/  /' "$root/$log" >&2; }
  done
  exit 1
}

start_sway() {
  printf 'output HEADLESS-1 mode %s\ndefault_border none\n' "$kOutput" >"$root/sway.conf"
  as_user env WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    sway -c "$root/sway.conf" >"$root/sway.log" 2>&1 &
  sway_pid=$!
  poll compositor_up || fail "sway did not start"
  WAYLAND_DISPLAY=$(cd "$root/run" && ls | grep -m 1 -x "wayland-[0-9]*")
  SWAYSOCK=$(ls "$root"/run/sway-ipc.*.sock | head -n 1)
}

compositor_up() {
  compgen -G "$root/run/wayland-[0-9]*" >/dev/null && compgen -G "$root/run/sway-ipc.*" >/dev/null
}

# The runner's pictures for the same keys: the gate, the shelf after the code.
run_sim() {
  printf 'clock %s\nshot %s\ntype A\nshot %s\n' "$(date '+%m-%d-%Y %H:%M:%S')" \
    "$root/expected/gate.png" "$root/expected/shelf.png" >"$root/sim.script"
  play_sim_script "$root/expected"
}

differing_pixels=
shows() {
  kill -0 "$window_pid" 2>/dev/null || fail "the window's process ended"
  as_user grim -g "$kArea" - 2>/dev/null |
    convert - -sample 640x480 -fill black -draw "$kClockPanel" "png24:$2" 2>/dev/null || return 1
  differing_pixels=$(compare -metric AE "$1" "$2" null: 2>&1) && return 0
  return 1
}

expect_picture() {
  local wanted="$root/expected/$1.png" seen="$root/expected/$1.window.png"
  poll shows "$wanted" "$seen" ||
    fail "the window does not show '$1' after ${kPatience} s: ${differing_pixels:-all}" \
      "pixels differ (expected $wanted, shown $seen)"
}

# Full screen as the compositor grants it. (Alt+Enter cannot be typed here: the virtual
# keyboard numbers its keys by a keymap of its own, and the window tells keys such as Alt
# by their number on the keyboard.)
switched_to() {
  as_user swaymsg "[title=\"^TomeRack\$\"] fullscreen $([[ $1 == 1 ]] && echo enable || echo disable)" \
    >/dev/null
  poll_briefly full_screen_is "$1"
}

poll_briefly() {
  local tries
  for tries in $(seq 10); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# Whether sway shows TomeRack's window full screen.
full_screen_is() {
  as_user swaymsg -t get_tree |
    awk '/"name": "TomeRack"/ { found = 1 } found && /"fullscreen_mode"/ { mode = $2; exit }
         END { exit !(mode ~ "^'"$1"'") }' 2>/dev/null
}

write_record "$root/window/QUIRDEX.ODF" 3 A
write_record "$root/sim/QUIRDEX.ODF" 3 A
[[ $(id -u) -ne 0 ]] || chown "$kUser" "$root/window/QUIRDEX.ODF"
run_sim
start_sway
(cd "$root/window" && as_user env SDL_AUDIODRIVER=dummy "$tomerack" --window) \
  </dev/null >"$root/window/stdout" 2>"$root/window/stderr" &
window_pid=$!
expect_picture gate
# The virtual keyboard is new to the seat at each wtype: it waits for the window to take
# its keymap before it types the code. (Each new keymap is a risk of its own: SDL 2.26
# may read freed memory when the keymap changes.)
as_user wtype -s 500 A
expect_picture shelf
poll switched_to 1 || fail "the window did not go full screen"
expect_picture shelf
poll switched_to 0 || fail "the window did not come back from full screen"
expect_picture shelf
echo "ok: wayland"
