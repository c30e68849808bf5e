# SPDX-License-Identifier: MIT
# bash completion for zorps, The Game of Zorps. Installed as
# share/bash-completion/completions/zorps, where bash-completion loads it the
# first time the command is completed (sourced inside one of its functions:
# so this file defines the function alone, and keeps everything in it local).
#
# The game takes one option or none: --help, --version, --stats (then --json
# may follow) or --daily (then --share may follow), in either order; or
# --plain, alone or with --daily, in either order.

_zorps() {
  local cur=${COMP_WORDS[COMP_CWORD]} offer
  COMPREPLY=()
  case "${COMP_WORDS[*]:1:COMP_CWORD-1}" in
    '') offer='--help --version --stats --daily --plain' ;;
    --stats) offer=--json ;;
    --json) offer=--stats ;;
    --daily) offer='--share --plain' ;;
    --plain) offer=--daily ;;
    --share) offer=--daily ;;
    *) return 0 ;; # the options given stand alone
  esac
  mapfile -t COMPREPLY < <(compgen -W "$offer" -- "$cur")
  return 0
}
complete -F _zorps zorps
