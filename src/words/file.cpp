#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "console/colours.h"
#include "console/console.h"
#include "console/keywait.h"
#include "words/store_internal.h"
#include "words/words.h"

namespace words {

namespace {

std::string fileName = "ZWORDS.ZOR";

// Reads everything from fd; false on a read error.
bool ReadAll(int fd, std::vector<unsigned char>& out) {
  // Room for the whole file as its size says, and a little more to find the
  // end, so a normal read is one read() and no reallocation.
  struct stat st{};
  const std::size_t expected = (fstat(fd, &st) == 0 && st.st_size > 0) ? static_cast<std::size_t>(st.st_size) : 0;
  constexpr std::size_t kStep = 4096;
  out.reserve(expected + kStep);
  std::size_t have = 0;
  for (;;) {
    const std::size_t want = have < expected ? expected - have + kStep : kStep;
    out.resize(have + want);
    const ssize_t n = read(fd, out.data() + have, want);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      out.resize(have);
      return n == 0;
    }
    have += static_cast<std::size_t>(n);
  }
}

bool WriteAll(int fd, const unsigned char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) {
      errno = ENOSPC;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// Opens the word list for reading and writing, creating it empty when it is
// missing; a file that may only be read still loads.
std::optional<std::vector<unsigned char>> OpenAndRead() {
  int fd = open(fileName.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) fd = open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::vector<unsigned char> bytes;
  const bool ok = ReadAll(fd, bytes);
  close(fd);
  if (!ok) return std::nullopt;
  return bytes;
}

// Sorts positions 1 to total and drops the deleted entries, which sort after
// every word and so gather at the end. Returns the new word count and calls
// dot() once for every hundred entries. Equal entries are equal bytes, so any
// correct sort gives the same list as an insertion sort; a stable merge sort
// takes a few milliseconds even with 200 words spread over 32,767.
template <typename Dot>
int SortStore(Dot dot) {
  std::vector<Word>& list = internal::List();
  int total = WordCount() + AddedCount();
  std::stable_sort(list.begin(), list.begin() + total, WordLess);
  for (int i = 100; i <= total; i += 100) dot();
  const Word last = MakeWord("ZZZZZ");
  while (total >= 1 && WordLess(last, list[static_cast<std::size_t>(total - 1)])) --total;
  return total;
}

std::string SaveCore(bool showDots) {
  const int total = SortStore([showDots] {
    if (showDots) console::PutText(".");
  });
  // The list is sorted in memory now, whatever happens to the file below.
  internal::SetSorted(total, true);
  BuildPrefixIndex();
  const std::vector<unsigned char> bytes =
      EncodeList(std::span<const Word>(internal::List().data(), static_cast<std::size_t>(total)));
  std::string error = WriteFileSafely(fileName, bytes);
  if (error.empty()) internal::SetSorted(total, false);
  return error;
}

}  // namespace

void SetFileName(std::string path) { fileName = std::move(path); }
const std::string& FileName() { return fileName; }

namespace {

// Reads the file's words into `out` by the reader rules, reserving `spare`
// more entries; `image` gets the count, the group sizes and any error.
void Decode(std::span<const unsigned char> bytes, FileImage& image, std::vector<Word>& out, std::size_t spare) {
  image.size = bytes.size();
  const auto byte = [&](std::size_t i) -> unsigned { return i < bytes.size() ? bytes[i] : 0u; };
  image.count = static_cast<std::int16_t>(static_cast<std::uint16_t>(byte(0) | (byte(1) << 8)));
  image.used = std::min<std::size_t>(2, bytes.size());
  out.clear();
  if (image.count < 0) {
    image.error = "the word count is negative";
    return;
  }
  const auto count = static_cast<std::size_t>(image.count);
  out.reserve(count + spare);
  const auto endsEarly = [&] {
    image.error = "the file ends before word " + std::to_string(out.size() + 1) + " of " + std::to_string(count);
  };
  std::size_t pos = 2;
  while (out.size() < count) {
    if (pos + 3 > bytes.size()) return endsEarly();
    const std::size_t n = bytes[pos];
    const unsigned char first = bytes[pos + 1], second = bytes[pos + 2];
    image.groupSizes.push_back(static_cast<int>(n));
    pos += 3;
    const std::size_t take = std::min(n, count - out.size());
    if (pos + 3 * take > bytes.size()) {
      for (; pos + 3 <= bytes.size(); pos += 3) out.push_back(Word{first, second, bytes[pos], bytes[pos + 1], bytes[pos + 2]});
      return endsEarly();
    }
    for (std::size_t k = 0; k < take; ++k, pos += 3) out.push_back(Word{first, second, bytes[pos], bytes[pos + 1], bytes[pos + 2]});
    image.used = pos;
  }
  image.used = std::max(image.used, pos);
  image.ok = true;
}

}  // namespace

FileImage ReadImage(std::span<const unsigned char> bytes) {
  FileImage image;
  Decode(bytes, image, image.words, 0);
  return image;
}

std::vector<unsigned char> EncodeList(std::span<const Word> sorted) {
  const int count = static_cast<int>(sorted.size());
  std::vector<unsigned char> out;
  out.reserve(2 + 6 * sorted.size());
  out.push_back(static_cast<unsigned char>(count & 0xFF));
  out.push_back(static_cast<unsigned char>((count >> 8) & 0xFF));
  int start = 1;
  auto at = [&](int p) -> const Word& { return sorted[static_cast<std::size_t>(p - 1)]; };
  while (start <= count) {
    const unsigned char a = at(start)[0], b = at(start)[1];
    int end = start;
    while (end < count && end < start + 30 && at(end + 1)[0] == a && at(end + 1)[1] == b) ++end;
    out.push_back(static_cast<unsigned char>(end - start + 1));
    out.push_back(a);
    out.push_back(b);
    for (int e = start; e <= end; ++e) out.insert(out.end(), at(e).begin() + 2, at(e).end());
    start = end + 1;
  }
  return out;
}

std::optional<std::vector<unsigned char>> ReadWholeFile(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::vector<unsigned char> bytes;
  const bool ok = ReadAll(fd, bytes);
  const int saved = errno;
  close(fd);
  errno = saved;
  if (!ok) return std::nullopt;
  return bytes;
}

std::string WriteFileSafely(const std::string& path, std::span<const unsigned char> bytes) {
  namespace fs = std::filesystem;
  const std::string shown = fs::path(path).filename().string();
  auto failed = [&](const char* what, int err) {
    return "Could not save " + shown + ": " + what + (err ? std::string(" (") + std::strerror(err) + ")" : "");
  };
  // Through a symbolic link the file it points to is replaced, not the link.
  std::error_code ec;
  fs::path target = path;
  if (fs::is_symlink(fs::symlink_status(target, ec))) {
    const fs::path canonical = fs::weakly_canonical(target, ec);
    if (ec) return failed("cannot follow the link", ec.value());
    target = canonical;
  }
  struct stat old{};
  const bool exists = stat(target.c_str(), &old) == 0;
  if (exists && access(target.c_str(), W_OK) != 0) return failed("the file is read-only", errno);
  std::vector<unsigned char> contents(bytes.begin(), bytes.end());
  if (exists) {
    const auto previous = ReadWholeFile(target.string());
    if (!previous) return failed("cannot read the old file", errno);
    // The file is never shortened: the old bytes beyond the new contents stay.
    if (previous->size() > contents.size()) contents.insert(contents.end(), previous->begin() + contents.size(), previous->end());
  }
  const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
  std::string name = ".";
  name += target.filename().string();
  name += ".XXXXXX";
  std::string tmp = (dir / name).string();
  const int fd = mkostemp(tmp.data(), O_CLOEXEC);
  if (fd < 0) return failed("cannot write in its folder", errno);
  mode_t mode = 0666;
  if (exists) {
    mode = old.st_mode & 07777;
    (void)!fchown(fd, old.st_uid, old.st_gid);
  } else {
    const mode_t mask = umask(0);
    umask(mask);
    mode &= ~mask;
  }
  int err = 0;
  if (fchmod(fd, mode) != 0 || !WriteAll(fd, contents.data(), contents.size()) || fsync(fd) != 0) err = errno;
  if (close(fd) != 0 && err == 0) err = errno;
  if (err == 0 && rename(tmp.c_str(), target.c_str()) != 0) err = errno;
  if (err != 0) {
    unlink(tmp.c_str());
    return failed("the disk may be full or not writable", err);
  }
  const int dirFd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    fsync(dirFd);
    close(dirFd);
  }
  return {};
}

void LoadWordList() {
  console::SetColour(colour::Text, colour::Background, colour::Background);
  console::PutLine();
  console::PutText("  One moment please...");
  const auto bytes = OpenAndRead();
  FileImage image;
  std::vector<Word>& list = internal::List();
  if (bytes) Decode(*bytes, image, list, kSpareRoom);
  // The row shows the count once it is known, before the words are read.
  if (bytes && image.count >= 0) {
    console::PutText("reading");
    console::PutNumber(image.count);
    console::PutLine("words from ZWORDS.ZOR");
  }
  if (!bytes || !image.ok) {
    list.clear();
    internal::SetSorted(0, false);
    console::ClearScreen();
    console::PutLine("Error trying to read ZWORDS.ZOR file");
    console::PutLine("Program stopping.");
    throw ReadFailure{};
  }
  internal::AdoptSortedPart(image.count);
}

void SaveWordList() {
  if (!ListChanged()) return;
  console::SetColour(colour::Text, colour::Background, colour::Background);
  console::ClearScreen();
  console::PutText("Sorting and saving new word list ");
  const std::string error = SaveCore(true);
  if (error.empty()) return;
  console::PutLine();
  console::PutLine();
  console::PutText(error.substr(0, 66) + ". Press a key.");
  console::WaitForKey();
}

std::string SaveWordListQuietly() {
  if (!ListChanged()) return {};
  return SaveCore(false);
}

}  // namespace words
