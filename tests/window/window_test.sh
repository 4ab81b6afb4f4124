#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The real window under a private Xvfb, driven by real X input (xdotool) and checked by
# screenshots (ImageMagick): each picture the window must show is the one tomerack-sim
# gives for the same input, scaled by the window's whole factor, the clock panel aside.
#
#   window_test.sh TOMERACK TOMERACK-SIM SCENARIO [SUSPEND-SHIM [LAUNCH-MESSAGES]]
#
# The shim, a library preloaded into the window, makes it see a machine suspended for
# the seconds the test writes into a file. LAUNCH-MESSAGES prints the launch feedback's
# messages on the display (tests/x11).
#
# A scenario is written once, as steps; the headless runner plays them first and takes
# a shot at every "expect", then the window plays them and must show each shot in turn.
set -euo pipefail

tomerack=$(realpath "$1")
sim=$(realpath "$2")
scenario=$3
suspend_shim=${4:+$(realpath "$4")}
launch_messages=${5:+$(realpath "$5")}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../../scripts/xvfb.sh"
source "$here/window_lib.sh"

# How long the window may take to show what is expected: generous, for sanitizer builds.
readonly kPatience=30

root=$(mktemp -d /tmp/tomerack-window.XXXXXX)
mkdir "$root/window" "$root/sim" "$root/expected"
window_pid=
window_id=
# The window manager, for the scenarios that need one.
window_manager_pid=
# The reader of launch messages, for the scenario that reads them.
messages_pid=
# More options for a sanitizer build's runtime, for one scenario.
sanitizer_options=
# The command-line options of both the window and the runner, for one scenario.
options=()
# The program's options: a window, unless the scenario is about full screen; at a whole
# factor, where the pictures compare pixel for pixel, unless the scenario is about filling.
window_options=(--window --integer)

# The window's process group: the program and what the test runs it under (faketime).
stop_window() {
  own_child "$window_pid" || return 0
  kill -- "-$window_pid" 2>/dev/null || true
  for _ in $(seq 20); do
    kill -0 "$window_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL -- "-$window_pid" 2>/dev/null || true
  window_pid=
}

cleanup() {
  local status=$?
  stop_window
  stop_child "$window_manager_pid"
  stop_child "$messages_pid"
  xvfb_stop
  remove_root_unless "$status"
}
trap cleanup EXIT

fail() {
  echo "FAIL ($scenario): $*" >&2
  if window_alive && timeout 10 import -window "$window_id" "$root/at-failure.png" 2>/dev/null; then
    echo "the window at the failure: $root/at-failure.png" >&2
  fi
  if [[ -s $root/window/stderr ]]; then
    echo "the window's standard error:" >&2
    sed 's/^/  /' "$root/window/stderr" >&2
  fi
  exit 1
}

window_alive() {
  [[ -n $window_pid ]] && kill -0 "$window_pid" 2>/dev/null
}

# --- the shelf file ---------------------------------------------------------------

# Prints record N of the shelf file: a 16-bit little-endian length, then the text.
record() {
  local file=$1 offset=$((($2 - 1) * 128)) length
  length=$(od -An -tu2 --endian=little -j "$offset" -N 2 "$file" 2>/dev/null | tr -d ' ')
  [[ -n $length ]] || return 0
  dd if="$file" bs=1 skip=$((offset + 2)) count="$length" status=none
}


expect_record() {
  local file=$1 number=$2 wanted=$3 found
  found=$(record "$file" "$number")
  [[ $found == "$wanted" ]] || fail "record $number of $file holds '$found', not '$wanted'"
}

# --- the window ---------------------------------------------------------------------

# Starts the window in its directory, with what comes before the program on the
# command line (faketime) given as arguments.
start_window() {
  # In a sanitizer build: the host's D-Bus library, which SDL loads, keeps a buffer to
  # the end; and faketime's library comes before the sanitizer's.
  printf 'leak:libdbus-1.so\n' >"$root/lsan.supp"
  (cd "$root/window" && exec setsid env SDL_AUDIODRIVER=dummy \
    LSAN_OPTIONS="suppressions=$root/lsan.supp" \
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0${sanitizer_options:+:$sanitizer_options}" \
    "$@" "$tomerack" "${options[@]}" "${window_options[@]}") </dev/null >"$root/window/stdout" 2>"$root/window/stderr" &
  window_pid=$!
  await_window
}

find_window() {
  window_alive || fail "the window's process ended"
  window_id=$(xdotool search --onlyvisible --name '^TomeRack$' 2>/dev/null | head -n 1)
  [[ -n $window_id ]]
}

await_window() {
  poll find_window || fail "no window titled TomeRack shown after ${kPatience} s"
}

differing_pixels=
shows() {
  window_alive || fail "the window's process ended"
  grab "$2" || return 1
  differing_pixels=$(compare -metric AE "$1" "$2" null: 2>&1) && return 0
  return 1
}

# A picture of the text mode as the window shows it, at the window's scale.
as_shown() {
  [[ $(identify -format %h "$1") == 400 ]] || return 0
  placement
  text_mode_as_shown "$1" "$scale"
}

expect_picture() {
  local name=$1 wanted="$root/expected/$1.png" seen="$root/expected/$1.window.png"
  as_shown "$wanted"
  if ! poll shows "$wanted" "$seen"; then
    compare "$wanted" "$seen" "$root/expected/$name.diff.png" 2>/dev/null || true
    fail "the window does not show the picture '$name' after ${kPatience} s:" \
      "${differing_pixels:-all} pixels differ (expected $wanted, shown $seen," \
      "difference $root/expected/$name.diff.png)"
  fi
}

# The runner's picture over the largest 4:3 area, smoothed, is the runner's picture scaled
# there the same way: by the next whole factor up, then each pixel of the area mixed
# bilinearly from the four under it. The bars around the area are black. A pixel counts
# as differing beyond three hundredths of the colour's range, the two ways' rounding aside:
# the server weighs the four by 7 bits, which at some sizes (a window's 988 x 741) is off
# ImageMagick's by up to 6 in 255 at the edges.
shows_filled() {
  window_alive || fail "the window's process ended"
  placement
  import -window "$window_id" "png24:$2" 2>/dev/null || return 1
  local bars up=$(((area_width + 639) / 640))
  bars=$(convert "$2" -fill black \
    -draw "rectangle $offset_x,$offset_y $((offset_x + area_width - 1)),$((offset_y + area_height - 1))" \
    -format '%[fx:maxima.r+maxima.g+maxima.b]' info:) || return 1
  [[ $bars == 0 ]] || return 1
  # The clock panel at the area's size, a pixel wider for the smoothing at its edges.
  local clock=(-fill black -draw "rectangle $((501 * area_width / 640 - 1)),$((396 * area_height / 480 - 1)) $((630 * area_width / 640)),$((435 * area_height / 480))")
  convert "$1" -sample "$((100 * up))%" -interpolate bilinear \
    -interpolative-resize "${area_width}x${area_height}!" \
    "${clock[@]}" "png24:$2.wanted.png"
  convert "$2" -crop "${area_width}x${area_height}+$offset_x+$offset_y" +repage \
    "${clock[@]}" "png24:$2.area.png" 2>/dev/null || return 1
  differing_pixels=$(compare -metric AE -fuzz 3% "$2.wanted.png" "$2.area.png" null: 2>&1)
  ((differing_pixels == 0))
}

expect_filled() {
  local name=$1 wanted="$root/expected/$1.png" seen="$root/expected/$1.filled.png"
  poll shows_filled "$wanted" "$seen" ||
    fail "the window does not show the picture '$name' filled after ${kPatience} s:" \
      "${differing_pixels:-all} pixels differ (expected $wanted, shown $seen)"
}

alt_code() {
  xdotool keydown Alt_L
  local digit
  for digit in $(grep -o . <<<"$1"); do xdotool key "KP_$digit"; done
  xdotool keyup Alt_L
}

# The program ends as the stars end it: the process goes, with status 0.
await_end() {
  local deadline=$((SECONDS + kPatience))
  while window_alive; do
    ((SECONDS < deadline)) || fail "the window's process did not end after ${kPatience} s"
    sleep 0.1
  done
  local status=0
  wait "$window_pid" || status=$?
  window_pid=
  ((status == 0)) || fail "the window's process ended with status $status"
}

run_sim() {
  sim_script "$root/expected" >"$root/sim.script"
  play_sim_script "$root/expected" "${options[@]}"
}

# Plays the steps: the runner, then the window, started by the arguments' prefix.
play() {
  run_sim
  start_window "$@"
  play_window
}

# --- scenarios ----------------------------------------------------------------------

# A new shelf: the file is made, the whole picture shown, the gate open without a key.
first_start() {
  step move $kRest
  step expect shelf
  step window check_home_records
  step quit
  play
}

check_home_records() {
  expect_record QUIRDEX.ODF 1 C
  expect_record QUIRDEX.ODF 2 "\\$(dos_path "$root/window")"
  expect_record QUIRDEX.ODF 3 ""
}

# A slot filled by typing, a code set on the keypad, the code typed at the next gate.
configure() {
  step move $kRest
  step expect shelf
  step click $kCfgBook
  step expect configuration
  step click $kFirstBook
  local answer
  for answer in DEMO C tmp 'echo ready'; do
    # Each caption stands for a second before the answer is read.
    step wait 1
    step expect "question-${answer// /-}"
    step type "$answer"
    step key Enter
  done
  step expect stored
  step window check_slot_records

  # No code is stored yet, so the old one counts as typed at once.
  step click $kLight
  step wait 1
  step expect new-code-question
  step alt 65
  step expect new-code-typed
  step key Enter
  step expect code-stored
  step window expect_record QUIRDEX.ODF 3 A

  step click $kStars
  step expect gate
  step type A
  step move $kRest
  step expect shelf-with-demo
  step quit
  play
}

check_slot_records() {
  expect_record QUIRDEX.ODF 4 DEMO
  expect_record QUIRDEX.ODF 5 C
  expect_record QUIRDEX.ODF 6 tmp
  expect_record QUIRDEX.ODF 7 "echo ready"
}

# The first book's command waits for the test's word, so that the window can be seen
# while it runs.
readonly kLaunchCommand='pwd >launched; until [ -e resume ]; do sleep 0.05; done'

await_command() {
  poll test -s launched || fail "the book's command wrote no marker file"
  [[ $(cat launched) == "$root/window" ]] || fail "the book's command ran in $(cat launched)"
  grep -qF "@$kLaunchCommand" QUIRDEX.BAT || fail "QUIRDEX.BAT does not run the book's command"
  find_window || fail "the window went while the book's command ran"
}

# A click on a book starts its command at the press, in the book's directory, while the
# window stays; then the batch file starts the program again and the window shows the
# shelf. Twice, each time with the button held down until the command runs: no press is
# lost to the one before.
launch() {
  seed_first_book window "$kLaunchCommand"
  seed_first_book sim "$kLaunchCommand"
  # The runner's command need not wait for the test.
  touch "$root/sim/resume"
  step move $kRest
  step expect shelf
  local round
  for round in 1 2; do
    step press $kFirstBook
    step window await_command
    step release
    step window touch resume
    # The runner's wait ends with the command.
    step wait 10
    step move $kRest
    step expect next-run-$round
    step window rm launched resume
  done
  step quit
  play
}

# The shelf without a mouse (--keys): the highlight moves by the arrows, Tab and Home, the
# monitor names the highlighted book, and Enter starts it as a press would. Back from the
# book the frame stands on it again; Tab reaches the stars, and F10 ends TomeRack.
keys() {
  options=(--keys)
  local side
  for side in window sim; do
    seed_first_book "$side" "$kLaunchCommand"
    write_record "$root/$side/QUIRDEX.ODF" 8 GOLF
  done
  touch "$root/sim/resume"
  step move $kRest
  step expect keys-first-book
  step key Right
  step expect keys-second-book
  step key Tab
  step expect keys-help
  step key Home
  step expect keys-first-again
  step key Enter
  step window await_command
  step window touch resume
  step wait 10
  step move $kRest
  step expect keys-next-run
  step key Tab
  step key Tab
  step key Tab
  step key Tab
  step expect keys-stars
  step key F10
  step window await_end
  play
}

# The window started from a menu, with no terminal: the book's command has one of its
# own, shown in the window. less shows a file and ends on q; the shelf comes back.
console() {
  local notes=$'TomeRack\'s notes\nline two\n\xc3\xa4\xc3\xb6\xc3\xbc on line three'
  local side
  for side in window sim; do
    printf '%s\n' "$notes" >"$root/$side/notes.txt"
    seed_first_book "$side" 'tty >tty.out; less notes.txt'
  done
  step move $kRest
  step expect shelf
  step click $kFirstBook
  step wait 2
  step expect console-less
  step window check_terminal
  step key q
  step wait 10
  step move $kRest
  step expect shelf-again
  step quit
  play
}

check_terminal() {
  [[ $(cat tty.out) == /dev/pts/* ]] || fail "the book's command had no terminal: $(cat tty.out)"
}

# Keys with Ctrl, Alt and Shift reach the book's command as xterm sends them: Ctrl+[ is
# Escape, Ctrl+_ and Ctrl+/ are 0x1F, and Alt+Shift keeps the shifted character.
readonly kConsoleKeys=(ctrl+bracketleft ctrl+shift+minus ctrl+slash ctrl+bracketright
  alt+shift+period alt+shift+x alt+x)
readonly kConsoleKeyBytes='1b 1f 1f 1d 1b 3e 1b 58 1b 78'
console_keys() {
  local side
  for side in window sim; do
    seed_first_book "$side" \
      "stty raw -echo; touch started; timeout --foreground 4 dd bs=1 count=10 of=keys.out 2>/dev/null; true"
  done
  step move $kRest
  step expect shelf
  step click $kFirstBook
  step window poll test -e started
  step window send_console_keys
  step wait 10
  step move $kRest
  step expect shelf-again
  step window check_console_keys
  step quit
  play
}

send_console_keys() {
  local key
  for key in "${kConsoleKeys[@]}"; do xdotool key "$key"; done
}

check_console_keys() {
  local bytes
  bytes=$(od -An -tx1 keys.out | xargs)
  [[ $bytes == "$kConsoleKeyBytes" ]] || fail "the keys reached the command as '$bytes'," \
    "not as xterm sends them: '$kConsoleKeyBytes'"
}

# A command that turns SGR mouse reports on gets a click and a turn of the wheel in the
# cell under the pointer: (100, 60) of the 640 x 480 area is row 4, column 13.
readonly kConsoleMouseBytes='\e[<0;13;4M\e[<0;13;4m\e[<64;13;4M'
console_mouse() {
  local side
  for side in window sim; do
    seed_first_book "$side" "printf '\\33[?1000h\\33[?1006h';stty raw -echo;touch started;\
timeout --foreground 4 dd bs=1 count=31 of=mouse.out;true"
  done
  step move $kRest
  step expect shelf
  step click $kFirstBook
  step window poll test -e started
  step window send_console_mouse
  step wait 10
  step move $kRest
  step expect shelf-again
  step window check_console_mouse
  step quit
  play
}

send_console_mouse() {
  pointer_to 100 60
  xdotool click 1
  xdotool click 4
}

check_console_mouse() {
  local wanted
  wanted=$(printf "$kConsoleMouseBytes" | od -An -c | xargs)
  [[ $(od -An -c mouse.out | xargs) == "$wanted" ]] ||
    fail "the command got '$(od -An -c mouse.out | xargs)' for the click, not '$wanted'"
}

# Shift+Insert pastes the desktop's clipboard and the middle button its primary selection
# into a command that asked for bracketed paste, as typed text between the brackets.
readonly kConsolePasteBytes='\e[200~pasted\e[201~\e[200~primary\e[201~'
console_paste() {
  local side
  for side in window sim; do
    seed_first_book "$side" "printf '\\33[?2004h';stty raw -echo;touch started;\
timeout --foreground 4 dd bs=1 count=37 of=paste.out;true"
  done
  step move $kRest
  step expect shelf
  step click $kFirstBook
  step window poll test -e started
  step window send_console_paste
  step wait 10
  step move $kRest
  step expect shelf-again
  step window check_console_paste
  step quit
  play
}

# xclip serves the selection it is given until another takes it.
send_console_paste() {
  printf pasted | xclip -selection clipboard -loops 1
  printf primary | xclip -selection primary -loops 1
  xdotool key shift+Insert
  sleep 0.3
  pointer_to 100 60
  xdotool click 2
}

check_console_paste() {
  local wanted
  wanted=$(printf "$kConsolePasteBytes" | od -An -c | xargs)
  [[ $(od -An -c paste.out | xargs) == "$wanted" ]] ||
    fail "the command got '$(od -An -c paste.out | xargs)' for the pastes, not '$wanted'"
}

# Shift+PgUp shows the lines that scrolled off; a drag over the cells selects them for
# the primary selection, Ctrl+Shift+C copies them to the clipboard, and the window bears
# the command's title until the shelf returns. 60 lines leave 1 to 36 above the screen: a
# page back, the third row shows 15, which (0, 44) to (15, 44) select in both the area's
# and the runner's pixels.
readonly kTitled="printf '\\33]2;Book title\\7'; seq 1 60"
console_select() {
  seed_first_book window "$kTitled; touch started; until [ -e resume ]; do sleep 0.05; done"
  seed_first_book sim "$kTitled; sleep 3"
  step move $kRest
  step expect shelf
  step click $kFirstBook
  step window poll test -e started
  step wait 1
  step key Shift+PgUp
  step drag 0 44 15 44
  step expect console-history-selected
  step window xdotool key ctrl+shift+c
  step window check_console_selection
  step window touch resume
  step wait 10
  step move $kRest
  step expect shelf-again
  step window check_title_back
  step quit
  play
}

check_console_selection() {
  local primary clipboard title
  primary=$(timeout 5 xclip -o -selection primary 2>/dev/null) || true
  [[ $primary == 15 ]] || fail "the primary selection holds '$primary', not '15'"
  poll test "$(timeout 5 xclip -o -selection clipboard 2>/dev/null)" = 15 ||
    fail "the clipboard does not hold '15'"
  title=$(xdotool getwindowname "$window_id")
  [[ $title == "Book title" ]] || fail "the window is titled '$title' while the command runs"
}

check_title_back() {
  local title
  title=$(xdotool getwindowname "$window_id")
  [[ $title == TomeRack ]] || fail "the window is titled '$title' after the command"
}

# Ctrl+C ends the book's command through its terminal; TomeRack stays, shows how the
# command ended until a key and then the shelf.
interrupt() {
  seed_first_book window 'touch started; sleep 30'
  seed_first_book sim 'touch started; sleep 30'
  step move $kRest
  step expect shelf
  step click $kFirstBook
  step window poll test -e started
  step wait 0.5
  step key Ctrl+C
  step wait 10
  step expect console-ended-by-signal
  step key x
  step move $kRest
  step expect shelf-again
  step quit
  play
}

# A book that opens a window of its own, from the full-screen shelf under a window manager:
# the command's window is the active one, in front of TomeRack's, which stays full screen
# and shows the shelf again when the command ends.
gui() {
  seed_first_book window 'xlogo & echo $! >gui.pid; wait; true'
  # The runner shows no windows.
  seed_first_book sim 'true'
  start_window_manager
  step move $kRest
  step expect shelf
  step window xdotool key alt+Return
  step window poll full_screen
  step click $kFirstBook
  step wait 10
  step window poll gui_in_front
  step window full_screen
  step window end_gui
  step window poll full_screen
  step move $kRest
  step expect shelf-again
  step quit
  play
}

# The window closed (SIGTERM, as a session's end sends it) while a book's command runs:
# the command is hung up and TomeRack ends, with status 0 and nothing of the command left.
close_during_command() {
  seed_first_book window 'echo $$ >shell.pid; sleep 30'
  seed_first_book sim 'true'
  step move $kRest
  step expect shelf
  step click $kFirstBook
  step window poll test -s shell.pid
  step window close_window
  play
}

close_window() {
  kill -TERM "$window_pid"
  await_end
  ! kill -0 "$(cat shell.pid)" 2>/dev/null || fail "the book's command outlived the window"
}

full_screen() {
  find_window || return 1
  local WIDTH HEIGHT
  eval "$(xdotool getwindowgeometry --shell "$window_id" | grep -E '^(WIDTH|HEIGHT)=')"
  [[ ${WIDTH}x${HEIGHT} == "${XVFB_SCREEN%x*}" ]]
}

# The command's window is the active one and the topmost of the managed windows.
gui_in_front() {
  local active top
  active=$(xdotool getactivewindow 2>/dev/null) || return 1
  [[ $(xdotool getwindowname "$active") == xlogo ]] || return 1
  top=$(xprop -root _NET_CLIENT_LIST_STACKING | grep -o '0x[0-9a-f]*' | tail -n 1)
  (( top == active ))
}

end_gui() {
  kill "$(cat gui.pid)" || fail "xlogo's process is not there to end"
}

# The host's screen saver starts while the shelf waits, in a window and full screen: the
# window holds it off neither way. The saver's timeout is set once the window holds a
# connection, since the server resets it when its last client goes.
screen_saver() {
  start_window_manager
  step move $kRest
  step expect shelf
  step window xset s 1 0
  step window poll saver_is on
  step window xset s reset
  step window xdotool key alt+Return
  step window poll full_screen
  step window poll saver_is on
  step window xset s reset
  step move $kRest
  step expect shelf-again
  step quit
  play
}

saver_is() {
  [[ $(xssstate -s) == "$1" ]]
}

# TomeRack opens full screen, the picture at its whole factor where the screen has one;
# Alt+Enter gives the window, filling the work area with its frame, and back.
full_screen_start() {
  window_options=()
  area_scaling=fill
  start_window_manager
  step window "poll full_screen || fail 'not full screen at the start'"
  step move $kRest
  step expect shelf
  step window xdotool key alt+Return
  step window "poll windowed || fail 'no 4:3 window filling the work area with its frame'"
  step move $kRest
  step filled shelf-again
  step window xdotool key alt+Return
  step window "poll full_screen || fail 'not full screen again'"
  step click $kCfgBook
  step move $kRest
  step expect configuring
  step click $kStars
  step quit
  play
}

# The window's place: x y width height, and its frame's left right top bottom.
window_place() {
  xwininfo -id "$window_id" |
    awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
         /Width:/ { w = $NF } /Height:/ { h = $NF } END { print x, y, w, h }'
  xprop -id "$window_id" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g'
}

# A 4:3 window whose frame lies on the screen and which, frame included, fills the screen's
# width or height: as the area fills the screen, by the largest 4:3 size or (with
# --integer) the largest whole factor that fits.
windowed() {
  find_window || return 1
  local x y width height left right top bottom screen=${XVFB_SCREEN%x*}
  { read -r x y width height && read -r left right top bottom; } < <(window_place)
  local outer_width=$((width + left + right)) outer_height=$((height + top + bottom))
  local room_width=$((${screen%x*} - left - right)) room_height=$((${screen#*x} - top - bottom))
  ((width < ${screen%x*} && x - left >= 0 && y - top >= 0 && outer_width <= ${screen%x*} &&
    outer_height <= ${screen#*x})) || return 1
  if [[ $area_scaling == fill ]]; then
    # In whole steps of 4 x 3, so that the area fills the window to the pixel.
    ((width % 4 == 0 && height == width * 3 / 4 &&
      (width + 4 > room_width || height + 3 > room_height)))
  else
    local scale=$((width / 640))
    ((width == 640 * scale && height == 480 * scale &&
      (640 * (scale + 1) > room_width || 480 * (scale + 1) > room_height)))
  fi
}

# On a screen of 1366 x 768 the picture fills 1024 x 768, smoothed, and the pointer's
# points are where they are seen; Alt+Enter's window, about 990 x 742 with its frame,
# shows it as sharp, and takes the clicks where they are seen.
fill() {
  window_options=()
  area_scaling=fill
  start_window_manager
  step window "poll full_screen || fail 'not full screen'"
  step move $kRest
  step filled shelf
  step click $kCfgBook
  step move $kRest
  step filled configuring
  step click $kStars
  step move $kRest
  step filled shelf-again
  step window xdotool key alt+Return
  step window "poll windowed || fail 'no 4:3 window filling the work area with its frame'"
  step click $kCfgBook
  step move $kRest
  step filled configuring-in-window
  step window xdotool key alt+Return
  step window "poll full_screen || fail 'not full screen again'"
  step click $kStars
  step move $kRest
  step filled shelf-full-again
  step quit
  play
}

# On a bare X server, with no window manager to take up the full-screen state, the window
# covers the screen itself, fills it, and gives it back at Alt+Enter.
unmanaged() {
  window_options=()
  area_scaling=fill
  step window "poll full_screen || fail 'not full screen without a window manager'"
  step move $kRest
  step filled shelf
  step window xdotool key alt+Return
  step window "poll small_window || fail 'the window did not give the screen back'"
  step window xdotool key alt+Return
  step window "poll full_screen || fail 'not full screen again'"
  step click $kCfgBook
  step move $kRest
  step filled configuring
  step click $kStars
  step quit
  play
}

# The window smaller than the screen: with no frame it fills the screen's height.
small_window() {
  find_window || return 1
  local WIDTH HEIGHT screen=${XVFB_SCREEN%x*}
  eval "$(xdotool getwindowgeometry --shell "$window_id" | grep -E '^(WIDTH|HEIGHT)=')"
  ((WIDTH < ${screen%x*} && HEIGHT <= ${screen#*x}))
}

# With --integer the picture is 640 x 480 there, pixel for pixel, full screen and in
# Alt+Enter's window.
integer() {
  window_options=(--integer)
  start_window_manager
  step window "poll full_screen || fail 'not full screen'"
  step move $kRest
  step expect shelf
  step window xdotool key alt+Return
  step window "poll windowed || fail 'no window of the largest whole factor that fits'"
  step click $kCfgBook
  step move $kRest
  step expect configuring
  step click $kStars
  step quit
  play
}

# A second start for the open shelf brings its window forward, from behind another, and
# ends with status 0, saying so; no second window opens.
second_start() {
  start_window_manager
  step move $kRest
  step expect shelf
  step window cover_shelf
  step window start_second
  step window "poll shelf_in_front || fail 'the shelf was not brought forward'"
  step move $kRest
  step expect shelf-again
  step window end_cover
  step quit
  play
}

cover_shelf() {
  xlogo -geometry 1280x1024+0+0 &
  cover_pid=$!
  poll cover_in_front || fail "xlogo did not come in front of the shelf"
}

cover_in_front() {
  local active
  active=$(xdotool getactivewindow 2>/dev/null) || return 1
  [[ $(xdotool getwindowname "$active") == xlogo ]]
}

start_second() {
  local status=0
  timeout "$kPatience" "$tomerack" --window </dev/null >"$root/second.out" 2>"$root/second.err" ||
    status=$?
  ((status == 0)) || fail "the second start ended with status $status: $(cat "$root/second.err")"
  grep -q 'open already' "$root/second.err" || fail "the second start did not say why it ended"
  local windows
  windows=$(xdotool search --onlyvisible --name '^TomeRack$' | wc -l)
  ((windows == 1)) || fail "$windows windows titled TomeRack"
}

shelf_in_front() {
  [[ $(xdotool getactivewindow 2>/dev/null) == "$window_id" ]] || return 1
  local top
  top=$(xprop -root _NET_CLIENT_LIST_STACKING | grep -o '0x[0-9a-f]*' | tail -n 1)
  ((top == window_id))
}

end_cover() {
  kill "$cover_pid"
}

# Started by a launcher that shows feedback for it, the window carries the launch's ID and
# completes the launch once it shows; a second start's launch is completed as well by the
# window it brings forward. Neither ID reaches a book's command, which gets one of the
# window's own.
readonly kFirstLaunch=tomerack-test-first
readonly kSecondLaunch=tomerack-test-second
readonly kEnvironmentCommand='{ printenv DESKTOP_STARTUP_ID; printenv XDG_ACTIVATION_TOKEN; echo ran; } >environment'

launch_feedback() {
  [[ -n $launch_messages ]] || fail "no reader of launch messages given"
  start_window_manager
  "$launch_messages" >"$root/launches" 2>&1 &
  messages_pid=$!
  poll grep -qx listening "$root/launches" || fail "the launch messages' reader did not start"
  seed_first_book window "$kEnvironmentCommand"
  seed_first_book sim "$kEnvironmentCommand"
  step move $kRest
  step expect shelf
  step window check_launch "$kFirstLaunch"
  step window cover_shelf
  step window DESKTOP_STARTUP_ID=$kSecondLaunch start_second
  step window "poll shelf_in_front || fail 'the shelf was not brought forward'"
  step window check_launch "$kSecondLaunch"
  step window end_cover
  step click $kFirstBook
  step wait 10
  step move $kRest
  step expect next-run
  step window check_book_environment
  step quit
  play env DESKTOP_STARTUP_ID=$kFirstLaunch
}

# The launch of ID was completed, and the window carries the first start's.
check_launch() {
  poll grep -qxF "remove: ID=$1" "$root/launches" ||
    fail "no completion of the launch $1 among the messages: $(cat "$root/launches")"
  local carried
  carried=$(xprop -id "$window_id" _NET_STARTUP_ID)
  [[ $carried == "_NET_STARTUP_ID(UTF8_STRING) = \"$kFirstLaunch\"" ]] ||
    fail "the window carries '$carried'"
}

# A book's command gets a launch of the window's own, stamped with the server's time, and
# it is completed once the command has ended.
check_book_environment() {
  local id
  id=$(head -n 1 environment)
  [[ $id != "$kFirstLaunch" && $id != "$kSecondLaunch" && $id == *_TIME[1-9]* &&
    $(sed -n 2p environment) == ran ]] ||
    fail "the book's command saw a start's ID, or none of its own: $(cat environment)"
  poll grep -qxF "remove: ID=$id" "$root/launches" ||
    fail "no completion of the book's launch $id among the messages: $(cat "$root/launches")"
}

# Keys typed at the open shelf, which reads none, are no command line once the stars
# have ended the program.
typeahead() {
  step move $kRest
  step expect shelf
  step type touch pwned
  step key Enter
  step quit
  step window check_nothing_ran
  play
}

check_nothing_ran() {
  [[ ! -e pwned ]] || fail "the keys typed at the shelf ran as a command after the stars"
}

# The machine sleeps with the shelf open: on waking, the relock's time has passed, and the
# screen is blank. Only the clock that counts suspended time knows it; the shim moves it.
# The runner's wall clock moves on by the wait where the window's does not: it starts at
# noon of the day, so that its calendar shows the window's day even just before midnight
# (the clock panel, which shows the time, is left out of the comparison).
suspend() {
  [[ -n $suspend_shim ]] || fail "no suspend shim given"
  sim_start="$(date '+%m-%d-%Y') 12:00:00"
  step move $kRest
  step expect shelf
  step window echo 181 \>"$root/slept"
  step wait 181
  step expect blank
  step key x
  step move $kRest
  step expect shelf-again
  step quit
  play env LD_PRELOAD="$suspend_shim" TOMERACK_SLEPT="$root/slept"
}

# Time runs twenty times as fast: the relock blanks the window, a key brings the gate back.
relock() {
  write_record "$root/window/QUIRDEX.ODF" 3 A
  write_record "$root/sim/QUIRDEX.ODF" 3 A
  step move $kRest
  step expect gate
  step wait 181
  step expect blank
  step key x
  step expect gate-again
  step type A
  step expect shelf
  step quit
  # A sanitizer build's leak check at the end would start its symbolizer, which aborts
  # under faketime ("The futex facility returned an unexpected error code"); without
  # symbols it needs none, and the D-Bus suppression matches by the library's name.
  sanitizer_options=symbolize=0
  play faketime -f '+0 x20'
}

cd "$root/window"
case $scenario in
  first_start | configure | launch | relock | typeahead | suspend | console | console_keys | \
    console_mouse | console_paste | console_select | interrupt | gui | close_during_command | keys | screen_saver | \
    full_screen_start | fill | unmanaged | integer | second_start | launch_feedback) ;;
  *) echo "usage: window_test.sh TOMERACK TOMERACK-SIM" \
       "first_start|configure|launch|relock|typeahead|suspend|console|console_keys|console_mouse|console_paste|console_select|interrupt|gui|close_during_command|keys|screen_saver|full_screen_start|fill|unmanaged|integer|second_start|launch_feedback" \
       "[SUSPEND-SHIM [LAUNCH-MESSAGES]]" >&2
     exit 2 ;;
esac
# A common laptop screen, of no whole factor of 640 x 480.
[[ $scenario != fill && $scenario != unmanaged && $scenario != integer ]] ||
  XVFB_SCREEN=1366x768x24
xvfb_start "$root" || exit 1
"$scenario"
echo "ok: $scenario"
