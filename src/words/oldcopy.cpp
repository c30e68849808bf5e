// SPDX-License-Identifier: MIT
// Putting back the list that a rewrite in place of an earlier version marked,
// from the copy of the old list it kept beside the list or in the player's
// state folder.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "safefile/safefile.h"
#include "words/format.h"
#include "words/replace.h"
#include "words/rewrite.h"
#include "words/words.h"

namespace words {

using internal::GetU64;
using internal::kFieldBytes;
using internal::kMarkBytes;
using internal::ReadExactly;
using internal::WriteFront;
using safefile::Fd;
using safefile::OpenRegular;
using safefile::Sync;
using safefile::Truncate;
using safefile::WriteAt;

namespace {

namespace fs = std::filesystem;

// --- Copies of the old list kept by an earlier version ---------------------
//
// An earlier version kept a copy of the bytes a rewrite overwrote beside the
// list (or, where its folder took no file, in the player's state folder):
// a header, as kCopyFields orders it after kCopyMagic, and those bytes.

constexpr char kCopyMagic[8] = {'Z', 'O', 'R', 'P', 'S', 'O', 'L', 'D'};
struct CopyHeader {
  std::uint64_t device = 0;  // the list's device and inode
  std::uint64_t inode = 0;
  std::uint64_t oldSize = 0;  // its size before the rewrite
  std::uint64_t kept = 0;     // the bytes kept after the header
};
constexpr std::uint64_t CopyHeader::*kCopyFields[] = {&CopyHeader::device, &CopyHeader::inode, &CopyHeader::oldSize,
                                                      &CopyHeader::kept};
constexpr std::size_t kCopyHeaderBytes = sizeof kCopyMagic + kFieldBytes * std::size(kCopyFields);

// The copy's name beside the list.
fs::path CopyBeside(const fs::path& target) {
  const fs::path dir = safefile::FolderOf(target);
  std::string name = ".";  // appends: GCC 12 warns -Wrestrict, wrongly, on "." + string
  name += target.filename().string();
  name += ".before-rewrite";
  return dir / name;
}

// The player's state folder where copies were kept:
// ${XDG_STATE_HOME:-~/.local/state}/zorps (XDG_STATE_HOME only when absolute,
// as the XDG rules say); empty when there is none of the player's own.
fs::path StateFolder() {
  fs::path base;
  if (const char* xdg = getenv("XDG_STATE_HOME"); xdg && xdg[0] == '/') {
    base = xdg;
  } else if (const char* home = getenv("HOME"); home && home[0] == '/') {
    base = fs::path(home) / ".local" / "state";
  } else {
    return {};
  }
  fs::path folder = base / "zorps";
  struct stat st {};
  if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid()) return {};
  return folder;
}

// The copy's name in the state folder: the list's name, device and inode.
fs::path CopyInState(const fs::path& folder, const fs::path& target, const struct stat& st) {
  return folder / (target.filename().string() + "." + std::to_string(st.st_dev) + "." + std::to_string(st.st_ino) +
                   ".before-rewrite");
}

// Reads the copy at `path` of the list `st` into `header` and `kept`: only a
// regular file of the player's or of the list's owner, made of this very
// file. Gives its time of change, or nothing when it is no such copy.
std::optional<std::pair<time_t, long>> ReadOldCopy(const fs::path& path, const struct stat& st, CopyHeader& header,
                                                   std::vector<unsigned char>& kept) {
  struct stat cs {};
  int err = 0;
  Fd in = OpenRegular(path.string(), O_RDONLY, err, cs, false);
  if (err != 0 || (cs.st_uid != geteuid() && cs.st_uid != st.st_uid)) return std::nullopt;
  constexpr off_t kLargestCopy = off_t{1} << 24;  // far more than any list; a larger file is no copy of ours
  if (cs.st_size > kLargestCopy || cs.st_size < static_cast<off_t>(kCopyHeaderBytes)) return std::nullopt;
  std::vector<unsigned char> data;
  if (ReadExactly(in.get(), data, static_cast<std::size_t>(cs.st_size), 0) != 0) return std::nullopt;
  if (!std::equal(std::begin(kCopyMagic), std::end(kCopyMagic), data.begin())) return std::nullopt;
  std::size_t at = sizeof kCopyMagic;
  for (const auto field : kCopyFields) {
    header.*field = GetU64(data.data() + at);
    at += kFieldBytes;
  }
  if (header.device != static_cast<std::uint64_t>(st.st_dev) || header.inode != static_cast<std::uint64_t>(st.st_ino) ||
      header.kept != data.size() - kCopyHeaderBytes)
    return std::nullopt;
  kept.assign(data.begin() + static_cast<long>(kCopyHeaderBytes), data.end());
  return std::pair(cs.st_mtim.tv_sec, cs.st_mtim.tv_nsec);
}

}  // namespace

int RestoreFromOldCopy(int fd, const struct stat& st, const fs::path& target) {
  std::vector<fs::path> copies = {CopyBeside(target)};
  if (const fs::path folder = StateFolder(); !folder.empty()) copies.push_back(CopyInState(folder, target, st));
  // The newer copy holds the list as it was just before the cut-off rewrite.
  std::optional<std::pair<time_t, long>> newest;
  CopyHeader header;
  std::vector<unsigned char> kept;
  for (const fs::path& copy : copies) {
    CopyHeader h;
    std::vector<unsigned char> k;
    const auto made = ReadOldCopy(copy, st, h, k);
    if (made && (!newest || *made > *newest)) {
      newest = made;
      header = h;
      kept = std::move(k);
    }
  }
  if (!newest) return kCutOffSave;
  int err = 0;
  if (kept.size() >= sizeof kMarkBytes)
    err = WriteFront(fd, kept);
  else if (!kept.empty())
    err = WriteAt(fd, kept.data(), kept.size(), 0);
  if (err == 0 && st.st_size > static_cast<off_t>(header.oldSize))
    err = Truncate(fd, static_cast<off_t>(header.oldSize));
  if (err == 0) err = Sync(fd);
  if (err != 0) return err;
  for (const fs::path& copy : copies) {
    CopyHeader h;
    std::vector<unsigned char> k;
    if (ReadOldCopy(copy, st, h, k)) (void)unlink(copy.c_str());  // the list is whole again: no copy is needed
  }
  return 0;
}

}  // namespace words
