#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# quirdex.exe apps and add under Wine, over shortcuts made here by the shell's own link
# object (Windows Script Host's WScript.Shell): the user's Programs folder before all
# users', a shortcut's target, arguments and working folder (with a variable), a hidden one;
# then hostile arguments, which a book gives its program as Explorer would, word for word,
# with no command of cmd.exe's run beside it, or which add refuses.
#
#   apps_test.sh QUIRDEX.EXE ARGUMENTWORDS.EXE
set -euo pipefail

quirdex=$(realpath "$1")
argument_words=$(realpath "$2")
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
# SpecialFolders("Programs"), so the folders come from the environment above; the
# arguments too, which Wine's command line would quote its own way.
cat >"$root/shortcut.js" <<'EOF'
var shell = new ActiveXObject("WScript.Shell");
var link = shell.CreateShortcut(WScript.Arguments.Item(0));
link.TargetPath = WScript.Arguments.Item(1);
link.Arguments = shell.Environment("PROCESS").Item("SHORTCUT_ARGUMENTS");
link.WorkingDirectory = WScript.Arguments.Item(2);
link.Save();
EOF
shortcut() {
  mkdir -p "$(dirname "$(unix_path "$1")")"
  SHORTCUT_ARGUMENTS=$3 wine wscript "$(winepath -w "$root/shortcut.js")" "$1" "$2" "$4"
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
slot_of_other_names=3
shortcut "$all_programs\\Блокнот.lnk" 'C:\windows\notepad.exe' '' ''
shortcut "$all_programs\\Notepad – Editor.lnk" 'C:\windows\notepad.exe' '' ''
for name in 'Блокнот' 'Notepad – Editor'; do
  slot=$((slot_of_other_names++))
  q add "$name" --slot $slot >/dev/null 2>"$root/add.err" ||
    fail "add of '$name' failed: $(cat "$root/add.err")"
done
names=$(q list | cut -f1,3 | grep -E "^[34]$tab" || true)
[[ $names == "3$tab???????"$'\n'"4${tab}Notepad" ]] || fail "list after add of other names gave: $names"

# Each book's command run as TomeRack runs it, in its folder. (Run expands variables in
# the line it is given, as cmd.exe would; no line here holds two %.)
cat >"$root/run.js" <<'EOF'
var shell = new ActiveXObject("WScript.Shell");
var line = shell.Environment("PROCESS").Item("BOOK_COMMAND");
WScript.Quit(shell.Run('cmd.exe /d /s /c "' + line + '"', 0, true));
EOF
# A command of cmd.exe's that ran writes the canary.
canary='C:\canary.txt'
inject="echo INJECTED > $canary"
injected=$'echo\nINJECTED\n>\nC:\\canary.txt'
# A shortcut's arguments, and the words its program gets (one a line), or "refused".
hostile=(
  "x & $inject" $'x\n&\n'"$injected"
  "x | $inject" $'x\n|\n'"$injected"
  "\"a b\" && $inject" $'a b\n&&\n'"$injected"
  "\"x & y\" ^ (z) <in >$canary" $'x & y\n^\n(z)\n<in\n>C:\\canary.txt'
  "\"open & $inject" "open & $inject"
  "\\\"x & $inject" $'"x\n&\n'"$injected"
  'a^b 100% done' $'a^b\n100%\ndone'
  "%TEMP% & $inject" refused
  '"%TEMP%"' refused
  $'a\nb & '"$inject" refused
)
# The program's own path, with cmd.exe's specials in it, is one word.
odd_folder='C:\R&D (x)'
words_folder='C:\words'
for folder in "$odd_folder" "$words_folder"; do
  mkdir -p "$(unix_path "$folder")"
  cp "$argument_words" "$(unix_path "$folder")/"
done
hostile+=("a&b" "a&b")
rows=$((${#hostile[@]} / 2))
for ((row = 0; row < rows; ++row)); do
  arguments=${hostile[2 * row]}
  wanted=${hostile[2 * row + 1]}
  target="$words_folder\\argumentwords.exe"
  ((row < rows - 1)) || target="$odd_folder\\argumentwords.exe"
  slot=$((60 + row))
  shortcut "$user_programs\\Hostile\\$row.lnk" "$target" "$arguments" "$words_folder"
  status=0
  wine "$quirdex" add "Hostile\\$row" --slot $slot >/dev/null 2>"$root/add.err" || status=$?
  if [[ $wanted == refused ]]; then
    [[ $status -eq 2 ]] || fail "add took the arguments '$arguments' (status $status)"
    grep -q "cmd.exe" "$root/add.err" || fail "add refused '$arguments' saying: $(cat "$root/add.err")"
    continue
  fi
  [[ $status -eq 0 ]] || fail "add of '$arguments' failed: $(cat "$root/add.err")"
  command=$(q list | awk -F '\t' -v slot=$slot '$1 == slot { print $6 }')
  words="$(unix_path "$words_folder")/words.txt"
  rm -f "$words"
  (cd "$(unix_path "$words_folder")" &&
    BOOK_COMMAND=$command wine wscript "$(winepath -w "$root/run.js")") ||
    fail "the book of '$arguments' failed: $command"
  [[ ! -e $(unix_path "$canary") ]] || fail "the book of '$arguments' ran a command: $command"
  [[ $(cat "$words") == "$wanted" ]] ||
    fail "the book of '$arguments' ($command) gave the words: $(cat "$words")"
done
echo "apps and add read the Start Menu's shortcuts; their arguments stay arguments"
