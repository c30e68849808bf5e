#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The install tree: cmake --install into a temporary prefix puts every file
# in its place; bin/zorps leaves its command line to the game (help, the
# version and usage errors are the game's), makes nothing without a terminal,
# and runs the game in a fresh data folder seeded with the bundled list; both
# manual pages render without a warning; removing the files install_manifest.txt
# lists leaves none behind.
# Usage: install.sh BUILD_DIR
source "$(dirname "$0")/../e2e/lib.sh"
build=$1
e2e_tempdir tmp
prefix=$tmp/prefix
cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" 2>&1 || { cat "$tmp/install.log" >&2; fail "cmake --install failed"; }

# The layout this build was configured for: the plain one (bin/, share/), or
# the package's (games/, share/games/), as debian/rules configures it.
cached() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
games=$(cached ZORPS_INSTALL_GAMESDIR)
share=$(cached ZORPS_INSTALL_GAMESDATADIR)/zorps
notices=$(cached ZORPS_INSTALL_NOTICES)
docs="share/doc/zorps/README.md share/doc/zorps/docs/ARCHITECTURE.md"
case $notices in OFF) ;; *) docs="$docs share/doc/zorps/LICENSE share/doc/zorps/LICENSE-words.txt share/doc/zorps/NEWS.md" ;; esac
for f in "$games/zorps" bin/zorps-words libexec/zorps/zorps "$share/ZWORDS.ZOR" "$share/ZBOOK.ZOR" \
  share/man/man6/zorps.6 share/man/man1/zorps-words.1 $docs \
  share/applications/zorps.desktop share/icons/hicolor/scalable/apps/zorps.svg \
  share/metainfo/io.github.zorps.metainfo.xml share/bash-completion/completions/zorps-words share/bash-completion/completions/zorps; do
  [ -f "$prefix/$f" ] || fail "not installed: $f (installed: $(cd "$prefix" && find . -type f | sort | tr '\n' ' '))"
done
# The games layout is the package's: a plain prefix has no games/ folder.
if [ "$games" = bin ]; then
  for f in games share/games; do
    [ -e "$prefix/$f" ] && fail "a plain prefix got $f"
  done
  [ "$(ls "$prefix/bin")" = "$(printf 'zorps\nzorps-words')" ] || fail "bin/ holds more than the two commands: $(ls "$prefix/bin")"
fi
for f in "$games/zorps" bin/zorps-words libexec/zorps/zorps; do
  [ -x "$prefix/$f" ] || fail "not executable: $f"
done
cmp -s "$build/ZWORDS.ZOR" "$prefix/$share/ZWORDS.ZOR" || fail "$share/ZWORDS.ZOR is not the bundled list"
cmp -s "$build/ZBOOK.ZOR" "$prefix/$share/ZBOOK.ZOR" || fail "$share/ZBOOK.ZOR is not the bundled book"
if [ "$notices" != OFF ]; then
  grep -q "SCOWL" "$prefix/share/doc/zorps/LICENSE-words.txt" || fail "the word list's licence is not installed"
  grep -q "^MIT License" "$prefix/share/doc/zorps/LICENSE" || fail "the game's licence is not installed"
fi
# Every relative link of the installed README and its pages leads to a file
# that is installed.
for page in "$prefix"/share/doc/zorps/README.md "$prefix"/share/doc/zorps/docs/*.md; do
  grep -oE '\]\([^)#]+' "$page" | sed 's/^](//' | grep -vE '^[a-z]+:' | while read -r link; do
    [ -e "$(dirname "$page")/$link" ] || { echo "$page links $link, which is not installed"; exit 1; }
  done || fail "a link of the installed docs leads nowhere"
done
"$prefix/bin/zorps-words" --file "$prefix/$share/ZWORDS.ZOR" check >/dev/null || fail "the installed list does not check"
# The installed tool finds the installed opening book.
out=$(env -u ZORPS_BUNDLED_BOOK "$prefix/bin/zorps-words" --file "$prefix/$share/ZWORDS.ZOR" candidates --best | tail -n 1)
case $out in *"(the opening book's guess)") ;; *) fail "the installed tool does not take the installed book: $out" ;; esac

# The launcher's command line.
zorps=$prefix/$games/zorps
out=$("$zorps" --help) || fail "--help exit status $?"
case $out in "Usage: zorps "*) ;; *) fail "--help: $out" ;; esac
[ "$("$zorps" -h)" = "$out" ] || fail "-h does not answer as --help"
out=$("$zorps" --version) || fail "--version exit status $?"
printf '%s\n' "$out" | head -n1 | grep -qE '^zorps [0-9]+\.[0-9]+\.[0-9]+$' || fail "--version: $out"
printf '%s\n' "$out" | grep -qx 'Copyright (C) [0-9]* The Game of Zorps developers' || fail "--version has no copyright line: $out"
version=$(printf '%s\n' "$out" | head -n1)
[ "$("$prefix/bin/zorps-words" --version | head -n1)" = "zorps-words ${version#zorps }" ] || fail "zorps-words --version: $("$prefix/bin/zorps-words" --version)"
# The game's own answers through the launcher: the first of --help and
# --version, and an option shortened as the game takes it.
[ "$("$zorps" --version --help)" = "$out" ] || fail "--version --help does not answer the version"
case $("$zorps" --help --version) in "Usage: zorps "*) ;; *) fail "--help --version does not answer the help" ;; esac
[ "$("$zorps" --vers)" = "$out" ] || fail "--vers is not taken for --version"
# The tool's list without --file: the one here, else the one zorps plays.
mkdir "$tmp/nolist"
out=$(cd "$tmp/nolist" && env -u XDG_DATA_HOME HOME="$tmp/home3" "$prefix/bin/zorps-words" --help)
printf '%s\n' "$out" | grep -qxF "The list here: $tmp/home3/.local/share/zorps/ZWORDS.ZOR (the game's list)" ||
  fail "zorps-words --help does not name the game's list: $out"
for args in "--bogus" "play" "--stats x" "--daily --stats" "--s"; do
  # shellcheck disable=SC2086
  env -u XDG_DATA_HOME HOME="$tmp/home" "$zorps" $args >"$tmp/out" 2>"$tmp/err" </dev/null
  rc=$?
  [ $rc = 2 ] || fail "zorps $args: exit status $rc, not 2"
  [ -s "$tmp/out" ] && fail "zorps $args: wrote to standard output"
  [ "$(wc -l <"$tmp/err")" = 2 ] && [ "$(tail -n1 "$tmp/err")" = "Try 'zorps --help' for more information." ] ||
    fail "zorps $args: not one line and where to read more: $(cat "$tmp/err")"
done
[ -e "$tmp/home" ] && fail "a usage error made a data folder"
# The statistics and the result to share only read: no data folder, no list copied.
out=$(env -u XDG_DATA_HOME HOME="$tmp/home4" "$zorps" --stat) || fail "--stats without a data folder: exit status $?"
[ "$out" = "No games recorded yet in $tmp/home4/.local/share/zorps/ZHISTORY.TSV." ] || fail "--stats without a data folder: $out"
env -u XDG_DATA_HOME HOME="$tmp/home4" "$zorps" --daily --share >/dev/null 2>&1 && fail "--daily --share with no game played"
[ -e "$tmp/home4" ] && fail "--stats or --daily --share made a data folder"
mkdir -p "$tmp/home5/.local/share/zorps" && chmod 700 "$tmp/home5/.local/share/zorps"
env -u XDG_DATA_HOME HOME="$tmp/home5" "$zorps" --stats >/dev/null || fail "--stats in an empty data folder: exit status $?"
[ -z "$(ls -A "$tmp/home5/.local/share/zorps")" ] || fail "--stats copied the list: $(ls -A "$tmp/home5/.local/share/zorps")"
# The installed game finds the bundled list for the day's word (then, without
# a terminal, it ends).
env -u XDG_DATA_HOME HOME="$tmp/home5" "$zorps" --daily </dev/null >/dev/null 2>"$tmp/err"
grep -q "needs a terminal" "$tmp/err" || fail "--daily in the install tree: $(cat "$tmp/err")"
"$zorps" 'a\cb\n' >/dev/null 2>"$tmp/err" </dev/null
grep -qF '(given: a\x5ccb\x5cn)' "$tmp/err" || fail "a usage error does not show the argument escaped: $(cat "$tmp/err")"
# Hostile text from the command line (the game shows it: control characters
# as \xNN) and from the environment (the launcher: as ?), cut after 100
# characters.
a300=$(head -c 300 /dev/zero | tr '\0' a)
"$zorps" "$(printf 'x\033[31my')$a300" >/dev/null 2>"$tmp/err" </dev/null
grep -qF "(given: x\\x1b[31my$(head -c 90 /dev/zero | tr '\0' a)...)" "$tmp/err" || fail "a hostile argument is not shown cut and escaped: $(cat "$tmp/err")"

# Without a terminal there is no game to play: the launcher makes nothing.
env -u XDG_DATA_HOME HOME="$tmp/home0" "$zorps" </dev/null >/dev/null 2>"$tmp/err"
[ $? = 1 ] && grep -q "needs a terminal" "$tmp/err" || fail "the launcher without a terminal: $(cat "$tmp/err")"
[ -e "$tmp/home0" ] && fail "the launcher made a data folder without a terminal"
# The data folder's checks below run without a terminal too: through a copy
# of the tree whose game answers the launcher as if one were there (and then,
# finding none, ends at once with status 1). Each time it is asked, it
# notes its arguments in $tmp/asked.
real_zorps=$zorps
cp -a "$prefix" "$tmp/fake"
cat >"$tmp/fake/libexec/zorps/zorps" <<FAKE
#!/bin/sh
if [ -n "\${ZORPS_LAUNCHER_ASKS:-}" ]; then
  echo "asked:\$*" >>'$tmp/asked'
  answer=\$('$prefix/libexec/zorps/zorps' "\$@" 3>&1 >/dev/null 2>&1)
  case \$?:\$answer in
    1:) echo play >&3 ;;
    0:daily-look) echo daily >&3 ;;
    0:*) echo "\$answer" >&3 ;;
    *) exit 2 ;;
  esac
  exit 0
fi
exec '$prefix/libexec/zorps/zorps' "\$@"
FAKE
zorps=$tmp/fake/$games/zorps
: >"$tmp/plainfile"
XDG_DATA_HOME=$tmp/plainfile/$a300 "$zorps" </dev/null >/dev/null 2>"$tmp/err"
# The reason is the system's, in the locale of the run: ask mkdir for it here.
reason=$(mkdir "$tmp/plainfile/x" 2>&1) && fail "mkdir made a folder inside a file"
reason=${reason##*: }
head -n 1 "$tmp/err" | grep -q '^zorps: cannot create .*\.\.\.: ' && [ "$(sed 's/.*\.\.\.: //' "$tmp/err")" = "$reason" ] &&
  [ "$(wc -l <"$tmp/err")" = 1 ] && [ "$(wc -c <"$tmp/err")" -lt 200 ] ||
  fail "a long data folder path is not shown cut, with mkdir's reason ($reason): $(head -c 300 "$tmp/err")"

# Where the data folder goes, without a terminal (the game then ends at once
# with status 1, after the launcher has made and seeded the folder).
env -u XDG_DATA_HOME HOME="$tmp/home" "$zorps" </dev/null >/dev/null 2>"$tmp/err"
[ $? = 1 ] && grep -q "needs a terminal" "$tmp/err" || fail "the game without a terminal: $(cat "$tmp/err")"
cmp -s "$tmp/home/.local/share/zorps/ZWORDS.ZOR" "$build/ZWORDS.ZOR" || fail "no seeded list in ~/.local/share/zorps/"
XDG_DATA_HOME=relative/path HOME="$tmp/home2" "$zorps" </dev/null >/dev/null 2>&1
[ -f "$tmp/home2/.local/share/zorps/ZWORDS.ZOR" ] && [ ! -e relative ] || fail "a relative XDG_DATA_HOME was not ignored"
# A relative HOME (a typo for an option) is refused, and nothing is made in
# the current folder; a relative XDG_DATA_HOME beside it changes nothing.
mkdir "$tmp/cwd"
for xdg in "" "relative/path"; do
  (cd "$tmp/cwd" && XDG_DATA_HOME=$xdg HOME=-v "$zorps" </dev/null >/dev/null 2>"$tmp/err")
  rc=$?
  [ $rc = 1 ] || fail "HOME=-v XDG_DATA_HOME='$xdg': exit status $rc, not 1"
  grep -qF "zorps: HOME is not an absolute path (it must start with /), so nothing was made" "$tmp/err" ||
    fail "HOME=-v: $(cat "$tmp/err")"
  [ -z "$(ls -A "$tmp/cwd")" ] || fail "HOME=-v made $(ls -A "$tmp/cwd")"
done
# Trailing slashes: the messages name the folder as it is, not as a link
# elsewhere (a folder others can write in, to have one).
mkdir -p "$tmp/slashed/zorps" "$tmp/slashed/home/.local/share/zorps"
chmod 777 "$tmp/slashed/zorps" "$tmp/slashed/home/.local/share/zorps"
for xdg in "XDG_DATA_HOME=$tmp/slashed//" "HOME=$tmp/slashed/home/"; do
  env -u XDG_DATA_HOME "$xdg" "$zorps" </dev/null >/dev/null 2>"$tmp/err"
  grep -qE "data folder $tmp/slashed(/home/\.local/share)?/zorps can be written" "$tmp/err" || fail "$xdg: the data folder is misnamed: $(cat "$tmp/err")"
done
XDG_DATA_HOME=/proc/no-such-folder "$zorps" </dev/null >/dev/null 2>"$tmp/err"
[ $? = 1 ] && grep -q "cannot create /proc/no-such-folder/zorps" "$tmp/err" || fail "a data folder that cannot be made: $(cat "$tmp/err")"
XDG_DATA_HOME='/proc/no\cfolder' "$zorps" </dev/null >/dev/null 2>"$tmp/err"
grep -qF 'cannot create /proc/no\cfolder/zorps' "$tmp/err" || fail "a path is not shown as it is: $(cat "$tmp/err")"
# A copy that fails, and its clean-up too (a folder that cannot be searched):
# the launcher still says what went wrong.
mkdir -p "$tmp/failing"
printf '#!/bin/sh\nexit 1\n' >"$tmp/failing/cp"
cp "$tmp/failing/cp" "$tmp/failing/rm"
chmod +x "$tmp/failing/cp" "$tmp/failing/rm"
PATH=$tmp/failing:$PATH XDG_DATA_HOME=$tmp/uncopied "$zorps" </dev/null >/dev/null 2>"$tmp/err"
[ $? = 1 ] && grep -q "cannot copy the word list into $tmp/uncopied/zorps" "$tmp/err" || fail "a failed copy: $(cat "$tmp/err")"
printf '\001\000\001HELLO' >"$tmp/home/.local/share/zorps/ZWORDS.ZOR"
env -u XDG_DATA_HOME HOME="$tmp/home" "$zorps" </dev/null >/dev/null 2>&1
[ "$(od -An -tx1 "$tmp/home/.local/share/zorps/ZWORDS.ZOR" | tr -d ' \n')" = 01000148454c4c4f ] || fail "a later run replaced the player's own list"
mkdir -p -m 700 "$tmp/linked/zorps"  # the player's own, whatever the umask
ln -s "$tmp/not-mounted/ZWORDS.ZOR" "$tmp/linked/zorps/ZWORDS.ZOR"
XDG_DATA_HOME=$tmp/linked "$zorps" </dev/null >/dev/null 2>&1
[ -L "$tmp/linked/zorps/ZWORDS.ZOR" ] || fail "the first run replaced a link to the player's list whose target is missing"
# The data folder is used only when it is the player's own. Each case: how the
# folder is made, the reason the launcher gives ("" when it plays there).
# Refused, it exits 1, copies nothing and does not start the game.
other=65534  # nobody
own_folder_case() {
  local name=$1 make=$2 reason=$3 xdg=$tmp/own/$1
  mkdir -p "$xdg"
  (cd "$xdg" && eval "$make") || fail "$name: could not make the folder"
  XDG_DATA_HOME=$xdg "$zorps" </dev/null >/dev/null 2>"$tmp/err"
  rc=$?
  if [ -z "$reason" ]; then
    [ $rc = 1 ] && grep -q "needs a terminal" "$tmp/err" || fail "$name: the game did not start: $(cat "$tmp/err")"
    cmp -s "$xdg/zorps/ZWORDS.ZOR" "$build/ZWORDS.ZOR" || fail "$name: no seeded list"
  else
    [ $rc = 1 ] || fail "$name: exit status $rc, not 1"
    grep -qF "zorps: the data folder $xdg/zorps" "$tmp/err" && grep -qF -- "$reason" "$tmp/err" ||
      fail "$name: not refused with '$reason': $(cat "$tmp/err")"
    grep -q "needs a terminal" "$tmp/err" && fail "$name: the game was started"
    [ -z "$(find -L "$xdg" -name 'ZWORDS.ZOR*' -o -name '.ZWORDS.ZOR*')" ] || fail "$name: a list was copied: $(find "$xdg" | sort)"
  fi
}
own_folder_case group-writable 'mkdir -m 770 zorps' "can be written by others than you (mode 770"
own_folder_case world-writable 'mkdir -m 1777 zorps' "can be written by others than you (mode 1777"
own_folder_case own-link 'mkdir -m 700 real && ln -s real zorps' ""
# One others may look in is closed to them: none may hold a lock of the game's.
own_folder_case readable 'mkdir -m 755 zorps' ""
[ "$(stat -c %a "$tmp/own/readable/zorps")" = 700 ] || fail "a data folder others may look in stays open to them"
own_folder_case setgid-group-writable 'mkdir -m 2770 zorps' "can be written by others than you (mode 2770"
own_folder_case link-to-writable 'mkdir -m 777 real && ln -s real zorps' "can be written by others than you"
if [ "$(id -u)" = 0 ]; then
  own_folder_case other-users 'mkdir -m 700 zorps && chown $other zorps' "belongs to another user (uid $other)"
  own_folder_case link-to-other-users 'mkdir -m 700 real && chown $other real && ln -s real zorps' "belongs to another user"
  own_folder_case other-users-link 'mkdir -m 700 real && ln -s real zorps && chown -h $other zorps' "is reached through a link another user owns"
  own_folder_case other-users-link-on-the-way \
    'mkdir -m 700 real && ln -s real via && chown -h $other via && ln -s via zorps' "is reached through a link another user owns: $tmp/own/other-users-link-on-the-way/via"
  # A link of another user's higher up the way, to a folder of the player's
  # alone: the first run makes nothing through it.
  mkdir -p -m 700 "$tmp/rootonly"
  mkdir -p -m 1777 "$tmp/sticky"
  ln -s "$tmp/rootonly" "$tmp/sticky/xdg" && chown -h $other "$tmp/sticky/xdg"
  XDG_DATA_HOME=$tmp/sticky/xdg/deeper "$zorps" </dev/null >/dev/null 2>"$tmp/err"
  [ $? = 1 ] && grep -qF "is reached through a link another user owns: $tmp/sticky/xdg" "$tmp/err" ||
    fail "a link of another user's above the data folder was followed: $(cat "$tmp/err")"
  [ -z "$(ls -A "$tmp/rootonly")" ] || fail "the first run made something through another user's link: $(ls -A "$tmp/rootonly")"
  # The attack: another user made the folder first and planted a link at the
  # name the copy once took (the launcher's process id, which exec keeps);
  # the victim's file stays as it was.
  mkdir -p "$tmp/victim" "$tmp/shared/zorps"
  echo mine >"$tmp/victim/file"
  chown $other "$tmp/shared/zorps"
  XDG_DATA_HOME=$tmp/shared sh -c \
    'ln -s "$1" "$2/.ZWORDS.ZOR.$$" && chown -h "$3" "$2/.ZWORDS.ZOR.$$" && exec "$4"' - \
    "$tmp/victim/file" "$tmp/shared/zorps" $other "$zorps" </dev/null >/dev/null 2>"$tmp/err"
  [ $? = 1 ] && grep -q "belongs to another user" "$tmp/err" || fail "a folder another user made was used: $(cat "$tmp/err")"
  [ "$(cat "$tmp/victim/file")" = mine ] || fail "the first run wrote through a link another user planted"
else
  echo "install: not run as root, so no second uid to own a folder: the cases of another user's folder and link are skipped"
fi

# A start without arguments is a game to play: the game is asked first only
# when the launcher has something to make or to refuse (the terminal is
# checked before), and else checks the terminal itself. Each case: how the
# data folder is, the arguments, whether the game is asked.
asks_case() {
  local name=$1 make=$2 args=$3 asked=$4 xdg=$tmp/asks/$1
  mkdir -p "$xdg"
  (cd "$xdg" && eval "$make") || fail "$name: could not make the folder"
  rm -f "$tmp/asked"
  # shellcheck disable=SC2086
  XDG_DATA_HOME=$xdg "$zorps" $args </dev/null >/dev/null 2>"$tmp/err"
  [ $? = 1 ] || fail "$name: exit status not 1: $(cat "$tmp/err")"
  if [ "$asked" = yes ]; then
    [ "$(cat "$tmp/asked" 2>/dev/null)" = "asked:$args" ] || fail "$name: the game was not asked once ($(cat "$tmp/asked" 2>/dev/null))"
  else
    [ ! -e "$tmp/asked" ] || fail "$name: the game was asked: $(cat "$tmp/asked")"
    grep -q "needs a terminal" "$tmp/err" || fail "$name: the game was not started: $(cat "$tmp/err")"
  fi
}
ready='mkdir -m 700 zorps && cp "$build/ZWORDS.ZOR" zorps/'
asks_case ready "$ready" "" no
asks_case ready-with-arguments "$ready" "--daily" yes
asks_case first-run ':' "" yes
asks_case no-list 'mkdir -m 700 zorps' "" yes
asks_case to-be-closed 'mkdir -m 755 zorps && cp "$build/ZWORDS.ZOR" zorps/' "" yes
asks_case refused 'mkdir -m 770 zorps && cp "$build/ZWORDS.ZOR" zorps/' "" yes
asks_case linked-ready 'mkdir -m 700 real && cp "$build/ZWORDS.ZOR" real/ && ln -s real zorps' "" no
# Without a terminal, the real game started so says the same, and the
# player's folder is left as it was.
cp "$tmp/asks/ready/zorps/ZWORDS.ZOR" "$tmp/ready-list"
XDG_DATA_HOME=$tmp/asks/ready "$real_zorps" </dev/null >/dev/null 2>"$tmp/err"
[ $? = 1 ] && grep -q "needs a terminal" "$tmp/err" || fail "the launcher in a ready folder without a terminal: $(cat "$tmp/err")"
cmp -s "$tmp/asks/ready/zorps/ZWORDS.ZOR" "$tmp/ready-list" && [ "$(ls -A "$tmp/asks/ready/zorps")" = ZWORDS.ZOR ] ||
  fail "a start without a terminal changed the ready folder: $(ls -A "$tmp/asks/ready/zorps")"

# A link that appears at ZWORDS.ZOR while the first run copies the list (made
# here by a cp that plants it first) is neither written through nor replaced.
mkdir -p "$tmp/planting" "$tmp/victim2"
cat >"$tmp/planting/cp" <<PLANT
#!/bin/sh
for last; do :; done
ln -s "\$PLANTED" "\$(dirname "\$last")/ZWORDS.ZOR"
exec /bin/cp "\$@"
PLANT
chmod +x "$tmp/planting/cp"
echo mine >"$tmp/victim2/file"
for target in "$tmp/victim2/file" "$tmp/victim2" "$tmp/victim2/missing"; do
  xdg=$tmp/planted/$(basename "$target")
  PLANTED=$target PATH=$tmp/planting:$PATH XDG_DATA_HOME=$xdg "$zorps" </dev/null >/dev/null 2>"$tmp/err"
  grep -q "needs a terminal" "$tmp/err" || fail "a link planted at $target: $(cat "$tmp/err")"
  [ "$(readlink "$xdg/zorps/ZWORDS.ZOR")" = "$target" ] || fail "the link planted at $target was replaced"
  [ "$(ls -A "$xdg/zorps")" = ZWORDS.ZOR ] || fail "the copy was left behind: $(ls -A "$xdg/zorps")"
  [ "$(ls -A "$tmp/victim2")" = file ] && [ "$(cat "$tmp/victim2/file")" = mine ] ||
    fail "the first run wrote through a link planted at $target: $(ls -A "$tmp/victim2")"
done

odd="$tmp/a b;\$(touch $tmp/ran)\`touch $tmp/ran\`*&"
XDG_DATA_HOME=$odd "$zorps" </dev/null >/dev/null 2>&1
cmp -s "$odd/zorps/ZWORDS.ZOR" "$build/ZWORDS.ZOR" && [ ! -e "$tmp/ran" ] || fail "a data folder with blanks and shell characters: $(ls -A "$tmp")"

# The launcher keeps to the tools and options every POSIX system has (the
# BSDs', macOS's): its first run works with no stat at all, and with each
# tool it may call refusing long options and the GNU-only flags.
strict=$tmp/strict
mkdir -p "$strict"
for tool in ls awk readlink mv ln cp mkdir chmod rm tr cut wc mktemp dirname id head; do
  real=$(command -v "$tool") || continue
  cat >"$strict/$tool" <<STRICT
#!/bin/sh
for a; do
  case \$a in
    --) break ;;
    --*) echo "$tool: a GNU-only option: \$a" >&2; exit 99 ;;
  esac
done
case "$tool \${1:-}" in
  "readlink -"[!-]* | "mv -"[!-]* | "ln -"[!-]* | "cp -"[!-]* | "head -c"*) echo "$tool: not every system has \$1" >&2; exit 99 ;;
esac
exec '$real' "\$@"
STRICT
  chmod +x "$strict/$tool"
done
PATH=$strict XDG_DATA_HOME=$tmp/posix "$zorps" </dev/null >/dev/null 2>"$tmp/err"
grep -q "needs a terminal" "$tmp/err" && cmp -s "$tmp/posix/zorps/ZWORDS.ZOR" "$build/ZWORDS.ZOR" ||
  fail "the launcher with POSIX tools only: $(cat "$tmp/err")"

# The game in a terminal, in a fresh data folder: a word added during a game
# is saved there, and the bundled list stays as it was.
zorps=$real_zorps
data=$tmp/xdg
cat >"$tmp/run" <<RUN
#!/bin/sh
export XDG_DATA_HOME='$data'
exec '$zorps'
RUN
chmod +x "$tmp/run"
export E2E_REPORT=1
e2e_start "$tmp/run" "$tmp"
e2e_wait_for "Press number of your choice" || fail "no menu from bin/zorps"
[ -f "$data/zorps/ZWORDS.ZOR" ] || fail "no list in the fresh data folder"
e2e_keys 1
e2e_wait_for "Your Guess" || fail "no play screen"
e2e_keys q x z q x Enter
e2e_wait_for "Unknown word.  Add it to the dictionary?" || fail "QXZQX was not unknown"
e2e_keys y
e2e_wait_for "QXZQX" || fail "guess not recorded"
e2e_give_up_and_quit
"$prefix/bin/zorps-words" --file "$data/zorps/ZWORDS.ZOR" export | grep -qx QXZQX || fail "the added word is not in the data folder's list"
# The list carries its merge base past its words: the bundled list the
# launcher named, so a later version's list is merged with it (a launcher
# that no longer names the bundled list to the game leaves none).
list=$data/zorps/ZWORDS.ZOR
at=$(LC_ALL=C grep -aboF ZORPSBAS "$list" | head -n1 | cut -d: -f1)
[ -n "$at" ] || fail "the list in the data folder carries no merge base"
cmp -s -i "$((at + 12)):0" -n "$(stat -c %s "$build/ZWORDS.ZOR")" "$list" "$build/ZWORDS.ZOR" ||
  fail "the list's merge base is not the bundled list"
cmp -s "$build/ZWORDS.ZOR" "$prefix/$share/ZWORDS.ZOR" || fail "the game changed the bundled list"
[ -z "$(find "$tmp" -maxdepth 1 -name 'ZWORDS.ZOR')" ] || fail "the game wrote a list where it was started"
# The game just given up is in the history beside the list, where --stats reads it.
out=$(XDG_DATA_HOME=$data "$zorps" --stats </dev/null) || fail "zorps --stats: exit status $?"
printf '%s\n' "$out" | grep -q '^Given up        1$' || fail "zorps --stats after a given-up game: $out"

# The manual pages.
if command -v man >/dev/null 2>&1; then
  for page in man6/zorps.6 man1/zorps-words.1; do
    LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$prefix/share/man/$page" >"$tmp/page" 2>"$tmp/warn" || fail "man -l $page failed: $(cat "$tmp/warn")"
    [ -s "$tmp/warn" ] && fail "man -l --warnings $page: $(cat "$tmp/warn")"
    grep -q "SYNOPSIS" "$tmp/page" || fail "man -l $page shows no synopsis"
    # As Debian's checks render it: wide, straight to the formatter.
    LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=120 man --warnings -E UTF-8 -l -Tutf8 -Z "$prefix/share/man/$page" >/dev/null 2>"$tmp/warn"
    [ -s "$tmp/warn" ] && fail "man -l --warnings $page at 120 columns: $(cat "$tmp/warn")"
    grep -q "^\.TH .* \"$version\"" "$prefix/share/man/$page" || fail "$page is not for $version"
  done
  # The keys that work on every screen, and every signal that saves the list.
  LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$prefix/share/man/man6/zorps.6" >"$tmp/page" 2>/dev/null
  for key in 'Ctrl+C' 'Ctrl+\' 'Ctrl+L' 'Ctrl+Z' SIGINT SIGQUIT SIGTERM SIGHUP; do
    grep -qF -- "$key" "$tmp/page" || fail "zorps(6) does not name $key"
  done
else
  echo "install: man is not installed (Debian package man-db): the manual pages were not rendered"
fi
# The files cmake --install lists are all it installed: removing them, as
# the README says, leaves no file behind.
xargs -d '\n' rm -f -- <"$build/install_manifest.txt" || fail "removing the files of install_manifest.txt failed"
left=$(find "$prefix" ! -type d)
[ -z "$left" ] || fail "files left after removing those of install_manifest.txt: $left"
echo "install: ok"
