#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# bash completion for zorps-words and zorps: a table of command lines and what Tab
# offers for each (commands, options, file names, guesses from the list and
# their counts), then Tab itself in an interactive bash in tmux, the file
# loaded by bash-completion from where it is installed.
# Usage: completion.sh ZORPS_WORDS
source "$(dirname "$0")/../e2e/lib.sh"
source "$(dirname "$0")/tools.sh"
src=$(cd "$(dirname "$0")/../.." && pwd)
script=$src/packaging/zorps-words.bash
tool=$1
e2e_tempdir tmp
mkdir -p "$tmp/bin" "$tmp/work" "$tmp/home" "$tmp/empty"
ln -s "$(cd "$(dirname "$tool")" && pwd)/$(basename "$tool")" "$tmp/bin/zorps-words"
printf '%s\n' CRANE CRATE PLANT PLATE MOIST SHOCK CHANT | "$tool" --file "$tmp/work/ZWORDS.ZOR" import - >/dev/null || fail "import failed"
printf '%s\n' PLUMB PLUSH | "$tool" --file "$tmp/work/other.zor" import - >/dev/null || fail "import failed"
cp "$tmp/work/other.zor" "$tmp/home/mine.zor"
touch "$tmp/work/mywords.txt"
mkfifo "$tmp/work/fifo"

# What Tab offers at the end of LINE, sorted, one line: the line is split as
# bash splits it, at blanks and around "=" (a word break).
cat >"$tmp/offer" <<'OFFER'
#!/usr/bin/env bash
source "$1"
line=$2
COMP_WORDS=()
for word in $line; do
  while [[ $word == *=* ]]; do
    [[ -n ${word%%=*} ]] && COMP_WORDS+=("${word%%=*}")
    COMP_WORDS+=("=")
    word=${word#*=}
  done
  [[ -n $word ]] && COMP_WORDS+=("$word")
done
[[ $line == *[[:blank:]] ]] && COMP_WORDS+=("")
COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
COMP_LINE=$line
COMP_POINT=${#line}
_zorps_words zorps-words "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ' | sed 's/ $//'
OFFER
chmod +x "$tmp/offer"

# LINE | what Tab offers
cases=$(cat <<'CASES'
zorps-words |book candidates check export import review simulate stats
zorps-words ex|export
zorps-words --|--file --file= --help --history --history= --version
zorps-words --file other.zor --|--help --history --history= --version
zorps-words --history h --file=other.zor --|--help --version
zorps-words --history h c|candidates check
zorps-words -- c|candidates check
zorps-words --file ot|other.zor
zorps-words --file=ot|other.zor
zorps-words --file other.zor c|candidates check
zorps-words candidates |--best --jobs --no-book --worst-case
zorps-words candidates --|--best --jobs --no-book --worst-case
zorps-words candidates --best --|--jobs --no-book --worst-case
zorps-words candidates --jobs 2 --best CRANE=1 --|--no-book --worst-case
zorps-words candidates --jobs=2 --|--best --no-book --worst-case
zorps-words candidates -- --|
zorps-words candidates -- PL|PLANT= PLATE=
zorps-words import -- my|mywords.txt
zorps-words candidates PL|PLANT= PLATE=
zorps-words candidates pl|plant= plate=
zorps-words candidates CRANE|CRANE=
zorps-words candidates CRANE=|0 1 2 3 4 5
zorps-words candidates crane=3|3
zorps-words candidates CRANE=2 MO|MOIST=
zorps-words candidates CRAN=|
zorps-words candidates CRANES|
zorps-words candidates P*|
zorps-words candidates --jobs |
zorps-words --file other.zor candidates PL|PLUMB= PLUSH=
zorps-words --file=other.zor candidates PL|PLUMB= PLUSH=
zorps-words --file 'other.zor' candidates PL|PLUMB= PLUSH=
zorps-words --file ~/mine.zor candidates PL|PLUMB= PLUSH=
zorps-words --file missing.zor candidates PL|
zorps-words --file fifo candidates PL|
zorps-words import my|mywords.txt
zorps-words import -|-
zorps-words export |
zorps-words check --|
zorps-words review --|--game --history --last --secret
zorps-words review --history my|mywords.txt
zorps-words review --secret PL|PLANT PLATE
zorps-words review MO|MOIST=
zorps-words simulate --|--jobs --no-book --sample --seed --worst-case
zorps-words book --|--depth --jobs --width
zorps-words book --depth 2 --|--jobs --width
zorps-words book my|mywords.txt
zorps-words book --width |
zorps-words book -- my|mywords.txt
zorps-words stats --|--history --json
zorps-words stats --json --|--history
zorps-words stats --json --history my|mywords.txt
zorps-words stats --history=my|mywords.txt
CASES
)
while IFS='|' read -r line want; do
  got=$(cd "$tmp/work" && HOME=$tmp/home PATH=$tmp/bin:$PATH timeout 10 "$tmp/offer" "$script" "$line")
  rc=$?
  [ $rc = 0 ] || fail "Tab after \"$line\": exit status $rc"
  [ "$got" = "$want" ] || fail "Tab after \"$line\" offers \"$got\", not \"$want\""
done <<<"$cases"
[ -e "$tmp/work/missing.zor" ] && fail "Tab created the list it looked in"
# Without --file and without ZWORDS.ZOR here, the guesses come from the list
# the game plays with, as the tool itself takes it.
mkdir -p "$tmp/xdg/zorps" "$tmp/home/.local/share/zorps"
cp "$tmp/work/other.zor" "$tmp/xdg/zorps/ZWORDS.ZOR"
printf '%s\n' PLAID | "$tool" --file "$tmp/home/.local/share/zorps/ZWORDS.ZOR" import - >/dev/null || fail "import failed"
# XDG_DATA_HOME | what Tab offers after "candidates PL"
while IFS='|' read -r xdg want; do
  got=$(cd "$tmp/empty" && XDG_DATA_HOME=$xdg HOME=$tmp/home PATH=$tmp/bin:$PATH "$tmp/offer" "$script" "zorps-words candidates PL")
  [ "$got" = "$want" ] || fail "no list here, XDG_DATA_HOME=\"$xdg\": Tab offers \"$got\", not \"$want\""
done <<CASES
$tmp/xdg|PLUMB= PLUSH=
|PLAID=
xdg|PLAID=
CASES
# Where no list is, guesses are not offered and none is made.
got=$(cd "$tmp/empty" && HOME=$tmp/empty XDG_DATA_HOME='' PATH=$tmp/bin:$PATH "$tmp/offer" "$script" "zorps-words candidates PL")
[ -z "$got" ] && [ -z "$(ls -A "$tmp/empty")" ] || fail "without a list: \"$got\", $(ls -A "$tmp/empty")"

# The game's own completion, loaded as bash-completion loads it the first
# time zorps is completed: __load_completion sources the file by the
# command's name from share/bash-completion/completions/ under each
# XDG_DATA_DIRS folder, inside a function of its own. What Tab offers after
# LINE, and no message and no variable left behind.
mkdir -p "$tmp/share/bash-completion/completions"
cp "$src/packaging/zorps.bash" "$tmp/share/bash-completion/completions/zorps"
cat >"$tmp/game-offer" <<'OFFER'
#!/usr/bin/env bash
source "$1" 2>/dev/null
line=$2 COMP_WORDS=() COMP_CWORD=0 COMP_LINE=$2 COMP_POINT=${#2} COMPREPLY=() before=
before=$(compgen -v | sort)
__load_completion zorps || { echo "not loaded"; exit 1; }
read -ra COMP_WORDS <<<"$line"
[[ $line == *" " ]] && COMP_WORDS+=("")
COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
_zorps zorps "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
left=$(comm -13 <(printf '%s\n' "$before") <(compgen -v | grep -vx left | sort))
[[ -z $left ]] || echo "left behind: $left"
printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ' | sed 's/ $//'
OFFER
if have_file /usr/share/bash-completion/bash_completion bash-completion; then
  while IFS='|' read -r line want; do
    got=$(XDG_DATA_DIRS=$tmp/share bash "$tmp/game-offer" /usr/share/bash-completion/bash_completion "$line" 2>&1)
    [ "$got" = "$want" ] || fail "zorps: Tab after \"$line\" offers \"$got\", not \"$want\""
  done <<'CASES'
zorps |--daily --help --plain --stats --version
zorps --|--daily --help --plain --stats --version
zorps --p|--plain
zorps --plain |--daily
zorps --plain --daily |
zorps --daily --plain |
zorps --d|--daily
zorps --h|--help
zorps --v|--version
zorps --st|--stats
zorps --stats |--json
zorps --stats --j|--json
zorps --json |--stats
zorps --daily |--plain --share
zorps --share --d|--daily
zorps --stats --json |
zorps --daily --share |
zorps --daily --j|
zorps --help |
zorps --version --|
zorps --daily --d|
zorps x |
CASES
fi

# Tab in a real bash. bash-completion loads the file by the command's name
# from share/bash-completion/completions/ under each XDG data folder.
cp "$script" "$tmp/share/bash-completion/completions/zorps-words"
e2e_start_shell
e2e_wait_for '$' || fail "no shell prompt"
e2e_keys "cd '$tmp/work' && export PATH='$tmp/bin':\$PATH XDG_DATA_DIRS='$tmp/share' && clear" Enter
if have_file /usr/share/bash-completion/bash_completion bash-completion; then
  e2e_keys "source /usr/share/bash-completion/bash_completion && clear" Enter
else
  echo "completion: the file is sourced by hand"
  e2e_keys "source '$script' && clear" Enter
fi
e2e_settle
e2e_keys "zorps-words ex" Tab
e2e_wait_for '$ zorps-words export' || fail "Tab did not complete export"
e2e_keys C-u "zorps-words candidates CRA" Tab
e2e_wait_for '$ zorps-words candidates CRA' || fail "no line"
e2e_keys N Tab
e2e_wait_for '$ zorps-words candidates CRANE=' || fail "Tab did not complete CRANE= (no blank after it)"
e2e_keys Tab Tab
e2e_wait_for '5' || fail "Tab Tab did not list the counts"
e2e_screen | grep -qE '^0 +1 +2 +3 +4 +5 *$' || fail "the counts listed: $(e2e_screen)"
e2e_keys 2 Tab MOI Tab
e2e_wait_for '$ zorps-words candidates CRANE=2 MOIST=' || fail "the second clue: $(e2e_screen)"
e2e_keys 1 Enter
e2e_wait_for 'PLATE' || fail "the completed command did not run: $(e2e_screen)"
if have_file /usr/share/bash-completion/bash_completion bash-completion; then
  e2e_keys clear Enter
  e2e_settle
  e2e_keys "zorps --st" Tab
  e2e_wait_for '$ zorps --stats' || fail "Tab did not complete --stats: $(e2e_screen)"
  e2e_keys Tab
  e2e_wait_for '$ zorps --stats --json' || fail "Tab did not offer --json after --stats: $(e2e_screen)"
  e2e_screen | grep -q 'bad array' && fail "Tab after zorps --stats: $(e2e_screen)"
fi
echo "completion: ok"
