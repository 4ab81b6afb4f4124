# SPDX-License-Identifier: GPL-2.0-or-later
# Sourced by the tests of tomerack.exe's window under Wine, after tests/window_lib.sh: the
# end of the scratch directory, the failure, the window found and compared with the
# headless runner's pictures in $root/sim. The caller names itself in kTestName and sets
# root, window_pid (the window's process, once started) and, when it starts openbox,
# window_manager_pid.

cleanup() {
  local status=$?
  wine_stop
  stop_child "${window_manager_pid:-}"
  xvfb_stop
  remove_root_unless "$status"
}

fail() {
  echo "FAIL ($kTestName): $*" >&2
  import -window root "$root/at-failure.png" 2>/dev/null &&
    echo "the screen at the failure: $root/at-failure.png" >&2
  [[ -s $root/window.err ]] && sed 's/^/  /' "$root/window.err" >&2
  exit 1
}

window_alive() {
  [[ -n $window_pid ]] && kill -0 "$window_pid" 2>/dev/null
}

find_window() {
  window_alive || fail "tomerack.exe ended"
  window_id=$(xdotool search --onlyvisible --name '^TomeRack$' 2>/dev/null | head -n 1)
  [[ -n $window_id ]]
}

shows() {
  find_window || return 1
  grab "$2" || return 1
  differing=$(compare -metric AE "$1" "$2" null: 2>&1)
}

expect_picture() {
  local wanted="$root/sim/$1.png" seen="$root/$1.window.png"
  poll shows "$wanted" "$seen" ||
    fail "the window does not show '$1': ${differing:-all} pixels differ ($wanted, $seen)"
}

# tomerack.exe ends at the stars, with status 0.
await_end() {
  poll test ! -e "/proc/$window_pid" || fail "tomerack.exe did not end at the stars"
  wait "$window_pid" || fail "tomerack.exe ended with status $?"
  window_pid=
}
