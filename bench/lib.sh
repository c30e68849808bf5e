# SPDX-License-Identifier: MIT
# The start every tmux benchmark shares: the game to measure (the script's
# first argument, or a Release build that ./play makes in build/), the e2e
# helpers, a work folder that is removed at the end, and the file $bytes that
# e2e_count_bytes fills. Source it from a script in bench/.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
if [ -z "${1:-}" ]; then
  "$root/play" --build-only >/dev/null || exit 1
fi
bin=$(realpath "${1:-$root/build/zorps}")  # after the build, which may have made it
source "$root/tests/e2e/lib.sh"
e2e_tempdir work
bytes=$work/bytes
# The list written beside the game by the build (the bundled one).
list=$(dirname "$bin")/ZWORDS.ZOR
