#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The window on Wayland alone: TomeRack under a headless sway with no X server, typed at
# through a virtual keyboard (wtype), clicked through the compositor's cursor on a virtual
# pointer, made full screen and back by the compositor and by Alt+Enter, its pictures
# taken by grim and compared with the headless runner's, pixel for pixel: the gate, the
# shelf (and the pointer beside the clock while it ticks), a book's command held on the
# console, the gate again, the shelf; the stars end it. While the shelf is open, second
# starts for it, with a launcher's activation token and without, bring its window
# forward from another window. Then on an output of twice
# as many pixels as units, started full screen by whole factors: the gate, the shelf (its
# access code typed as Alt+65 on the keypad), the shelf again once the output is scaled by
# 1.5 instead, a window and full screen again by Alt+Enter; Alt is only the keyboard's
# modifier state in both, no Alt key goes down. Then a book's command reads a line typed
# with a dead key and pasted from the clipboard. Then a drag over a command's output and
# Ctrl+Shift+C offer it to other programs (wl-paste) as the primary selection and the
# clipboard, and a paste that closes its pipe unread leaves it offered. The compositor
# runs as an unprivileged user, as a desktop's does, when the test runs as root.
#
# Then a book's own window (solid_colour) opens in front of the full-screen shelf, shown
# and focused, and the shelf takes full screen back when it ends; and so an X program's
# (xlogo) in front of the shelf on sway's Xwayland.
#
#   wayland_test.sh TOMERACK TOMERACK-SIM VIRTUAL-POINTER ACTIVATION-TOKEN SOLID-COLOUR \
#     UNREAD-PASTE
set -euo pipefail

tomerack=$(realpath "$1")
sim=$(realpath "$2")
virtual_pointer=$(realpath "$3")
activation_token=$(realpath "$4")
solid_colour=$(realpath "$5")
unread_paste=$(realpath "$6")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/window_lib.sh"

# How long the window may take to show what is expected: generous, for sanitizer builds.
readonly kPatience=30
# The output's pixels; the one window, tiled without a border, covers it, and the area is
# twice the picture, letterboxed.
readonly kOutput=1280x1024
# The HiDPI output's pixels, scaled by 2 (960 x 768 units) and then by 1.5 (1280 x 1024
# units): three times the picture, letterboxed, either way, by whole factors of its pixels
# (the units would hold it only once at 2). sway is told to smooth what it scales, as a
# GPU's renderer would show a buffer of fewer pixels than the output's blurred; headless,
# its pixman renderer scales by nearest pixels all the same, so the whole factors are
# what tell a buffer of the window's units from one of the output's pixels.
readonly kHiDpiOutput=1920x1536
# The area in the output's pixels, and the pixels to a unit of the compositor's layout.
area_left=0 area_top=32 area_width=1280 area_height=960
output_mode=$kOutput output_scale=1
# Who runs the compositor and TomeRack where the test runs as root.
readonly kUser=nobody
# The pointer on the desk, in the rows of the clock's panel but beside it.
readonly kByClock="300 400"
# The first book's command: a line on the console, then a failure, which holds the
# console's screen until a key.
readonly kBookCommand='echo Off the shelf; exit 3'

root=$(mktemp -d /tmp/tomerack-wayland.XXXXXX)
chmod 755 "$root"
mkdir -m 700 "$root/run"
mkdir "$root/window" "$root/cover" "$root/gui" "$root/sim" "$root/expected"
[[ $(id -u) -ne 0 ]] || chown "$kUser" "$root/run" "$root/window" "$root/cover" "$root/gui"
tomerack=$(reachable_copy "$tomerack")
virtual_pointer=$(reachable_copy "$virtual_pointer")
activation_token=$(reachable_copy "$activation_token")
solid_colour=$(reachable_copy "$solid_colour")
unread_paste=$(reachable_copy "$unread_paste")
sway_pid=
pointer_pid=
window_pid=
cover_pid=
clipboard_pid=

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
  own_child "$1" || return 0
  pkill -P "$1" 2>/dev/null || kill "$1" 2>/dev/null || true
}

cleanup() {
  local status=$?
  stop_tree "$window_pid"
  stop_tree "$clipboard_pid"
  stop_tree "$cover_pid"
  stop_tree "$pointer_pid"
  stop_tree "$sway_pid"
  wait 2>/dev/null || true
  remove_root_unless "$status"
}
trap cleanup EXIT

fail() {
  echo "FAIL (wayland): $*" >&2
  for log in window/stderr cover/stderr second.err pointer.log sway.log; do
    [[ -s $root/$log ]] && { echo "$log:" >&2; sed 's/^/  /' "$root/$log" >&2; }
  done
  exit 1
}

# sway only marks a window urgent when it asks for the focus, by default: it is told to
# give it, so that the window's asking shows as its focus.
start_sway() {
  printf '%s\n' "output HEADLESS-1 mode $kOutput scale_filter linear" 'default_border none' \
    'focus_on_window_activation focus' >"$root/sway.conf"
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

# The seat's pointer, which the compositor's cursor commands then move and press.
start_pointer() {
  as_user "$virtual_pointer" 2>"$root/pointer.log" &
  pointer_pid=$!
  poll seat_has_pointer || fail "no pointer on the seat"
}

seat_has_pointer() {
  as_user swaymsg -t get_seats | grep -q '"type": "pointer"'
}

# The runner's pictures for the same input.
run_sim() {
  local expected=$root/expected
  cat >"$root/sim.script" <<EOF
clock $(date '+%m-%d-%Y %H:%M:%S')
shot $expected/gate.png
move $kRest
type A
shot $expected/shelf.png
move $kByClock
shot $expected/by-clock.png
move $kRest
click $kFirstBook
wait 10
shot $expected/console-held.png
key x
move $kRest
shot $expected/gate-again.png
type A
shot $expected/shelf-again.png
click $kStars
EOF
  play_sim_script "$expected"
}

# Whether the area shows the runner's picture $1, its shot kept as $2. Each of the
# picture's pixels must cover its whole square of the area, one colour, as sharp as the
# picture (the text mode's rows, stretched, make no squares).
differing_pixels=
shows() {
  kill -0 "$window_pid" 2>/dev/null || fail "the window's process ended"
  local area="${area_width}x$area_height" full="${2%.png}.full.png"
  clock_mask_for "$1"
  as_user grim - 2>/dev/null |
    convert - -crop "$area+$area_left+$area_top" +repage "png24:$full" 2>/dev/null || return 1
  convert "$full" -sample 640x480 "${clock_mask[@]}" "png24:$2" 2>/dev/null || return 1
  differing_pixels=$(compare -metric AE "$1" "$2" null: 2>&1) || return 1
  [[ $(basename "$1") != console-* ]] || return 0
  differing_pixels=$(convert "$full" -sample 640x480 -sample "$area!" png:- |
    compare -metric AE "$full" - null: 2>&1) && return 0
  differing_pixels="$differing_pixels blurred"
  return 1
}

# The window must show the runner's picture NAME; with LOOK (shows_at_rest) instead of
# shows, each look is LOOK's.
expect_picture() {
  local wanted="$root/expected/$1.png" seen="$root/expected/$1.window.png" look=${2:-shows}
  text_mode_as_shown "$wanted" $((area_width / 640))
  poll "$look" "$wanted" "$seen" ||
    fail "the window does not show '$1' after ${kPatience} s: ${differing_pixels:-all}" \
      "pixels differ (expected $wanted, shown $seen)"
}

# The window goes on showing the runner's picture NAME for a few seconds, while the clock
# ticks.
keeps_showing() {
  local wanted="$root/expected/$1.png" seen="$root/expected/$1.window.png" look
  for look in $(seq 6); do
    sleep 0.5
    shows "$wanted" "$seen" ||
      fail "the window no longer shows '$1' after $((look / 2)) s of the clock: " \
        "${differing_pixels:-all} pixels differ (expected $wanted, shown $seen)"
  done
}

# As shows, the cursor put to rest first: moved while the window was still growing to a new
# layout, or left where another window closed before the window grew over its place, it
# may have been over no window, where sway shows its own cursor until the next motion.
shows_at_rest() {
  pointer_to $kRest
  shows "$@"
}

# A picture point as the output point at the middle of its scaled pixel in the area, in
# the layout's units.
layout_point() {
  local x=$((area_left + (2 * $1 + 1) * area_width / 1280))
  local y=$((area_top + (2 * $2 + 1) * area_height / 960))
  awk -v x="$x" -v y="$y" -v scale="$output_scale" \
    'BEGIN { printf "%d %d", x / scale, y / scale }'
}

# The compositor's cursor to a picture point.
pointer_to() {
  as_user swaymsg seat seat0 cursor set $(layout_point "$@") >/dev/null
}

# The output at MODE pixels, SCALE pixels to a unit, with the area at LEFT,TOP of WIDTH x
# HEIGHT pixels in it.
use_output() {
  as_user swaymsg output HEADLESS-1 mode "$1" scale "$2" >/dev/null ||
    fail "sway did not take the output's mode $1 and scale $2"
  output_mode=$1 output_scale=$2
  area_left=$3 area_top=$4 area_width=$5 area_height=$6
}

click() {
  pointer_to "$@"
  as_user swaymsg seat seat0 cursor press button1 >/dev/null
  as_user swaymsg seat seat0 cursor release button1 >/dev/null
}

# The left button pressed at one picture point and released at another, by a pointer of
# its own: the cursor's commands move nothing while a button is down.
drag() {
  as_user "$virtual_pointer" drag $(layout_point "$1" "$2") $(layout_point "$3" "$4") \
    $(awk -v mode="$output_mode" -v scale="$output_scale" \
      'BEGIN { split(mode, pixels, "x"); printf "%d %d", pixels[1] / scale, pixels[2] / scale }') \
    2>>"$root/pointer.log" || fail "the virtual pointer did not drag"
}

# Each wtype is a new virtual keyboard, new to the seat: it waits for the window to take
# its keymap before it types. (Each new keymap is a risk of its own: SDL 2.26 may read
# freed memory when the keymap changes; so the test types little.)
type_keys() {
  as_user wtype -s 500 "$@"
}

# Full screen as the compositor grants it.
switched_to() {
  as_user swaymsg "[title=\"^TomeRack\$\"] fullscreen $([[ $1 == 1 ]] && echo enable || echo disable)" \
    >/dev/null
  poll_briefly full_screen_is "$1"
}

# Full screen by Alt+Enter. SDL names a virtual keyboard's keys by their symbols in its
# keymap, Alt_L as the left Alt key; with "state", Alt is only the keyboard's modifier
# state (wtype -M alt), as some on-screen keyboards hold it, and no Alt key goes down.
alt_enter_to() {
  if [[ ${2:-} == state ]]; then
    type_keys -M alt -k Return -m alt
  else
    type_keys -P Alt_L -k Return -p Alt_L
  fi
  poll full_screen_is "$1"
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

# Another shelf's window takes the focus, beside the window's on its workspace. (sway 1.7,
# giving the focus to a window on a workspace not shown, shows that workspace only at
# its next change.) Its status is kept where it ran.
cover_shelf() {
  rm -f "$root/cover/status"
  (cd "$root/cover" && as_user env SDL_AUDIODRIVER=dummy LSAN_OPTIONS="$lsan_options" \
    sh -c '"$0" --window; echo $? >status' "$tomerack") \
    </dev/null >"$root/cover/stdout" 2>"$root/cover/stderr" &
  cover_pid=$!
  poll focus_is_in "$root/cover" || fail "the other shelf's window did not take the focus"
}

# The other shelf's TomeRack is ended as a session's end ends it, by SIGTERM, while the
# compositor still talks to its window: it closes the window and ends with status 0.
end_cover() {
  local pid
  for pid in $(pgrep -x tomerack); do
    [[ $(readlink "/proc/$pid/cwd") != "$root/cover" ]] || kill "$pid"
  done
  poll test -s "$root/cover/status" || fail "the other shelf's TomeRack did not end on SIGTERM"
  [[ $(<"$root/cover/status") == 0 ]] ||
    fail "the other shelf's TomeRack ended with status $(<"$root/cover/status") on SIGTERM"
  wait "$cover_pid" 2>/dev/null || true
  cover_pid=
}

# Whether the window that has the focus is that of the TomeRack in the directory: a
# node's process follows its focus in the tree.
focus_is_in() {
  local pid
  pid=$(as_user swaymsg -t get_tree |
    awk '/"focused": true/ { found = 1 } found && /"pid"/ { print $2 + 0; exit }') &&
    [[ -n $pid && $(readlink "/proc/$pid/cwd") == "$1" ]]
}

# A second start for the shelf, with the environment given, ends at once with status 0
# and says why; the shelf's one window has the focus again.
start_second() {
  local status=0 keyboard
  # The window knows it has come forward by the keyboard's focus, and the headless seat
  # has a keyboard only while wtype's is there: one stays for the start, typing nothing
  # (a key of a keyboard new to the windows is a risk: see type_keys).
  as_user wtype -s 4000 '' &
  keyboard=$!
  sleep 0.5
  (cd "$root/window" && as_user env "$@" timeout "$kPatience" "$tomerack" --window) \
    </dev/null >"$root/second.out" 2>"$root/second.err" || status=$?
  wait "$keyboard" || true
  ((status == 0)) || fail "the second start ended with status $status: $(cat "$root/second.err")"
  grep -q 'open already; its window is brought forward' "$root/second.err" ||
    fail "the second start did not say that the window came forward: $(cat "$root/second.err")"
  poll focus_is_in "$root/window" || fail "the window did not come forward for the second start"
  local windows
  windows=$(as_user swaymsg -t get_tree | grep -c '"name": "TomeRack"')
  ((windows == 2)) || fail "$windows windows named TomeRack, not the shelf's and the other's"
}

# Whether sway's tree shows the book's window, titled NAME, and gives it the focus.
book_in_front() {
  local tree
  tree=$(as_user swaymsg -t get_tree) || return 1
  awk '/"focused": true/ { found = 1 } found && /"name"/ { name = $0; exit }
       END { exit name !~ /"'"$1"'"/ }' <<<"$tree" || return 1
  awk '/"name": "'"$1"'"/ { found = 1 } found && /"visible"/ { visible = $2; exit }
       END { exit visible !~ /^true/ }' <<<"$tree"
}

# The shelf in $root/gui, full screen, its first book's command COMMAND, with the
# environment given: the book's window (titled NAME) in front, shown and focused, and the
# shelf full screen again once it ends; the stars end TomeRack.
book_window_in_front() {
  local name=$1 command=$2
  shift 2
  seed_first_book gui "$command"
  [[ $(id -u) -ne 0 ]] || chown "$kUser" "$root/gui/QUIRDEX.ODF"
  (cd "$root/gui" && as_user env SDL_AUDIODRIVER=dummy LSAN_OPTIONS="$lsan_options" "$@" \
    "$tomerack") </dev/null >"$root/window/stdout" 2>"$root/window/stderr" &
  window_pid=$!
  poll full_screen_is 1 || fail "the shelf did not start full screen"
  sleep 1
  click $kFirstBook
  poll book_in_front "$name" ||
    fail "the book's window $name is not shown and focused: $(as_user swaymsg -t get_tree)"
  poll full_screen_is 1 || fail "the shelf did not take full screen back when the book ended"
  expect_picture shelf-again shows_at_rest
  click $kStars
  await_end
}

for side in window sim; do
  write_record "$root/$side/QUIRDEX.ODF" 3 A
  seed_first_book "$side" "$kBookCommand"
done
[[ $(id -u) -ne 0 ]] || chown "$kUser" "$root/window/QUIRDEX.ODF"
run_sim
start_sway
start_pointer
# In a sanitizer build the leak check at the end finds SDL's own leaks on Wayland (the
# state of each keymap it replaces, a buffer of the window's), and those of the host's
# D-Bus library, which SDL loads: a leak with SDL's code on its stack is SDL's. The
# stacks are unwound in full, since the system's libraries keep no frame pointers.
printf 'leak:libSDL2-2.0.so\nleak:libdbus-1.so\n' >"$root/lsan.supp"
lsan_options="suppressions=$root/lsan.supp:fast_unwind_on_malloc=0"
start_window() {
  (cd "$root/window" && as_user env SDL_AUDIODRIVER=dummy LSAN_OPTIONS="$lsan_options" \
    "$tomerack" "$@") \
    </dev/null >"$root/window/stdout" 2>"$root/window/stderr" &
  window_pid=$!
}
# From the gate to the first book's command; and from its held console, by a key, to the
# gate and the shelf again, and the stars end it.
to_first_book() {
  expect_picture gate
  pointer_to $kRest
  type_keys A
  expect_picture shelf
  click $kFirstBook
}
leave_held_console() {
  type_keys x
  pointer_to $kRest
  expect_picture gate-again
  type_keys A
  expect_picture shelf-again
  click $kStars
  await_end
}
start_window --window
expect_picture gate
# The pointer is placed once the window has its size: the window maps a point of the
# pointer's when it moves.
pointer_to $kRest
type_keys A
expect_picture shelf
# The pointer drawn among the rows that the clock redraws each second, each time into
# the buffer that showed them a second before: that one must take the pointer too.
pointer_to $kByClock
expect_picture by-clock
keeps_showing by-clock
pointer_to $kRest
poll switched_to 1 || fail "the window did not go full screen"
expect_picture shelf
poll switched_to 0 || fail "the window did not come back from full screen"
expect_picture shelf
alt_enter_to 1 || fail "Alt+Enter did not make the window full screen"
expect_picture shelf
alt_enter_to 0 || fail "Alt+Enter did not bring the window back from full screen"
expect_picture shelf
cover_shelf
start_second
end_cover
expect_picture shelf shows_at_rest
cover_shelf
token=$(as_user "$activation_token") || fail "the compositor gave no activation token"
start_second XDG_ACTIVATION_TOKEN="$token"
end_cover
expect_picture shelf shows_at_rest
click $kFirstBook
expect_picture console-held
leave_held_console

use_output "$kHiDpiOutput" 2 0 48 1920 1440
start_window --integer
poll full_screen_is 1 || fail "the window did not start full screen"
expect_picture gate
pointer_to $kRest
type_keys -M alt -k KP_6 -k KP_5 -m alt
expect_picture shelf
use_output "$kHiDpiOutput" 1.5 0 48 1920 1440
# The cursor keeps its place in the layout, which is now another place on the output.
expect_picture shelf shows_at_rest
alt_enter_to 0 state || fail "Alt+Enter, Alt as the modifier state, did not make a window"
# The one window, tiled, covers the output as full screen does.
expect_picture shelf
alt_enter_to 1 state || fail "Alt+Enter, Alt as the modifier state, did not go full screen"
expect_picture shelf
click $kStars
await_end

# Text into a book's command: a dead key's composed character, then the clipboard pasted
# by Shift+Insert (wl-copy serves it once), then Enter; the command writes the line out.
use_output "$kOutput" 1 0 32 1280 960
seed_first_book window 'read line; echo "$line" >typed; exit 3'
(cd "$root/window" && as_user env LANG=C.UTF-8 SDL_AUDIODRIVER=dummy \
  LSAN_OPTIONS="$lsan_options" "$tomerack") \
  </dev/null >"$root/window/stdout" 2>"$root/window/stderr" &
window_pid=$!
to_first_book
as_user wl-copy --foreground --paste-once ' off the clipboard' &
clipboard_pid=$!
type_keys -k dead_acute -k e
type_keys -M shift -k Insert -m shift
type_keys -k Return
typed_line_is() {
  [[ -f $root/window/typed && $(<"$root/window/typed") == "$1" ]]
}
poll typed_line_is "é off the clipboard" ||
  fail "the command read '$(cat "$root/window/typed" 2>/dev/null)', not the keys and the paste"
leave_held_console
# The command's first line dragged over becomes the primary selection, and Ctrl+Shift+C
# puts it on the clipboard, as other programs read them. Another program's primary
# selection takes the window's place, and the next drag takes it back; a paste that
# closes its pipe before the window writes leaves the window as it was. Shift+Insert
# pastes the window's own clipboard into the command, and once another program has taken
# the clipboard, that program's; the command writes the two lines out.
readonly kShownLine='Off the shelf'
seed_first_book window "echo '$kShownLine'; touch started; read own; read other; \
echo \"\$own|\$other\" >typed; exit 3"
rm -f "$root/window/typed" "$root/window/started"
start_window
to_first_book
poll test -e "$root/window/started" || fail "the book's command did not start"
# Its thirteen characters, in the first row's cells.
drag_over_shown_line() {
  drag 0 8 100 8
}
# Whether wl-paste, with the options given, reads TEXT.
pastes() {
  local text=$1
  shift
  [[ $(as_user timeout 5 wl-paste --no-newline "$@" 2>/dev/null) == "$text" ]]
}
drag_over_shown_line
poll pastes "$kShownLine" --primary ||
  fail "the primary selection is not the line dragged over: '$(as_user wl-paste -p -n 2>&1)'"
type_keys -M ctrl -M shift -k c -m shift -m ctrl
poll pastes "$kShownLine" || fail "Ctrl+Shift+C did not put the line on the clipboard"
as_user wl-copy --foreground --primary 'from elsewhere' &
clipboard_pid=$!
poll pastes 'from elsewhere' --primary || fail "another program did not take the primary selection"
drag_over_shown_line
poll pastes "$kShownLine" --primary || fail "a drag did not take the primary selection back"
as_user "$unread_paste" || fail "the unread paste found no primary selection"
pastes "$kShownLine" --primary || fail "the primary selection is gone after an unread paste"
type_keys -M shift -k Insert -m shift
type_keys -k Return
as_user wl-copy --foreground 'from elsewhere' &
clipboard_pid=$!
poll pastes 'from elsewhere' || fail "another program did not take the clipboard"
type_keys -M shift -k Insert -m shift
type_keys -k Return
poll typed_line_is "$kShownLine|from elsewhere" ||
  fail "the command read '$(cat "$root/window/typed" 2>/dev/null)', not the window's clipboard" \
    "and then the other program's"
stop_tree "$clipboard_pid"
clipboard_pid=
leave_held_console
# The book's command succeeds whatever its program's status (a sanitizer build's leak
# check ends it with 1), so that the shelf comes straight back.
book_window_in_front solid_colour "$solid_colour 3366cc 4; true"
# sway's X server, started as its first client connects, names its display to sway's own.
as_user swaymsg exec "'echo \$DISPLAY >$root/run/display'" >/dev/null
poll test -s "$root/run/display" || fail "sway named no X display"
book_window_in_front xlogo 'xlogo & sleep 4; kill $!' DISPLAY="$(cat "$root/run/display")" \
  SDL_VIDEODRIVER=x11
echo "ok: wayland"
