#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# quirdex.exe apps and add under Wine, over shortcuts made here by the shell's own link
# object (Windows Script Host's WScript.Shell): the user's Programs folder before all
# users', a shortcut's target, arguments and working folder (with a variable), a hidden one.
#
#   apps_test.sh QUIRDEX.EXE
set -euo pipefail

quirdex=$(realpath "$1")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../../scripts/wine.sh"

root=$(mktemp -d /tmp/tomerack-apps.XXXXXX)
cleanup() {
  local status=$?
  wine_stop
  [[ $status -eq 0 ]] && rm -rf "$root"
  [[ $status -eq 0 ]] || echo "kept $root" >&2
}
trap cleanup EXIT
wine_start "$root" || { cat "$root/wine.log" >&2; exit 1; }

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Wine's own paths, as Windows names them and as they lie on this machine.
windows_path() { wine cmd /c echo "$1" | tr -d '\r'; }
unix_path() { winepath -u "$1" 2>/dev/null; }
user_programs="$(windows_path '%APPDATA%')\\Microsoft\\Windows\\Start Menu\\Programs"
all_programs="$(windows_path '%ProgramData%')\\Microsoft\\Windows\\Start Menu\\Programs"
home=$(windows_path '%USERPROFILE%')
home_book=${home#C:\\}

# The shortcut maker: FILE TARGET ARGUMENTS FOLDER. Wine's script host has no
# SpecialFolders("Programs"), so the folders come from the environment above.
cat >"$root/shortcut.js" <<'EOF'
var shell = new ActiveXObject("WScript.Shell");
var link = shell.CreateShortcut(WScript.Arguments.Item(0));
link.TargetPath = WScript.Arguments.Item(1);
link.Arguments = WScript.Arguments.Item(2);
link.WorkingDirectory = WScript.Arguments.Item(3);
link.Save();
EOF
shortcut() {
  mkdir -p "$(dirname "$(unix_path "$1")")"
  wine wscript "$(winepath -w "$root/shortcut.js")" "$@"
  [[ -f $(unix_path "$1") ]] || fail "no shortcut made at $1"
}

program='C:\Program Files\My App\beta.exe'
mkdir -p "$(dirname "$(unix_path "$program")")"
: >"$(unix_path "$program")"
shortcut "$user_programs\\Tools\\My Editor.lnk" "$program" '/a "two words.txt"' '%PUBLIC%'
shortcut "$all_programs\\Tools\\My Editor.lnk" 'C:\windows\notepad.exe' '' ''
shortcut "$all_programs\\Notes.lnk" 'C:\windows\notepad.exe' '' ''
shortcut "$all_programs\\Secret.lnk" 'C:\windows\notepad.exe' '/s' ''
wine cmd /c attrib +h "$all_programs\\Secret.lnk"

cd "$root"
q() { wine "$quirdex" "$@" | tr -d '\r'; }
tab=$'\t'
notes="Notes${tab}Notes${tab}C:\\windows\\notepad.exe"
secret="Secret${tab}Secret${tab}C:\\windows\\notepad.exe /s"
editor="Tools\\My Editor${tab}My Editor${tab}\"$program\" /a \"two words.txt\""
shown=$(q apps)
[[ $shown == "$notes"$'\n'"$editor" ]] || fail "apps gave: $shown"
all=$(q apps --all)
[[ $all == "$notes$tab"$'\n'"$secret${tab}Hidden"$'\n'"$editor$tab" ]] || fail "apps --all gave: $all"

q add 'tools\my editor' >/dev/null
q add "$(winepath -w "$(unix_path "$all_programs\\Notes.lnk")")" --slot 45 >/dev/null 2>&1
listed=$(q list)
expected="1${tab}1${tab}My Edito${tab}C${tab}users\\Public${tab}\"$program\" /a \"two words.txt\""
expected+=$'\n'"45${tab}2${tab}Note${tab}C${tab}$home_book${tab}C:\\windows\\notepad.exe"
[[ $listed == "$expected" ]] || fail "list after add gave: $listed"

status=0
wine "$quirdex" add Missing >/dev/null 2>&1 || status=$?
[[ $status -eq 2 ]] || fail "add of a missing shortcut ended with $status"

# A name code page 437 cannot write goes on a book as the console shows it, and only the
# letters the spine keeps count.
export LC_ALL=C.UTF-8
shortcut "$all_programs\\Блокнот.lnk" 'C:\windows\notepad.exe' '' ''
shortcut "$all_programs\\Notepad – Editor.lnk" 'C:\windows\notepad.exe' '' ''
q add 'Блокнот' --slot 3 >/dev/null
q add 'Notepad – Editor' --slot 4 >/dev/null 2>&1
names=$(q list | cut -f1,3 | grep -E "^[34]$tab")
[[ $names == "3$tab???????"$'\n'"4${tab}Notepad" ]] || fail "list after add of other names gave: $names"

echo "apps and add read the Start Menu's shortcuts"
