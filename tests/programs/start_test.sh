#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Where TomeRack keeps its shelf, as its command line chooses: the current directory,
# --dir DIR, or --user (the menu's), which quirdex --user reaches too; and the command
# line's answers without a display.
#
#   start_test.sh TOMERACK QUIRDEX VERSION
set -euo pipefail

tomerack=$(realpath "$1")
quirdex=$(realpath "$2")
version=$3

# How long a start may take to write its shelf: generous, for sanitizer builds.
readonly kPatience=30
# The home directory's record: 128 bytes into the shelf, after a 2-byte length.
readonly kHomeDirOffset=130

scratch=$(mktemp -d /tmp/tomerack-start.XXXXXX)
started=
failures=0
cleanup() {
  [[ -z $started ]] || kill "$started" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# A run with no display and a scratch HOME; XDG_CONFIG_HOME only as a case gives it.
bare() {
  env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_CONFIG_HOME HOME="$scratch/home" "$@"
}

mkdir -p "$scratch/home" "$scratch/cwd" "$scratch/given"

# The command line alone: arguments, exit status, and what the output must hold.
#   status  stream  expected text      arguments
answers=(
  "0 out tomerack_$version         --version"
  "0 out --user                    --help"
  "0 out opens_full_screen         --help"
  "1 err No_such_file_or_directory --dir $scratch/none"
  "2 err excludes                  --dir $scratch/given --user"
  "2 err --frobnicate              --frobnicate"
  "1 err open_its_window:_there_is_no_display"
)
for answer in "${answers[@]}"; do
  read -r status stream text args <<<"$answer"
  text=${text//_/ }
  got=0
  (cd "$scratch/cwd" && bare "$tomerack" $args) >"$scratch/out" 2>"$scratch/err" || got=$?
  [[ $got == "$status" ]] || fail "tomerack $args: exit status $got, not $status"
  grep -q -- "$text" "$scratch/$stream" || fail "tomerack $args: no \"$text\" on std$stream"
done

# The bash completion offers the long options --help lists, and directories after --dir.
completion=$(dirname "${BASH_SOURCE[0]}")/../../programs/tomerack/tomerack.bash
completions() {
  bash -c 'source "$1"; COMP_WORDS=($2); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _tomerack
    printf "%s\n" "${COMPREPLY[@]}" | sort' _ "$completion" "$1"
}
listed=$(bare "$tomerack" --help | grep -o -- '--[a-z]*' | sort -u)
[[ $(completions "tomerack ''") == "$listed" ]] ||
  fail "the completion offers $(completions "tomerack ''" | xargs), --help lists $(xargs <<<"$listed")"
[[ $(cd "$scratch" && completions "tomerack --dir gi") == given ]] ||
  fail "the completion does not offer directories after --dir"

# Starts until the shelf is written; the window is SDL's offscreen one.
#   where the shelf must land                 XDG_CONFIG_HOME   arguments
starts=(
  "$scratch/cwd                               -                 "
  "$scratch/given                             -                 --dir $scratch/given"
  "$scratch/home/.config/tomerack             -                 --user"
  "$scratch/xdg/tomerack                      $scratch/xdg      --user"
)
for start in "${starts[@]}"; do
  read -r where config args <<<"$start"
  rm -f "$scratch"/cwd/QUIRDEX.*
  variable=()
  [[ $config == - ]] || variable=(XDG_CONFIG_HOME="$config")
  (cd "$scratch/cwd" && exec env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_CONFIG_HOME \
    HOME="$scratch/home" "${variable[@]}" SDL_VIDEODRIVER=offscreen "$tomerack" $args) &
  started=$!
  shelf=$where/QUIRDEX.ODF
  for _ in $(seq $((kPatience * 10))); do
    [[ -f $shelf && $(stat -c %s "$shelf") -gt $kHomeDirOffset ]] && break
    kill -0 "$started" 2>/dev/null || break
    sleep 0.1
  done
  kill "$started" 2>/dev/null || true
  wait "$started" 2>/dev/null || true
  started=
  if [[ ! -f $shelf ]]; then
    fail "tomerack $args: no shelf in $where"
    continue
  fi
  home=$(tail -c +$((kHomeDirOffset + 1)) "$shelf")
  [[ $home == "${where//\//\\}" ]] || fail "tomerack $args: the shelf's home directory is $home"
  [[ $where == "$scratch/cwd" || ! -e $scratch/cwd/QUIRDEX.ODF ]] ||
    fail "tomerack $args: a shelf in the current directory too"
done
[[ $(stat -c %a "$scratch/home/.config") == 700 ]] || fail "~/.config is not the owner's alone"

# quirdex --user works on the shelf the menu's start made.
bare "$quirdex" --user set 12 --name CALC --command bc || fail "quirdex --user set failed"
shelf=$scratch/home/.config/tomerack/QUIRDEX.ODF
bare "$quirdex" --file "$shelf" show 12 | grep -q CALC || fail "quirdex --user did not set the menu's shelf"
got=0
bare "$quirdex" --user --file "$shelf" list >/dev/null 2>&1 || got=$?
[[ $got == 2 ]] || fail "quirdex --user --file: exit status $got, not 2"

# On a new account quirdex --user makes the shelf's directory as TomeRack's start does,
# and a failure names the file it could not reach, which no argument named.
for fresh in "$scratch/fresh" "$scratch/unread"; do mkdir "$fresh"; done
env -u XDG_CONFIG_HOME HOME="$scratch/fresh" "$quirdex" --user set 2 --name NEW ||
  fail "quirdex --user set on a new account failed"
[[ $(stat -c %a "$scratch/fresh/.config/tomerack") == 700 ]] ||
  fail "quirdex --user made no private shelf directory"
err=$(env -u XDG_CONFIG_HOME HOME="$fresh" "$quirdex" --user list 2>&1 >/dev/null) || true
[[ $err == "quirdex: File not found: $fresh/.config/tomerack/QUIRDEX.ODF: "* ]] ||
  fail "quirdex --user list on a new account said: $err"
touch "$scratch/blocked"
err=$(env -u XDG_CONFIG_HOME HOME="$scratch/blocked" "$quirdex" --user list 2>&1) || true
[[ $err == "quirdex: Path/File access error: $scratch/blocked/.config/tomerack: Not a directory" ]] ||
  fail "quirdex --user under a HOME that is a file said: $err"

[[ $failures -eq 0 ]] && echo "all start cases passed"
exit $((failures > 0))
