#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The installer under Wine, in a prefix and an Xvfb of its own: msiexec /i /qn installs
# both programs into Program Files\TomeRack, with App Paths and an uninstall entry naming
# the version and the publisher; the Start Menu's "TomeRack" starts the user's own shelf
# (%APPDATA%\tomerack, not the folder it was started from), whose book runs; a newer
# installer of the same upgrade code replaces it; msiexec /x /qn removes it all but the
# user's shelf.
#
#   installer_test.sh BUILD-DIR VERSION
set -euo pipefail
export LC_ALL=C.UTF-8

build=$(realpath "$1")
version=$2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../../scripts/xvfb.sh"
source "$here/../../scripts/wine.sh"
source "$here/../window/window_lib.sh"
source "$here/wine_window_lib.sh"

readonly kTestName=wine.installer
# Wine's first start of a window, and msiexec, take a while; generous.
readonly kPatience=60
readonly kNewer=99.0.0

root=$(mktemp -d /tmp/tomerack-installer.XXXXXX)
window_pid=
window_id=
window_manager_pid=
trap cleanup EXIT

windows_path() { wine cmd /c echo "$1" | tr -d '\r'; }
unix_path() { winepath -u "$1" 2>/dev/null; }
registry() { wine reg query "$@" 2>/dev/null | tr -d '\r'; }

readonly kUninstall='HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall'
readonly kAppPaths='HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\App Paths'

# The uninstall entries named TomeRack: each one's version and publisher on a line.
entries() {
  registry "$kUninstall" /s | awk '
    /^HKEY/ { if (name == "TomeRack") print version, publisher; name = version = publisher = "" }
    $1 == "DisplayName" { name = $3 }
    $1 == "DisplayVersion" { version = $3 }
    $1 == "Publisher" { publisher = substr($0, index($0, "REG_SZ") + 10) }
    END { if (name == "TomeRack") print version, publisher }'
}

msi() {
  wine msiexec "$1" "$(winepath -w "$2")" /qn || fail "msiexec $1 $2 ended with $?"
}

# The same installer as a newer version: the build's staged files, another version.
newer_installer() {
  cp -r "$build/msi" "$root/newer"
  (cd "$root/newer" && wixl --arch x64 --define Version=$kNewer --output "$root/newer.msi" \
    "$here/../../packaging/windows/tomerack.wxs") || fail "wixl could not build $kNewer"
}

# The Start Menu's TomeRack, as the shell starts it: TomeRack's window of the user's shelf.
start_from_menu() {
  local shortcut
  shortcut=$(find "$WINEPREFIX/drive_c" -path '*Start Menu/Programs/TomeRack.lnk' | head -n 1)
  [[ -n $shortcut ]] || fail "no TomeRack.lnk in a Start Menu"
  mkdir -p "$root/elsewhere"
  (cd "$root/elsewhere" && wine start /unix "$shortcut") || fail "the shortcut did not start"
  poll tomerack_running || fail "no tomerack.exe after ${kPatience} s"
  poll find_window || fail "no window titled TomeRack after ${kPatience} s"
  settle
}
# The shelf is drawn a moment after the window shows.
settle() { sleep 2; }
tomerack_running() {
  window_pid=$(pgrep -n -f 'TomeRack\\tomerack\.exe' || true)
  [[ -n $window_pid ]]
}

xvfb_start "$root" || exit 1
wine_start "$root" || fail "no Wine prefix (see $root/wine.log)"
start_window_manager

msi /i "$build/TomeRack-$version-windows-x64.msi"
program_files="$(unix_path 'C:\Program Files')/TomeRack"
listed=$(cd "$program_files" && ls | xargs)
[[ $listed == "LICENSE.txt README.txt quirdex.exe tomerack.exe" ]] ||
  fail "Program Files\\TomeRack holds: $listed"
for program in quirdex tomerack; do
  registry "$kAppPaths\\$program.exe" /ve | grep -qF "C:\\Program Files\\TomeRack\\$program.exe" ||
    fail "App Paths has no $program.exe: $(registry "$kAppPaths\\$program.exe" /ve)"
done
[[ $(entries) == "$version TomeRack developers" ]] || fail "the uninstall entries: $(entries)"

# The shortcuts as the shell reads them, by the installed quirdex.exe.
quirdex="$program_files/quirdex.exe"
tab=$'\t'
command='"C:\Program Files\TomeRack\tomerack.exe" --user'
shortcuts=$(wine "$quirdex" apps | tr -d '\r' | grep '^TomeRack' || true)
[[ $shortcuts == "TomeRack${tab}TomeRack${tab}$command"$'\n'"TomeRack (keyboard)${tab}TomeRack (keyboard)${tab}$command --keys" ]] ||
  fail "the Start Menu's TomeRack shortcuts: $shortcuts"

# A book added of the shortcut is one check finds nothing wrong with.
added="$(winepath -w "$root")\\added.odf"
wine "$quirdex" --file "$added" add TomeRack >/dev/null 2>&1 || fail "quirdex.exe add TomeRack"
wine "$quirdex" --file "$added" check >"$root/check.out" 2>&1 ||
  fail "check of the shortcut's book: $(tr -d '\r' <"$root/check.out")"

# The user's shelf, with a book that leaves a mark.
shelf="$(unix_path "$(windows_path '%APPDATA%')")/tomerack"
mark="$(unix_path 'C:\')book-ran.txt"
mkdir -p "$shelf"
wine "$quirdex" --user set 1 --name DEMO --drive C --dir windows --command 'echo.>C:\book-ran.txt' ||
  fail "quirdex.exe --user set"
start_from_menu
pointer_to $kFirstBook
xdotool click 1
poll test -e "$mark" || fail "the book of the user's shelf did not run"
poll find_window || fail "the shelf did not come back after the book"
settle
pointer_to $kStars
xdotool click 1
poll test ! -e "/proc/$window_pid" || fail "tomerack.exe did not end at the stars"
[[ ! -e $root/elsewhere/QUIRDEX.ODF ]] || fail "the shortcut's TomeRack made a shelf where it started"

newer_installer
msi /i "$root/newer.msi"
[[ $(entries) == "$kNewer TomeRack developers" ]] || fail "after the upgrade, the entries: $(entries)"

msi /x "$root/newer.msi"
[[ ! -e $program_files ]] || fail "Program Files\\TomeRack stays: $(ls "$program_files")"
leftover=$(find "$WINEPREFIX/drive_c" -path '*Start Menu/Programs/TomeRack*' | head -n 1)
[[ -z $leftover ]] || fail "a shortcut stays: $leftover"
[[ -z $(entries) ]] || fail "an uninstall entry stays: $(entries)"
! wine reg query "$kAppPaths\\quirdex.exe" >/dev/null 2>&1 || fail "App Paths keeps quirdex.exe"
[[ -s $shelf/QUIRDEX.ODF ]] || fail "the user's shelf went with the program"
echo "ok: installer"
