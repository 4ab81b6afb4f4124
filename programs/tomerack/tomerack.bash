# SPDX-License-Identifier: GPL-2.0-or-later
# Bash completion for tomerack: its options, and directory names after --dir.
_tomerack() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
  if [[ $prev == --dir ]]; then
    mapfile -t COMPREPLY < <(compgen -d -- "$cur")
  else
    mapfile -t COMPREPLY < <(compgen -W "--dir --user --window --integer --keys --speak --help --version" -- "$cur")
  fi
}
complete -o filenames -F _tomerack tomerack
