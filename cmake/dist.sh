#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the release tarball zorps-VERSION.tar.gz in OUT_DIR, VERSION being
# the one of project() in CMakeLists.txt: git archive of the tag vVERSION
# (or of the commit named), every file under zorps-VERSION/, each with the
# commit's time, gzip -n (no name, no time stamp): the same commit gives the
# same bytes. Files marked export-ignore in .gitattributes (debian/, which a
# distribution keeps apart) are left out. Prints the tarball's path.
#   cmake/dist.sh OUT_DIR            the tag vVERSION
#   cmake/dist.sh OUT_DIR COMMIT     another commit (HEAD to try a release out)
#   cmake/dist.sh OUT_DIR --worktree the files of the checkout as they are now,
#                                    tracked or not (but not ignored), with the
#                                    time of HEAD: what the package test builds
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
[ $# -ge 1 ] && [ $# -le 2 ] || { echo "Usage: cmake/dist.sh OUT_DIR [COMMIT | --worktree]" >&2; exit 2; }
out=$(mkdir -p "$1" && cd "$1" && pwd)
version=$(sed -n 's/^project(zorps VERSION \([0-9][0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
[ -n "$version" ] || { echo "dist: no project(zorps VERSION ...) in CMakeLists.txt" >&2; exit 1; }
git -C "$root" rev-parse --git-dir >/dev/null 2>&1 || { echo "dist: $root is not a git checkout" >&2; exit 1; }
cd "$root"
what=${2:-v$version}
if [ "$what" = --worktree ]; then
  # The files as they are, through an index and an object store of our own
  # (the checkout's stay as they were), as one commit with HEAD's time.
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  objects=$(git rev-parse --path-format=absolute --git-path objects)
  export GIT_INDEX_FILE=$scratch/index GIT_OBJECT_DIRECTORY=$scratch/objects GIT_ALTERNATE_OBJECT_DIRECTORIES=$objects
  mkdir -p "$GIT_OBJECT_DIRECTORY"
  git add -A .
  date=$(git log -1 --format=%ct HEAD)
  what=$(GIT_AUTHOR_NAME=dist GIT_AUTHOR_EMAIL=dist GIT_COMMITTER_NAME=dist GIT_COMMITTER_EMAIL=dist \
    GIT_AUTHOR_DATE="@$date +0000" GIT_COMMITTER_DATE="@$date +0000" git commit-tree -m "zorps $version" "$(git write-tree)")
elif ! git rev-parse -q --verify "$what^{commit}" >/dev/null; then
  echo "dist: no commit $what: tag the release first (git tag -a v$version, docs/development.md), or name a commit" >&2
  exit 1
fi
tarball=$out/zorps-$version.tar.gz
git archive --format=tar --prefix="zorps-$version/" "$what" | gzip -9n >"$tarball.part"
mv -f "$tarball.part" "$tarball"
printf '%s\n' "$tarball"
