# SPDX-License-Identifier: GPL-2.0-or-later
# Sourced by the window tests: waiting, the picture of a window that shows the 640 x 480
# area at a whole factor, letterboxed, the shelf's records and first book, the runner's
# play, the steps a scenario is written in, and the scratch directory's end. The caller
# sets kPatience (seconds), root (its scratch directory), sim (the headless runner) and
# window_id, and has a fail function.

# Picture points of the shelf's targets.
readonly kCfgBook="50 100"
readonly kFirstBook="14 40"
readonly kLight="390 348"
readonly kStars="445 315"
# Where the pointer rests while a picture is compared: the wall, away from every target.
readonly kRest="600 300"
# The clock panel shows the host's time, which the headless runner cannot know.
readonly kClockPanel="rectangle 501,396 629,434"

# Writes TEXT as record N of the shelf file: a 16-bit little-endian length, then the text.
write_record() {
  local file=$1 offset=$((($2 - 1) * 128)) text=$3
  local length=${#text}
  {
    printf "\\x$(printf %02x $((length & 255)))\\x$(printf %02x $((length >> 8)))"
    printf '%s' "$text"
  } | dd of="$file" bs=1 seek="$offset" conv=notrunc status=none
}

# A directory as DOS writes it: from the root, with backslashes.
dos_path() {
  local path=${1#/}
  printf '%s' "${path//\//\\}"
}

# Book 1 of the shelf in directory $1 (window or sim) runs the command $2.
seed_first_book() {
  local file="$root/$1/QUIRDEX.ODF"
  write_record "$file" 4 DEMO
  write_record "$file" 5 C
  write_record "$file" 6 "$(dos_path "$root/$1")"
  write_record "$file" 7 "$2"
}

# Runs the headless runner $sim on $root/sim.script in $root/sim, then blacks out the
# clock panel in its shots in DIR but the console's ("console-" shots), which has none.
play_sim_script() {
  (cd "$root/sim" && timeout 60 "$sim" "${@:2}" "$root/sim.script") >"$root/sim.out" 2>&1 ||
    fail "tomerack-sim failed on the scenario: $(tail -n 3 "$root/sim.out")"
  local shot
  for shot in "$1"/*.png; do
    [[ $(basename "$shot") == console-* ]] && continue
    convert "$shot" -fill black -draw "$kClockPanel" "png24:$shot"
  done
}

# At the end: the scratch directory $root removed after a pass, kept after a failure.
# A copy of the program in the scratch directory, where the unprivileged user that a test
# run as root starts it as can reach it: the build may lie where only root can, as in
# root's home directory.
reachable_copy() {
  mkdir -p "$root/bin"
  cp "$1" "$root/bin/"
  echo "$root/bin/${1##*/}"
}

remove_root_unless() {
  if [[ $1 -eq 0 ]]; then
    rm -rf "$root"
  else
    echo "kept for a look: $root" >&2
  fi
}

# Whether PID is still a child of this shell: once a child has ended, the shell has reaped
# it, and its number may be another process's, which no signal of the test must reach.
own_child() {
  [[ -n $1 ]] && (($(ps -o ppid= -p "$1" 2>/dev/null || echo 0) == $$))
}

# Ends the process PID, where it is still a child of this shell.
stop_child() {
  ! own_child "$1" || kill "$1" 2>/dev/null || true
}

# Polls COMMAND... until it succeeds; false after the patience has run out.
poll() {
  local deadline=$((SECONDS + kPatience))
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}

# The 640 x 480 area in the window: its size (area_width x area_height), the letterbox's
# offset, and its whole scale factor. The area is the largest whole multiple of 640 x 480
# that the window holds, or with area_scaling=fill the largest 4:3 area.
area_scaling=whole
placement() {
  local WIDTH HEIGHT
  eval "$(xdotool getwindowgeometry --shell "$window_id" | grep -E '^(WIDTH|HEIGHT)=')"
  scale=$((WIDTH / 640 < HEIGHT / 480 ? WIDTH / 640 : HEIGHT / 480))
  ((scale >= 1)) || fail "the window is ${WIDTH}x${HEIGHT}, smaller than the picture"
  area_width=$((640 * scale))
  if [[ $area_scaling == fill ]]; then
    area_width=$((WIDTH < HEIGHT * 4 / 3 ? WIDTH : HEIGHT * 4 / 3))
  fi
  area_height=$((area_width * 3 / 4))
  offset_x=$(((WIDTH - area_width) / 2))
  offset_y=$(((HEIGHT - area_height) / 2))
}

# A picture point as the window point at the middle of its scaled pixel.
pointer_to() {
  placement
  xdotool mousemove --window "$window_id" \
    $((offset_x + (2 * $1 + 1) * area_width / 1280)) $((offset_y + (2 * $2 + 1) * area_height / 960))
}

# The left button pressed at one point of the area and released at another.
drag_pointer() {
  pointer_to "$1" "$2"
  xdotool mousedown 1
  pointer_to "$3" "$4"
  xdotool mouseup 1
}

# Sets clock_mask to ImageMagick's arguments that black out the clock panel of the
# picture FILE, none for the console's ("console-" pictures), which has no clock.
clock_mask_for() {
  clock_mask=(-fill black -draw "$kClockPanel")
  [[ $(basename "$1") != console-* ]] || clock_mask=()
}

# The window's picture, scaled down by its factor, the clock panel blacked out.
grab() {
  placement
  clock_mask_for "$1"
  import -window "$window_id" png:- 2>/dev/null |
    convert - -crop "$((640 * scale))x$((480 * scale))+$offset_x+$offset_y" +repage \
      -sample 640x480 "${clock_mask[@]}" "png24:$1" 2>/dev/null
}

# Whether the area's picture, written as PNG by CAPTURE..., brought down to 640 x 480 into
# SEEN with the clock blacked out, is the runner's WANTED; differing_pixels counts the
# pixels that differ.
#
#   picture_shows WANTED SEEN CAPTURE...
picture_shows() {
  local wanted=$1 seen=$2
  shift 2
  clock_mask_for "$wanted"
  "$@" 2>/dev/null |
    convert - -sample 640x480 "${clock_mask[@]}" "png24:$seen" 2>/dev/null || return 1
  differing_pixels=$(compare -metric AE "$wanted" "$seen" null: 2>&1)
}

# The runner's PICTURE of the text mode (640 x 400) as the window shows it at the whole
# factor SCALE: stretched over the 640 x 480 area, each row taken from the source row
# under its middle, then brought down to 640 x 480 as grab brings the window's picture.
text_mode_as_shown() {
  local picture=$1 scale=$2
  [[ $(identify -format %h "$picture") == 400 ]] || return 0
  convert "$picture" -sample "640x$((480 * scale))!" -sample '640x480!' "png24:$picture"
}

# The process $window_pid ends, as the stars end it, with status 0; a caller may define
# its own.
await_end() {
  local status=0
  poll window_ended || fail "the window's process did not end after ${kPatience} s"
  wait "$window_pid" || status=$?
  window_pid=
  ((status == 0)) || fail "the window's process ended with status $status"
}

window_ended() {
  ! kill -0 "$window_pid" 2>/dev/null
}

# --- steps --------------------------------------------------------------------------
#
#   move X Y, click X Y, type TEXT, key K, wait S   as tomerack-sim's script has them
#   press X Y    for the window the left button goes down and stays; a click for the runner
#   release      for the window the left button comes up again
#   alt N        the character code N typed on the keypad with Alt held
#   expect NAME  the window must show the runner's picture NAME
#   filled NAME  the window must show it filling the largest 4:3 area, smoothed
#   window CMD   for the window only: a shell command (a check, a hand-over)
#   quit         a click on the stars; the window's process must end
#
# The caller defines pointer_to, expect_picture, expect_filled and alt_code for the steps
# it uses, and await_end where its window ends otherwise than as above.

steps=()
step() { steps+=("$*"); }

# The runner's script of the steps, its shots in the folder $1. The runner's clock starts
# at the host's time, or at sim_start (MM-DD-YYYY HH:MM:SS) where a scenario sets it.
sim_start=
sim_script() {
  echo "clock ${sim_start:-$(date '+%m-%d-%Y %H:%M:%S')}"
  local line verb rest
  for line in "${steps[@]}"; do
    read -r verb rest <<<"$line"
    case $verb in
      move | click | type | key | wait | drag) echo "$verb $rest" ;;
      press) echo "click $rest" ;;
      alt) echo "key Alt+$rest" ;;
      expect | filled) echo "shot $1/$rest.png" ;;
      quit) echo "click $kStars" ;;
    esac
  done
}

host_key() {
  case $1 in
    Enter) echo Return ;;
    Esc) echo Escape ;;
    Ctrl+?) echo "ctrl+${1#Ctrl+}" | tr '[:upper:]' '[:lower:]' ;;
    Shift+PgUp) echo shift+Prior ;;
    Shift+PgDn) echo shift+Next ;;
    *) echo "$1" ;;
  esac
}

# Plays the steps in the window.
play_window() {
  local line verb rest
  for line in "${steps[@]}"; do
    read -r verb rest <<<"$line"
    case $verb in
      move) pointer_to $rest ;;
      click) pointer_to $rest && xdotool click 1 ;;
      press) pointer_to $rest && xdotool mousedown 1 ;;
      release) xdotool mouseup 1 ;;
      drag) drag_pointer $rest ;;
      type) xdotool type --delay 30 -- "$rest" ;;
      key) xdotool key "$(host_key "$rest")" ;;
      alt) alt_code "$rest" ;;
      wait) ;;  # the window's own clock runs while the next picture is awaited
      expect) expect_picture "$rest" ;;
      filled) expect_filled "$rest" ;;
      window) eval "$rest" ;;
      quit) pointer_to $kStars && xdotool click 1 && await_end ;;
    esac
  done
}

# The window manager has named its window on the root: xprop answers "not found", with
# status 0, before it has.
window_manager_runs() {
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

# Starts openbox, the window manager the tests run windows under ($window_manager_pid),
# and waits until it manages the screen.
start_window_manager() {
  openbox --sm-disable >"$root/openbox.log" 2>&1 &
  window_manager_pid=$!
  poll window_manager_runs || fail "openbox did not start (see $root/openbox.log)"
}
