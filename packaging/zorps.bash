# SPDX-License-Identifier: MIT
# bash completion for zorps, The Game of Zorps. Installed as
# share/bash-completion/completions/zorps, where bash-completion loads it the
# first time the command is completed.
#
# The game takes one option or none; an option given is never offered again,
# and nothing is offered beside one that stands alone.

# The options, and for each the options it may be given with.
_zorps_options='--help --version --stats --daily'
declare -A _zorps_beside=()

_zorps() {
  local cur=${COMP_WORDS[COMP_CWORD]} i option given=() offer
  COMPREPLY=()
  for ((i = 1; i < COMP_CWORD; i++)); do given+=("${COMP_WORDS[i]}"); done
  # No option but those that go with every one given.
  offer=$_zorps_options
  for option in "${given[@]}"; do
    offer=" ${_zorps_beside[$option]:-} "
    local kept='' o
    for o in $offer; do
      [[ " ${given[*]} " == *" $o "* ]] || kept+="$o "
    done
    offer=$kept
  done
  for option in $offer; do
    [[ $option == "$cur"* ]] && COMPREPLY+=("$option")
  done
  return 0
}
complete -F _zorps zorps
