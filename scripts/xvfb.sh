# SPDX-License-Identifier: GPL-2.0-or-later
# Sourced by the window tests and the benchmarks: a private X server of their own.
#
#   xvfb_start DIR    starts Xvfb on the first free display from :50 to :99 and exports
#                     DISPLAY; its log goes to DIR/xvfb.log
#   xvfb_stop         ends it
#
# A display counts as free when it has neither a lock nor a socket, in the file system or
# in the abstract namespace, where Xlib looks first. Scripts starting at once take turns
# (flock) from the choice until their server is ready: two servers trying one display
# would fail each other, the loser removing the winner's lock.
#
# The server never resets (-noreset): by default it does when its last client goes, and
# a client that connects meanwhile is refused, as the window was while a poll's xdotool
# had just gone.

# The server's screen: room for the window at twice its size.
XVFB_SCREEN=1280x1024x24
# The Xvfb process, once started.
xvfb_pid=

# Where the scripts of this machine take turns at choosing a display.
XVFB_TURN=/tmp/tomerack-xvfb.turn

# The turn is held on descriptor 9, which the server must not inherit.
xvfb_start() {
  exec 9>>"$XVFB_TURN"
  flock 9
  xvfb_choose "$@"
  local chosen=$?
  exec 9>&-
  return $chosen
}

xvfb_choose() {
  local dir=$1 display ready
  for display in $(seq 50 99); do
    [[ -e /tmp/.X$display-lock || -e /tmp/.X11-unix/X$display ]] && continue
    grep -q "@/tmp/.X11-unix/X$display\$" /proc/net/unix && continue
    ready="$dir/xvfb-ready"
    : >"$ready"
    Xvfb ":$display" -nolisten tcp -noreset -screen 0 "$XVFB_SCREEN" -displayfd 3 \
      3>"$ready" 9>&- >>"$dir/xvfb.log" 2>&1 &
    xvfb_pid=$!
    # Xvfb writes the display's number once it accepts connections, or ends when the
    # display is taken.
    for _ in $(seq 200); do
      if [[ -s $ready ]]; then
        export DISPLAY=":$display"
        return 0
      fi
      xvfb_running || break
      sleep 0.05
    done
    xvfb_stop
  done
  echo "no free display for Xvfb from :50 to :99 (see $dir/xvfb.log)" >&2
  return 1
}

xvfb_stop() {
  [[ -n $xvfb_pid ]] || return 0
  ! xvfb_running || kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=
}

# Whether the server is still this shell's child: once it has ended, the shell has reaped
# it, and its number may be another process's, which no signal must reach.
xvfb_running() {
  (($(ps -o ppid= -p "$xvfb_pid" 2>/dev/null || echo 0) == $$))
}
