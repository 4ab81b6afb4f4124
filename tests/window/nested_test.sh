#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The window on Wayland under a desktop's compositor, run as a window of its own on a
# private X server (each one's X11 backend), driven by real X input (xdotool) and checked
# by the X server's screenshots against the headless runner's pictures, pixel for pixel:
# weston unscaled, kwin at 1.5 (by the fractional-scale protocol), mutter at 2 (laid out
# in the output's pixels, as it lays out whole scales). Each output is of
# 1920 x 1536 pixels, where full screen the area is three times the picture, letterboxed,
# in the output's own pixels. The shelf full screen (with --window: opened as a window,
# framed by the compositor or by libdecor, then full screen by Alt+Enter); Alt+Enter
# twice, back to full screen; a click on the stars ends TomeRack with status 0 (where the
# compositor keeps the pointer moving: kwin would stop it under a pointer lock).
#
#   nested_test.sh TOMERACK TOMERACK-SIM weston|kwin|mutter [--window]
set -euo pipefail

tomerack=$(realpath "$1")
sim=$(realpath "$2")
compositor=$3
start=()
[[ ${4:-} != --window ]] || start=(--window)
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/window_lib.sh"
source "$here/../../scripts/xvfb.sh"
readonly kPatience=30
# The compositor's window, at the screen's top left, and a margin of the X screen beside
# it where X's pointer can leave it.
readonly kOutputWidth=1920 kOutputHeight=1536 kMargin=20
XVFB_SCREEN=$((kOutputWidth + kMargin))x$((kOutputHeight + kMargin))x24
# The area in the output's pixels.
readonly area_left=0 area_top=48 area_width=1920 area_height=1440

case $compositor in
  weston | kwin | mutter) ;;
  *) echo "usage: nested_test.sh TOMERACK TOMERACK-SIM weston|kwin|mutter [--window]" >&2; exit 2 ;;
esac

root=$(mktemp -d /tmp/tomerack-nested.XXXXXX)
mkdir -m 700 "$root/run"
mkdir "$root/window" "$root/sim" "$root/expected"
compositor_pid=
window_pid=
cover_pid=

cleanup() {
  local status=$?
  stop_child "$window_pid"
  stop_child "$cover_pid"
  ! own_child "$compositor_pid" || pkill -P "$compositor_pid" 2>/dev/null || true
  stop_child "$compositor_pid"
  wait "$compositor_pid" 2>/dev/null || true
  xvfb_stop
  remove_root_unless "$status"
}
trap cleanup EXIT

fail() {
  echo "FAIL (nested $compositor): $*" >&2
  import -window root "$root/at-failure.png" 2>/dev/null &&
    echo "the screen at the failure: $root/at-failure.png" >&2
  for log in window/stderr compositor.log; do
    [[ -s $root/$log ]] && { echo "$log:" >&2; tail -n 20 "$root/$log" | sed 's/^/  /' >&2; }
  done
  exit 1
}

# Each compositor nested, its output 1920 x 1536 pixels at its scale, its socket
# "nested-0". kwin's binary is run from a copy without its file capabilities: where the
# machine's bounding set lacks them, the kernel refuses to execute it.
start_compositor() {
  local environment=(XDG_RUNTIME_DIR="$root/run")
  case $compositor in
    weston)
      env "${environment[@]}" weston --backend=x11-backend.so --width=$kOutputWidth \
        --height=$kOutputHeight --socket=nested-0 --idle-time=0 >"$root/compositor.log" 2>&1 &
      ;;
    kwin)
      cp /usr/bin/kwin_wayland "$root/kwin_wayland"
      env "${environment[@]}" "$root/kwin_wayland" --x11-display "$DISPLAY" --width 1280 \
        --height 1024 --scale 1.5 --socket nested-0 >"$root/compositor.log" 2>&1 &
      ;;
    mutter)
      env "${environment[@]}" MUTTER_DEBUG_DUMMY_MODE_SPECS=${kOutputWidth}x$kOutputHeight \
        MUTTER_DEBUG_DUMMY_MONITOR_SCALES=2 dbus-run-session -- mutter --nested --wayland \
        --no-x11 --wayland-display=nested-0 >"$root/compositor.log" 2>&1 &
      ;;
  esac
  compositor_pid=$!
  poll test -S "$root/run/nested-0" || fail "$compositor did not start"
}

run_sim() {
  cat >"$root/sim.script" <<EOF
clock $(date '+%m-%d-%Y %H:%M:%S')
move $kRest
shot $root/expected/shelf.png
click $kStars
EOF
  play_sim_script "$root/expected"
}

# X's pointer, and so the compositor's, to a picture point: the output pixel at the
# middle of its scaled pixel in the area.
pointer_to() {
  xdotool mousemove $((area_left + (2 * $1 + 1) * area_width / 1280)) \
    $((area_top + (2 * $2 + 1) * area_height / 960))
}

# X's pointer enters the compositor's window afresh, at a picture point: weston's pointer
# follows X's from where it last entered, and X's may have been inside since before
# weston started.
pointer_enters() {
  xdotool mousemove $((kOutputWidth + kMargin / 2)) $((kOutputHeight + kMargin / 2))
  sleep 0.2
  pointer_to "$@"
}

# Whether the area shows the runner's picture $1, each of its pixels a square of 3 x 3
# of the output's, one colour.
differing_pixels=
shows() {
  kill -0 "$window_pid" 2>/dev/null || fail "the window's process ended"
  local full="${2%.png}.full.png"
  clock_mask_for "$1"
  import -window root png:- 2>/dev/null |
    convert - -crop "${area_width}x$area_height+$area_left+$area_top" +repage "png24:$full" \
      2>/dev/null || return 1
  convert "$full" -sample 640x480 "${clock_mask[@]}" "png24:$2" 2>/dev/null || return 1
  differing_pixels=$(compare -metric AE "$1" "$2" null: 2>&1) || return 1
  differing_pixels=$(convert "$full" -sample 640x480 -sample "${area_width}x$area_height!" png:- |
    compare -metric AE "$full" - null: 2>&1) && return 0
  differing_pixels="$differing_pixels blurred"
  return 1
}

expect_picture() {
  local wanted="$root/expected/$1.png" seen="$root/expected/$1.window.png"
  poll shows "$wanted" "$seen" ||
    fail "the window does not show '$1' after ${kPatience} s: ${differing_pixels:-all}" \
      "pixels differ (expected $wanted, shown $seen)"
}

# Whether the screen's rectangle WIDTHxHEIGHT+X+Y is not all black.
lit() {
  local brightest
  brightest=$(import -window root png:- 2>/dev/null |
    convert - -crop "$1" +repage -format '%[fx:maxima.r+maxima.g+maxima.b]' info:) || return 1
  [[ $brightest != 0 ]]
}

# The bar above the area is not full screen's black: the window, smaller, shows
# what lies behind or its frame there, or moved up over it.
not_full_screen() {
  kill -0 "$window_pid" 2>/dev/null || fail "the window's process ended"
  lit "${area_width}x$area_top+$area_left+0"
}

# The bar above the area is black: the window is full screen.
full_screen() {
  ! not_full_screen
}

# A second start with no launcher's token, while another window has the focus: none of
# the three gives a window the focus for such a plea (weston has no activation at all),
# and the second start says so, ending with status 0; the first window is still open.
second_start_refused() {
  env -u DISPLAY XDG_RUNTIME_DIR="$root/run" WAYLAND_DISPLAY=nested-0 weston-simple-shm \
    >/dev/null 2>&1 &
  cover_pid=$!
  sleep 1
  local status=0
  (cd "$root/window" && env -u DISPLAY XDG_RUNTIME_DIR="$root/run" WAYLAND_DISPLAY=nested-0 \
    SDL_AUDIODRIVER=dummy timeout "$kPatience" "$tomerack") </dev/null >"$root/second.out" \
    2>"$root/second.err" || status=$?
  stop_child "$cover_pid"
  wait "$cover_pid" 2>/dev/null || true
  cover_pid=
  ((status == 0)) || fail "the second start ended with status $status: $(cat "$root/second.err")"
  grep -q 'did not let its window come forward, and it is still open' "$root/second.err" ||
    fail "the second start said: $(cat "$root/second.err")"
  kill -0 "$window_pid" 2>/dev/null || fail "the first window's process ended"
}

# A click on the stars, X's pointer entering afresh first, once the window is full screen
# again: weston does not tell a pointer that stays put where it now is over the window,
# and mutter's X11 backend passes on no more of X's motion after the window's full
# screen changed, until X's pointer enters its window again. Until then the click falls
# on the empty wall of the window's picture.
stars_clicked() {
  pointer_enters $kStars
  xdotool click 1
  sleep 0.5
  window_ended
}

# In a sanitizer build the leak check at the end finds SDL's own leaks on Wayland, those
# of the host's D-Bus library, which SDL loads, and those of the fonts of the window's
# frame, which libdecor draws where the compositor draws none (weston, mutter), on a
# thread of its own: a leak with SDL's code on its stack is SDL's. The stacks are unwound
# in full, since the system's libraries keep no frame pointers.
printf 'leak:%s\n' libSDL2-2.0.so libdbus-1.so libfontconfig.so.1 libpangoft2-1.0.so \
  >"$root/lsan.supp"
export LSAN_OPTIONS="suppressions=$root/lsan.supp:fast_unwind_on_malloc=0"

run_sim
xvfb_start "$root" || exit 1
start_compositor
(cd "$root/window" && exec env -u DISPLAY XDG_RUNTIME_DIR="$root/run" WAYLAND_DISPLAY=nested-0 \
  SDL_AUDIODRIVER=dummy "$tomerack" "${start[@]}") </dev/null >"$root/window/stdout" \
  2>"$root/window/stderr" &
window_pid=$!
sleep 1
# Opened as a window, which has the keyboard as a window new on the desktop: X's pointer
# in the compositor's window gives it X's keys. X's pointer enters afresh once full screen,
# for mutter (see stars_clicked).
if ((${#start[@]} > 0)); then
  pointer_enters $kRest
  sleep 0.5
  xdotool key alt+Return
  poll full_screen || fail "Alt+Enter did not bring the window to full screen"
fi
pointer_enters $kRest
expect_picture shelf
second_start_refused
# The focus back on the window, by a click on the wall: a compositor may give it to no
# window when the other goes.
pointer_enters $kRest
xdotool click 1
sleep 0.5
xdotool key alt+Return
poll not_full_screen ||
  fail "Alt+Enter did not bring the window out of full screen"
xdotool key alt+Return
poll stars_clicked || fail "a click on the stars did not end TomeRack after ${kPatience} s"
await_end
echo "ok: nested $compositor ${start[*]}"
