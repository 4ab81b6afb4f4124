# SPDX-License-Identifier: GPL-2.0-or-later
# Sourced by the window tests: waiting, the picture of a window that shows the 640 x 480
# area at a whole factor, letterboxed, and the scratch directory's end. The caller sets
# kPatience (seconds), root (its scratch directory) and window_id, and has a fail function.

# Picture points of the shelf's targets.
readonly kCfgBook="50 100"
readonly kFirstBook="14 40"
readonly kLight="390 348"
readonly kStars="445 315"
# Where the pointer rests while a picture is compared: the wall, away from every target.
readonly kRest="600 300"
# The clock panel shows the host's time, which the headless runner cannot know.
readonly kClockPanel="rectangle 501,396 629,434"

# At the end: the scratch directory $root removed after a pass, kept after a failure.
remove_root_unless() {
  if [[ $1 -eq 0 ]]; then
    rm -rf "$root"
  else
    echo "kept for a look: $root" >&2
  fi
}

# Polls COMMAND... until it succeeds; false after the patience has run out.
poll() {
  local deadline=$((SECONDS + kPatience))
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}

# The 640 x 480 area in the window: its whole scale factor and the letterbox's offset.
placement() {
  local WIDTH HEIGHT
  eval "$(xdotool getwindowgeometry --shell "$window_id" | grep -E '^(WIDTH|HEIGHT)=')"
  scale=$((WIDTH / 640 < HEIGHT / 480 ? WIDTH / 640 : HEIGHT / 480))
  ((scale >= 1)) || fail "the window is ${WIDTH}x${HEIGHT}, smaller than the picture"
  offset_x=$(((WIDTH - 640 * scale) / 2))
  offset_y=$(((HEIGHT - 480 * scale) / 2))
}

# A picture point as the window point at the middle of its scaled pixel.
pointer_to() {
  placement
  xdotool mousemove --window "$window_id" \
    $((offset_x + $1 * scale + scale / 2)) $((offset_y + $2 * scale + scale / 2))
}

# The window's picture, scaled down by its factor, the clock panel blacked out unless
# the picture is the console's ("console-" pictures), which has none.
grab() {
  placement
  local mask=(-fill black -draw "$kClockPanel")
  [[ $(basename "$1") == console-* ]] && mask=()
  import -window "$window_id" png:- 2>/dev/null |
    convert - -crop "$((640 * scale))x$((480 * scale))+$offset_x+$offset_y" +repage \
      -sample 640x480 "${mask[@]}" "png24:$1" 2>/dev/null
}
