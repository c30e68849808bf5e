# SPDX-License-Identifier: MIT
# bash completion for zorps-words, the word list tool of The Game of Zorps.
# Installed as share/bash-completion/completions/zorps-words, where
# bash-completion loads it the first time the command is completed.
#
# Completes the options before the command, the commands, each command's
# options (never one given already), file names (--file, --history, import),
# and the clues GUESS=COUNT: a partly typed guess from the words of the list
# (in the case typed), a whole guess with =0 to =5.

# The words of the line up to the cursor as typed: bash splits a word at "="
# (one of its word breaks), so "CRANE=2" reaches us as CRANE, = and 2; they
# are joined again where no blank stands between them. Sets _zorps_words_line
# (the joined words) and _zorps_words_cword (the index of the cursor's word).
_zorps_words_join() {
  local line=${COMP_LINE:0:COMP_POINT} i j=-1 word
  _zorps_words_line=()
  for ((i = 0; i <= COMP_CWORD; i++)); do
    word=${COMP_WORDS[i]}
    if ((j < 0)) || [[ $line == [[:blank:]]* ]]; then
      j=$((j + 1))
      _zorps_words_line[j]=
    fi
    line=${line#"${line%%[![:blank:]]*}"}
    _zorps_words_line[j]+=$word
    line=${line#"$word"}
  done
  _zorps_words_cword=$j
}

# Offers the words of the list that begin with the letters typed, each with
# "=" after it, in the case typed (the tool takes either).
_zorps_words_guesses() {
  local cmd=$1 typed=$3 upper word _zorps_words_path
  _zorps_words_unquote "$2"
  local list=$_zorps_words_path
  # shellcheck disable=SC2088 # a ~ as typed, which the shell did not expand
  [[ $list == "~/"* ]] && list=$HOME/${list#"~/"}
  upper=${typed^^}
  [[ $upper =~ ^[A-Z]{0,4}$ ]] || return 0
  # Only a regular file is read: a FIFO or a device would block the shell.
  [[ -f $list && -r $list ]] || return 0
  # grep sorts out the few among as many as 32,767 words; only words of five
  # letters A to Z come through, whatever else the file holds.
  while IFS= read -r word; do
    [[ $typed == *[a-z]* ]] && word=${word,,}
    COMPREPLY+=("$word=")
  done < <("$cmd" --file "$list" export 2>/dev/null | grep -E "^${upper}[A-Z]{$((5 - ${#upper}))}\$")
}

# A clue being typed: a guess, or a whole guess and its count.
_zorps_words_clue() {
  local cmd=$1 list=$2 cur=$3 guess n
  if [[ $cur == *=* ]]; then
    guess=${cur%%=*}
    [[ ${guess^^} =~ ^[A-Z]{5}$ ]] || return 0
    for n in 0 1 2 3 4 5; do
      [[ "$guess=$n" == "$cur"* ]] && COMPREPLY+=("$guess=$n")
    done
  elif [[ ${cur^^} =~ ^[A-Z]{5}$ ]]; then
    COMPREPLY=("$cur=")
  else
    _zorps_words_guesses "$cmd" "$list" "$cur"
  fi
  # Neither "CRANE=" nor "CRAN" is finished: no blank after it.
  [[ ${COMPREPLY[0]:-} == *= ]] && compopt -o nospace 2>/dev/null
  return 0
}

# A path as typed, without its quotes and backslashes (never through eval:
# the line is only text), into the variable _zorps_words_path.
_zorps_words_unquote() {
  local path=${1#[\"\']}
  path=${path%[\"\']}
  _zorps_words_path=${path//\\/}
}

# File names, for --file and import.
_zorps_words_files() {
  local reply _zorps_words_path
  _zorps_words_unquote "$1"
  local cur=$_zorps_words_path
  # The shell quotes the names it inserts.
  compopt -o filenames 2>/dev/null
  while IFS= read -r reply; do
    COMPREPLY+=("$reply")
  done < <(compgen -f -- "$cur")
}

# Offers the options of $1 that begin with $3, but none of those in $2 (the
# options given, each with a blank either side): an option given twice is
# seldom what was meant.
_zorps_words_options() {
  local option
  for option in $1; do
    [[ $2 == *" ${option%=} "* ]] && continue
    [[ $option == "$3"* ]] && COMPREPLY+=("$option")
  done
  return 0
}

_zorps_words() {
  local cmd=$1 _zorps_words_line _zorps_words_cword
  _zorps_words_join
  local -a words=("${_zorps_words_line[@]}")
  local cword=$_zorps_words_cword
  local cur=${words[cword]} prev=${words[cword - 1]:-}
  local i command='' list=''
  COMPREPLY=()

  # The command, the list that --file names (for the guesses), and the
  # options given already (never offered again). After "--" every word is an
  # operand.
  local given=' ' ended=''
  for ((i = 1; i < cword; i++)); do
    if [[ -n $ended ]]; then
      [[ -z $command ]] && command=${words[i]}
      continue
    fi
    case ${words[i]} in
      --) ended=1 ;;
      --file) ((i + 1 < cword)) && list=${words[i + 1]}; i=$((i + 1)); given+='--file ' ;;
      --file=*) list=${words[i]#--file=}; given+='--file ' ;;
      --history | --jobs | --sample | --seed | --game | --secret) given+="${words[i]} "; i=$((i + 1)) ;;
      --*=*) given+="${words[i]%%=*} " ;;
      -*) given+="${words[i]} " ;;
      *) [[ -z $command ]] && command=${words[i]} ;;
    esac
  done

  # Without --file the tool works on ZWORDS.ZOR here when there is one, else
  # on the list the game plays with.
  if [[ -z $list ]]; then
    list=ZWORDS.ZOR
    if [[ ! -e $list && ! -L $list ]]; then
      if [[ ${XDG_DATA_HOME:-} == /* ]]; then
        list=$XDG_DATA_HOME/zorps/ZWORDS.ZOR
      elif [[ -n ${HOME:-} ]]; then
        list=$HOME/.local/share/zorps/ZWORDS.ZOR
      fi
    fi
  fi

  if [[ -n $ended && -n $command ]]; then
    # Operands only: file names to import, clues to the others.
    case $command in
      import | book) _zorps_words_files "$cur" ;;
      candidates | review) _zorps_words_clue "$cmd" "$list" "$cur" ;;
    esac
    return 0
  fi
  if [[ $prev == --file || $prev == --history ]]; then
    _zorps_words_files "$cur"
    return 0
  fi
  local name
  for name in --file --history; do
    [[ $cur == "$name="* ]] || continue
    _zorps_words_files "${cur#"$name"=}"
    # bash replaces only what follows the "=" when "=" breaks words.
    [[ $COMP_WORDBREAKS == *=* ]] || COMPREPLY=("${COMPREPLY[@]/#/$name=}")
    return 0
  done

  local options='' commands='import export check candidates'
  commands+=' stats review simulate book'
  if [[ -z $command ]]; then
    if [[ $cur == -* && -z $ended ]]; then
      options='--file --file= --history --history= --help --version'
      _zorps_words_options "$options" "$given" "$cur"
      [[ ${COMPREPLY[0]:-} == *= ]] && compopt -o nospace 2>/dev/null
    else
      mapfile -t COMPREPLY < <(compgen -W "$commands" -- "$cur")
    fi
    return 0
  fi

  local clues=''
  case $command in
    import)
      if [[ $cur == - ]]; then
        COMPREPLY=(-)
      else
        _zorps_words_files "$cur"
      fi
      return 0
      ;;
    candidates)
      options='--best --worst-case --jobs --no-book'
      clues=1
      ;;
    stats) options='--json --history' ;;
    review)
      options='--history --last --game --secret'
      clues=1
      ;;
    simulate) options='--sample --seed --worst-case --jobs --no-book' ;;
    book)
      options='--depth --width --jobs'
      [[ -z $cur || $cur == -* ]] || { _zorps_words_files "$cur"; return 0; }
      ;;
    *) return 0 ;;
  esac

  case $prev in
    --jobs | --game | --sample | --seed | --depth | --width) return 0 ;; # a number of the player's choosing
    --secret)
      [[ ${cur^^} =~ ^[A-Z]{0,4}$ ]] && _zorps_words_guesses "$cmd" "$list" "$cur"
      COMPREPLY=("${COMPREPLY[@]%=}")
      return 0
      ;;
  esac
  if [[ -z $cur || $cur == -* ]]; then
    _zorps_words_options "$options" "$given" "$cur"
  elif [[ -n $clues ]]; then
    _zorps_words_clue "$cmd" "$list" "$cur"
    # As for --file=: bash replaces only what follows the last "=".
    if [[ $cur == *=* && $COMP_WORDBREAKS == *=* ]]; then
      COMPREPLY=("${COMPREPLY[@]#"${cur%=*}="}")
    fi
  fi
  return 0
}
complete -F _zorps_words zorps-words
