#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Installs the Debian packages TomeRack needs for a purpose (build, test, bench), when missing.
set -euo pipefail

# The window has the X server scale its picture: Xlib, XRender and XCB on SDL's connection;
# on Wayland the window is the program's own and the compositor scales its picture
# (libwayland, wayland-protocols' shell, decorations and viewporter, xkbcommon's keymaps,
# libdecor's frame where the compositor draws none).
# A launcher's feedback for the window's start ends by libstartup-notification on X.
# quirdex reads the desktop's entries with GLib. The console's terminal type is compiled
# by ncurses' tic, and looked for by its libtinfo.
build=(build-essential cmake pkg-config libsdl2-dev libpng-dev zlib1g-dev console-data
  libcli11-dev nlohmann-json3-dev libvterm-dev libncurses-dev ncurses-bin libx11-dev
  libxcb-render0-dev libxrender-dev libstartup-notification0-dev libwayland-dev
  wayland-protocols libxkbcommon-dev libdecor-0-dev libglib2.0-dev)
# The window tests run the real window under Xvfb, drive it with xdotool, take its
# pictures with ImageMagick and make time run fast with faketime; openbox is the window
# manager that a command's own window must come up in front under, and x11-apps has
# the window it opens; xset (x11-xserver-utils) sets the server's screen saver and
# xssstate (suckless-tools) tells whether it has started. The install check validates
# the menu entry, the metainfo and the man pages, reads the window's icon with xprop
# (x11-utils), and builds the Debian package (dpkg-shlibdeps and file find its
# dependencies) for lintian. The console's terminal is compared with tmux's, cell by
# cell, and xclip gives the window's pastes.
# The Wayland test runs the window under a headless sway, types with wtype, clicks through
# sway's cursor on a virtual pointer of its own (tests/window/wayland), takes its
# pictures with grim and serves the clipboard with wl-copy (wl-clipboard); the kiosk test
# runs the session under a headless cage, then in cage's window on Xvfb: Debian's cage
# ends at its start when it cannot start Xwayland, yet neither depends on nor recommends
# xwayland. The nested test runs it under weston, kwin and mutter (with a D-Bus session of
# its own, dbus-daemon's), each in a window on Xvfb. The scripts find and end their own
# processes with procps. Speech hands a book's name to the real espeak-ng, which must
# read no option from it.
test=("${build[@]}" libgtest-dev libgmock-dev clang libclang-rt-14-dev procps espeak-ng
  xvfb xdotool imagemagick faketime openbox x11-apps x11-utils x11-xserver-utils suckless-tools
  desktop-file-utils appstream mandoc dpkg-dev file lintian tmux xclip
  sway grim wtype wl-clipboard cage xwayland
  weston kwin-wayland mutter dbus-daemon)
# The Windows build: MinGW-w64 cross-compiles it (with GoogleTest's source for its tests)
# and Wine runs it, its window under Xvfb, compared with the build machine's headless runner.
# Its resources are read back by icoutils and binutils' objdump (the window's icon by
# xprop of x11-utils), its zip by unzip; openbox manages the windows of a book's program.
# Its installer is built by msitools' wixl, and read back by msitools' msiinfo.
windows=("${build[@]}" g++-mingw-w64-x86-64 googletest wine wine64 xvfb xdotool imagemagick
  icoutils binutils unzip x11-utils openbox procps msitools wixl)
# The benchmarks measure rofi beside the window, under the same Xvfb, and count system
# calls with strace; the console's throughput beside tmux's and xterm's; under sway the
# window on Wayland beside it on Xwayland and fuzzel, and under weston in libdecor's frame.
bench=("${test[@]}" libbenchmark-dev rofi strace xterm fuzzel)
# The check on a new machine (scripts/check-fresh) makes a Debian root with mmdebstrap
# and shows the window started there on an Xvfb of this machine, taking its picture.
fresh=(mmdebstrap xvfb xdotool imagemagick)

case "${1:-build}" in
  build) wanted=("${build[@]}") ;;
  test) wanted=("${test[@]}") ;;
  bench) wanted=("${bench[@]}") ;;
  windows) wanted=("${windows[@]}") ;;
  fresh) wanted=("${fresh[@]}") ;;
  *) echo "usage: deps.sh build|test|bench|windows|fresh" >&2; exit 2 ;;
esac

missing=()
for package in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

if [[ $(id -u) -eq 0 ]]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "TomeRack needs these Debian packages: ${missing[*]}" >&2
  echo "Install them as root (apt-get install ${missing[*]}) and run this again." >&2
  exit 1
fi
echo "Installing ${missing[*]}"
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
