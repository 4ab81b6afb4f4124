# SPDX-License-Identifier: GPL-2.0-or-later
# Bash completion for quirdex, TomeRack's shelf tool: its subcommands, their options, file
# names where a file is asked for, and the desktop IDs of the applications add takes.
_quirdex() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
  local command="" i
  for ((i = 1; i < COMP_CWORD; i++)); do
    case ${COMP_WORDS[i]} in
      --file) ((i++)) ;;
      -*) ;;
      *) command=${COMP_WORDS[i]} && break ;;
    esac
  done
  local words
  case $command in
    "") words="list show set clear code export import check apps add --file --user --help --version" ;;
    list) words="--all --bytes --help" ;;
    show) words="--bytes --help" ;;
    set) words="--name --drive --dir --command --bytes --help" ;;
    clear | check) words="--help" ;;
    code) words="--clear --set --bytes --help" ;;
    export) words="--include-code --help" ;;
    import) words="--bytes --help" ;;
    apps) words="--all --help" ;;
    add) words="--slot --force --name --help" ;;
  esac
  if [[ $prev == --file || ($command == import && $cur != -*) ||
    ($command == add && $cur == */*) ]]; then
    mapfile -t COMPREPLY < <(compgen -f -- "$cur")
  elif [[ $command == add && $prev != --slot && $prev != --name && $cur != -* ]]; then
    local ids
    ids=$("${COMP_WORDS[0]}" apps --all 2>/dev/null | cut -f1)
    mapfile -t COMPREPLY < <(compgen -W "$ids" -- "$cur")
  else
    mapfile -t COMPREPLY < <(compgen -W "$words" -- "$cur")
  fi
}
complete -o filenames -F _quirdex quirdex
