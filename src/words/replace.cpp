// SPDX-License-Identifier: MIT
// Replacing the list's contents atomically: through a temporary file beside
// it, renamed over it, with the old file's owner, mode, access control list
// and whatever it holds beyond the new bytes. Where no new file can stand for
// it, the caller rewrites it in place (inplace.cpp).
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "safefile/safefile.h"
#include "words/format.h"
#include "words/replace.h"
#include "words/words.h"

namespace words {

using safefile::Fd;
using safefile::WriteAt;

namespace {

namespace fs = std::filesystem;

// The name of a temporary file of a save of `target`: "." + its name +
// ".saving." + the six characters mkostemp fills in. The word "saving" keeps
// the player's own files (".ZWORDS.ZOR.backup") out of the clean-up below.
std::string TempPrefix(const fs::path& target) {
  std::string prefix = ".";  // built by appends: "." + name trips a false -Wrestrict in GCC 12
  prefix += target.filename().string();
  prefix += ".saving.";
  return prefix;
}

bool IsTempName(std::string_view name, std::string_view prefix) {
  if (name.size() != prefix.size() + 6 || name.substr(0, prefix.size()) != prefix) return false;
  // mkostemp's letters and digits, in ASCII whatever the locale.
  return std::all_of(name.begin() + static_cast<long>(prefix.size()), name.end(),
                     [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); });
}

// Removes the temporary files that saves of the same list left when they were
// killed. It runs under the list's exclusive lock, which every save holds
// while its temporary file exists, so no file it meets is still being written.
void RemoveStaleTemps(const fs::path& dir, const std::string& prefix) {
  DIR* d = opendir(dir.c_str());
  if (!d) return;  // a folder we cannot list keeps its old files; the save goes on
  while (const dirent* e = readdir(d)) {
    if (!IsTempName(e->d_name, prefix)) continue;
    struct stat st {};
    if (fstatat(dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
      (void)unlinkat(dirfd(d), e->d_name, 0);  // one we may not remove stays, as before
  }
  (void)closedir(d);  // a folder only read: nothing a close could report
}

// Copies the old file's bytes [from, to) into the new one, skipping holes, so
// a sparse file stays sparse and is copied in the time its data takes.
int CopyTail(int in, int out, off_t from, off_t to) {
#ifndef SEEK_DATA
  return from < to ? safefile::CopyRange(in, out, from, to) : 0;  // a system that cannot tell holes from data
#else
  while (from < to) {
    off_t data = lseek(in, from, SEEK_DATA);
    if (data < 0) {
      if (errno == ENXIO) return 0;  // only a hole is left
      if (errno != EINVAL) return errno;
      data = from;  // the file system cannot tell holes from data
    }
    if (data >= to) return 0;
    off_t hole = lseek(in, data, SEEK_HOLE);
    if (hole < 0 || hole > to) hole = to;
    if (const int err = safefile::CopyRange(in, out, data, hole)) return err;
    from = hole;
  }
  return 0;
#endif
}

// Gives the new file `to` the access control list of the old one `from`,
// if it has one (the list shared with other users that way): without it the
// new file would shut them out, and its group bits, which are the list's mask,
// would open it to the whole group. 0 or the error.
int CopyAccessList(int from, int to) {
  constexpr const char* kAccessList = "system.posix_acl_access";
  std::vector<unsigned char> acl(4096);
  const ssize_t n = fgetxattr(from, kAccessList, acl.data(), acl.size());
  if (n < 0 && errno == ENODATA) {
    // None: nor one the folder gives its new files (a default list), which
    // would let in users the old list kept out. The mode says it all.
    return fremovexattr(to, kAccessList) == 0 || errno == ENODATA || errno == ENOTSUP ? 0 : errno;
  }
  if (n < 0) return errno == ENOTSUP ? 0 : errno;
  return fsetxattr(to, kAccessList, acl.data(), static_cast<std::size_t>(n), 0) == 0 ? 0 : errno;
}

}  // namespace

int ReplaceAtomically(int old, const struct stat& oldStat, const fs::path& target, std::span<const unsigned char> bytes,
                      bool& inPlace) {
  if (oldStat.st_nlink > 1) {
    inPlace = true;
    return EMLINK;
  }
  const fs::path dir = safefile::FolderOf(target);
  const std::string prefix = TempPrefix(target);
  RemoveStaleTemps(dir, prefix);
  std::string tmp = (dir / (prefix + "XXXXXX")).string();
  Fd fd(mkostemp(tmp.data(), O_CLOEXEC));
  if (fd.get() < 0) {
    inPlace = errno == EACCES || errno == EPERM;
    return errno;
  }
  if (fchown(fd.get(), oldStat.st_uid, oldStat.st_gid) != 0) {
    (void)unlink(tmp.c_str());  // ours, just made: nothing else can hold that name
    inPlace = true;
    return EPERM;
  }
  int err = fchmod(fd.get(), oldStat.st_mode & 07777) == 0 ? 0 : errno;
  // A list whose access control list the new file cannot take is rewritten in place.
  if (err == 0 && (err = CopyAccessList(old, fd.get())) != 0) inPlace = true;
  const auto size = static_cast<off_t>(bytes.size());
  if (err == 0) err = WriteAt(fd.get(), bytes.data(), bytes.size(), 0);
  if (err == 0 && oldStat.st_size > size) err = safefile::Truncate(fd.get(), oldStat.st_size);
  if (err == 0 && oldStat.st_size > size) err = CopyTail(old, fd.get(), size, oldStat.st_size);
  // Owner, mode and access control list too: the new file stands for the old one.
  if (err == 0) err = safefile::SyncAll(fd.get());
  if (const int closed = fd.Close(); err == 0) err = closed;
  if (err == 0 && rename(tmp.c_str(), target.c_str()) != 0) {
    err = errno;
    // A list that is a mount point of its own (a single file bind-mounted
    // into a container, say) cannot be renamed over, but can be rewritten.
    inPlace = err == EBUSY || err == EXDEV;
  }
  if (err != 0) {
    (void)unlink(tmp.c_str());  // it may already be gone; either way nothing of it stays
    return err;
  }
  // The rename is on disk once the folder is; a folder that cannot be synced
  // (some file systems refuse) still holds the new list.
  (void)safefile::SyncFolder(target);
  return 0;
}

}  // namespace words
