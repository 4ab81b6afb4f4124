#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The Linux window's scenarios that apply on Windows, played by tomerack.exe under Wine in
# a private Xvfb with openbox managing the windows: each picture the window must show is
# the one the build machine's headless runner gives for the same input.
#
#   scenario_test.sh configure|gui|interrupt|console TOMERACK.EXE QUIRDEX.EXE TOMERACK-SIM CONSOLETEXT.EXE
#
# configure  CFG, a book, its four answers typed into the monitor, the stars: the shelf
#            file holds them (quirdex.exe list) and the shelf shows the name
# gui        a book's notepad comes up in front, active, while TomeRack's window is
#            hidden; closing notepad brings the shelf back in front
# interrupt  Ctrl+C typed into the console of a book's long command ends the command;
#            TomeRack stays and shows the shelf again
# console    the book's output is in its console, read back by CONSOLETEXT.EXE, and its
#            failure held there until a key, Ctrl+C among them, which ends no TomeRack; the
#            console stays for the next book, emptied, and the return prints nothing there
set -euo pipefail
export LC_ALL=C.UTF-8

scenario=$1
tomerack=$(realpath "$2")
quirdex=$(realpath "$3")
sim=$(realpath "$4")
console_text=$(realpath "$5")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../../scripts/xvfb.sh"
source "$here/../../scripts/wine.sh"
source "$here/../window/window_lib.sh"
source "$here/wine_window_lib.sh"

readonly kTestName="wine.$scenario"
# Wine's first start of a window takes a while; generous.
readonly kPatience=60

root=$(mktemp -d "/tmp/tomerack-wine-$scenario.XXXXXX")
home="$root/home"
mkdir "$home" "$root/sim"
# The book's folder, on Wine's drive C once the prefix is made.
book=
window_pid=
window_id=
window_manager_pid=

trap cleanup EXIT

# The topmost of the managed windows is the active one, and its name matches PATTERN.
in_front() {
  local active top
  active=$(xdotool getactivewindow 2>/dev/null) || return 1
  [[ $(xdotool getwindowname "$active") =~ $1 ]] || return 1
  top=$(xprop -root _NET_CLIENT_LIST_STACKING | grep -o '0x[0-9a-f]*' | tail -n 1)
  ((top == active))
}

# While a book's command runs, TomeRack's window is hidden and the console (titled with
# the book's name) or the command's own window is in front.
shelf_hidden() {
  window_alive || fail "tomerack.exe ended while the book's command ran"
  [[ -z $(xdotool search --onlyvisible --name '^TomeRack$' 2>/dev/null) ]]
}
readonly kConsoleName='^DEMO$'

await_shelf() {
  poll find_window || fail "the shelf did not come back after ${kPatience} s"
}

# The steps are window_lib.sh's; here the runner's wait ends with a book's command, and
# quit asks tomerack.exe to end with status 0.

run_sim() {
  sim_script "$root/sim" >"$root/sim.script"
  play_sim_script "$root/sim"
}

# The runner plays the steps first, then the window.
play() {
  run_sim
  (cd "$home" && exec wine "$tomerack") >"$root/window.out" 2>"$root/window.err" &
  window_pid=$!
  poll find_window || fail "no window titled TomeRack after ${kPatience} s"
  play_window
}

# Book 1 as DEMO: for the window in C:\book running COMMAND, for the runner RUNNER'S (else
# one that ends at once) in a directory it has.
seed_books() {
  (cd "$home" && wine "$quirdex" set 1 --name DEMO --drive C --dir book --command "$1") ||
    fail "quirdex.exe set failed"
  local linux_dir=${root#/}/sim
  (cd "$root/sim" && wine "$quirdex" set 1 --name DEMO --drive C --dir "${linux_dir//\//\\}" \
    --command "${2:-true}") || fail "quirdex.exe set failed for the runner"
}

# --- scenarios ---------------------------------------------------------------------

readonly kAnswers=(DEMO C book 'echo ready')

configure() {
  step move $kRest
  step expect shelf
  step click $kCfgBook
  step expect configuration
  step click $kFirstBook
  local answer
  for answer in "${kAnswers[@]}"; do
    # Each caption stands for a second before the answer is read.
    step wait 1
    step expect "question-${answer// /-}"
    step type "$answer"
    step key Enter
  done
  step expect stored
  step click $kStars
  step move $kRest
  step expect shelf-with-demo
  step quit
  play
  local listing wanted
  listing=$(cd "$home" && wine "$quirdex" list | tr -d '\r')
  wanted=$(printf '1\t1\t%s\t%s\t%s\t%s' "${kAnswers[@]}")
  [[ $listing == "$wanted" ]] || fail "quirdex.exe list shows '$listing', not '$wanted'"
}

gui() {
  seed_books notepad
  step move $kRest
  step expect shelf
  step click $kFirstBook
  step window "poll in_front ' - Notepad$' || fail 'notepad is not the active window in front'"
  step window "shelf_hidden || fail 'the shelf is shown beside notepad'"
  # Closed as the user closes it; the window manager asks notepad to go.
  step window xdotool key alt+F4
  step wait 10
  step window await_shelf
  step move $kRest
  step expect shelf-again
  step window "poll in_front '^TomeRack$' || fail 'the shelf is not in front again'"
  step quit
  play
}

interrupt() {
  seed_books 'echo.>started & ping -n 3600 127.0.0.1 >nul & echo.>finished'
  step move $kRest
  step expect shelf
  # Twice: the first interrupt leaves TomeRack ready for the next. (Wine's console sends
  # no Ctrl+Break for the keyboard's: the handler's unit test covers that event.)
  local round
  for round in 1 2; do
    step click $kFirstBook
    step window "poll test -e '$book/started' || fail 'the book did not start'"
    # cmd.exe goes on to the ping after its echo.
    step window sleep 1
    step window "poll in_front '$kConsoleName' || fail 'the console is not in front'"
    step window "shelf_hidden || fail 'the shelf is shown while the command runs'"
    step window xdotool key ctrl+c
    # The ping would wait an hour.
    step wait 10
    step window await_shelf
    step move $kRest
    step expect shelf-again
    step window "[[ ! -e '$book/finished' ]] || fail 'the command line went on after Ctrl+C'"
    step window rm "'$book/started'"
  done
  step quit
  play
}

readonly kNotes=("TomeRack's notes" 'line two' '  and an indented third')

# Twice: the book's notes and its console read back, then its failure held until a key.
console() {
  printf '%s\r\n' "${kNotes[@]}" >"$book/notes.txt"
  seed_books "type notes.txt & $(winepath -w "$console_text") screen.txt & exit 3" 'exit 3'
  step move $kRest
  step expect shelf
  local round
  for round in first second; do
    step click $kFirstBook
    step wait 10
    step window await_hold
    if [[ $round == first ]]; then
      # Ctrl+C at the console's prompt is the window's key like any other, and ends no
      # TomeRack; the runner's is the x, which the shelf ignores.
      step window xdotool key ctrl+c
      step window await_shelf
    fi
    step key x
    step window await_shelf
    step move $kRest
    step expect shelf-again
    step window "mv '$book/screen.txt' '$book/$round.txt'"
  done
  step quit
  play
  local notes
  notes=$(printf '%s\n' "${kNotes[@]}")
  [[ $(cat "$book/first.txt") == "$notes" ]] ||
    fail "the console showed, for the first book: $(cat "$book/first.txt")"
  # The console is kept for the next command, emptied: neither the lines held nor the
  # return between show there.
  [[ $(cat "$book/second.txt") == "$notes" ]] ||
    fail "the console showed, for the second book: $(cat "$book/second.txt")"
}

# The console is in front, the shelf hidden, once the command has read it. TomeRack
# empties the console's input before it waits for the key: a second for that.
await_hold() {
  poll test -e "$book/screen.txt" || fail "the book's command did not read its console"
  poll in_front "$kConsoleName" || fail "the console is not in front"
  shelf_hidden || fail "the shelf is shown while the failure is held"
  sleep 1
}

case $scenario in
  configure | gui | interrupt | console) ;;
  *) echo "usage: scenario_test.sh configure|gui|interrupt|console" \
       "TOMERACK.EXE QUIRDEX.EXE TOMERACK-SIM CONSOLETEXT.EXE" >&2
     exit 2 ;;
esac
xvfb_start "$root" || exit 1
wine_start "$root" || fail "no Wine prefix (see $root/wine.log)"
book="$WINEPREFIX/drive_c/book"
mkdir "$book"
start_window_manager
"$scenario"
echo "ok: wine.$scenario"
