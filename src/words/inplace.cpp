// SPDX-License-Identifier: MIT
// Rewriting the list in place, where no new file can stand for it: the new
// bytes carried past the end of the file until the front holds them, and
// what a rewrite that was cut off left (its journal) put right.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "safefile/safefile.h"
#include "words/format.h"
#include "words/replace.h"
#include "words/words.h"

namespace words {

using safefile::Fd;
using safefile::kLeftToNextOpen;
using safefile::kPutBack;
using safefile::ReadAt;
using safefile::Sync;
using safefile::Truncate;
using safefile::WriteAt;

using internal::kMarkBytes;

namespace {

// The bytes of each number in a trailer (little-endian).
constexpr std::size_t kFieldBytes = sizeof(std::uint64_t);

std::uint64_t GetU64(const unsigned char* p) {
  std::uint64_t v = 0;
  for (std::size_t i = kFieldBytes; i-- > 0;) v = (v << 8) | p[i];
  return v;
}

// Reads exactly `n` bytes at `offset`; 0 or the error (EIO when the file is shorter).
int ReadExactly(int fd, std::vector<unsigned char>& out, std::size_t n, off_t offset) {
  out.resize(n);
  const ssize_t got = ReadAt(fd, out.data(), n, offset);
  if (got < 0) return static_cast<int>(-got);
  return static_cast<std::size_t>(got) == n ? 0 : EIO;
}

// Writes `bytes` over the front of the list `fd` as a rewrite does: the mark,
// synced; the body, synced; the true count, synced. 0 or the error.
int WriteFront(int fd, std::span<const unsigned char> bytes) {
  if (const int err = WriteAt(fd, kMarkBytes, sizeof kMarkBytes, 0)) return err;
  if (const int err = Sync(fd)) return err;
  if (const int err = WriteAt(fd, bytes.data() + sizeof kMarkBytes, bytes.size() - sizeof kMarkBytes,
                              static_cast<off_t>(sizeof kMarkBytes)))
    return err;
  if (const int err = Sync(fd)) return err;
  if (const int err = WriteAt(fd, bytes.data(), sizeof kMarkBytes, 0)) return err;
  return Sync(fd);
}

// --- Rewriting in place ------------------------------------------------------
//
// A rewrite in place carries its own way back inside the file. Before the
// front is touched, the new bytes (the image) go past the end of both the old
// file and the new one, at a block of their own, and after them, at a block
// of its own, a trailer naming the image (where, how long, its checksum) and
// the file before (its length, the checksum of the bytes the image
// overwrites); both are flushed. Then the front is rewritten: the count
// becomes kRewriteMark (which every reader, an older one too, refuses while
// the body is half written), then the body, then the true count, each
// flushed; then the file is cut to its length, which drops image and trailer.
//
// A fault the save itself sees is put right before it answers: before the
// image is whole and flushed, the file is cut back to its old length; after,
// the front is written again and the file cut. Only a kill (or a repair that
// fails too) leaves the journal for the next open.
//
// Whoever opens the list next, through any of its names, finds the trailer at
// the end and knows the state: the image whole (the front is then marked, old
// or new already: the image goes to the front), or the image cut off (the
// front is still the old list: the file is cut back to its old length). A
// front that is neither is another program's save since (an older version's
// copies the bytes beyond its list): the trailer is stale and is left as it is.
// "Old" covers every byte the image would overwrite: the old bytes by their
// checksum and zeros past the old length, so a list saved since over an empty
// one is not taken for it.

// Blocks of this size hold the image and the trailer, so that no write of the
// journal shares a disk block with the old list's bytes or with each other.
constexpr off_t kJournalBlock = 4096;

constexpr char kTrailerMagic[8] = {'Z', 'O', 'R', 'P', 'S', 'J', 'R', 'N'};

// The trailer, after kTrailerMagic, field by field as kTrailerFields orders
// them (little-endian 64-bit numbers), then the checksum of all before it.
struct Trailer {
  std::uint64_t imageAt = 0;      // where the image starts
  std::uint64_t imageLength = 0;  // the new bytes' count
  std::uint64_t imageSum = 0;     // their checksum
  std::uint64_t oldLength = 0;    // the file's length before the rewrite
  std::uint64_t oldFrontSum = 0;  // the checksum of its first min(imageLength, oldLength) bytes
  std::uint64_t finalLength = 0;  // the file's length after it: max(imageLength, oldLength)
};
constexpr std::uint64_t Trailer::*kTrailerFields[] = {&Trailer::imageAt,     &Trailer::imageLength,
                                                      &Trailer::imageSum,    &Trailer::oldLength,
                                                      &Trailer::oldFrontSum, &Trailer::finalLength};
constexpr std::size_t kTrailerSumAt = sizeof kTrailerMagic + kFieldBytes * std::size(kTrailerFields);
constexpr std::size_t kTrailerBytes = kTrailerSumAt + kFieldBytes;

void PutU64(unsigned char* out, std::uint64_t v) {
  for (std::size_t i = 0; i < kFieldBytes; ++i) out[i] = static_cast<unsigned char>(v >> (8 * i));
}

// FNV-1a, 64 bits: a torn or stale image is told from a whole one.
std::uint64_t Checksum(std::span<const unsigned char> bytes) {
  std::uint64_t h = 0xcbf29ce484222325ULL;
  for (const unsigned char b : bytes) h = (h ^ b) * 0x100000001b3ULL;
  return h;
}

off_t RoundUp(off_t n) { return (n + kJournalBlock - 1) / kJournalBlock * kJournalBlock; }

// Where the image and the trailer go for a file of `finalLength` bytes.
off_t ImageAt(off_t finalLength) { return RoundUp(finalLength); }
off_t TrailerAt(off_t imageAt, off_t imageLength) { return RoundUp(imageAt + imageLength); }

std::array<unsigned char, kTrailerBytes> EncodeTrailer(const Trailer& t) {
  std::array<unsigned char, kTrailerBytes> out{};
  std::copy(std::begin(kTrailerMagic), std::end(kTrailerMagic), out.begin());
  std::size_t at = sizeof kTrailerMagic;
  for (const auto field : kTrailerFields) {
    PutU64(out.data() + at, t.*field);
    at += kFieldBytes;
  }
  PutU64(out.data() + kTrailerSumAt, Checksum(std::span(out).first(kTrailerSumAt)));
  return out;
}

// The trailer at the end of a file of `fileLength` bytes, when there is a
// whole one that fits the file; else nothing.
std::optional<Trailer> DecodeTrailer(std::span<const unsigned char, kTrailerBytes> in, off_t fileLength) {
  if (!std::equal(std::begin(kTrailerMagic), std::end(kTrailerMagic), in.begin())) return std::nullopt;
  if (GetU64(in.data() + kTrailerSumAt) != Checksum(in.first(kTrailerSumAt))) return std::nullopt;
  Trailer t;
  std::size_t at = sizeof kTrailerMagic;
  for (const auto field : kTrailerFields) {
    t.*field = GetU64(in.data() + at);
    at += kFieldBytes;
  }
  // Only a trailer whose numbers place it where a rewrite puts it.
  constexpr std::uint64_t kLargest = std::uint64_t{1} << 62;
  if (t.imageLength < 2 || t.imageLength > MaxListBytes(kMaxWords) || t.oldLength > kLargest) return std::nullopt;
  const auto oldLength = static_cast<off_t>(t.oldLength), imageLength = static_cast<off_t>(t.imageLength);
  if (t.finalLength != static_cast<std::uint64_t>(std::max(oldLength, imageLength))) return std::nullopt;
  const off_t imageAt = ImageAt(static_cast<off_t>(t.finalLength));
  if (t.imageAt != static_cast<std::uint64_t>(imageAt)) return std::nullopt;
  if (TrailerAt(imageAt, imageLength) + static_cast<off_t>(kTrailerBytes) != fileLength) return std::nullopt;
  return t;
}

// Cuts the file to `length` and syncs. 0 or the error.
int CutTo(int fd, off_t length) {
  if (const int err = Truncate(fd, length)) return err;
  return Sync(fd);
}

// A rewrite that failed with `err` before the new list was whole and flushed
// past the end: the file is cut back to its old length, which is the old
// file exactly (the journal lies past it). Gives `err` with what was done:
// put back, or, when the cut fails too, left to the next open (the journal
// then tells it to cut). A flush that fails after the cut changes nothing
// a reader sees, and a power cut only brings back the journal.
int TakeBack(int fd, off_t oldLength, int err) {
  struct stat now {};
  if (fstat(fd, &now) == 0 && now.st_size == oldLength) return err | kPutBack;  // nothing of the journal went in
  if (Truncate(fd, oldLength) != 0) return err | kLeftToNextOpen;
  (void)Sync(fd);  // as above
  return err | kPutBack;
}

// The end of a rewrite whose new list is whole and flushed past the end:
// the front written (once more when the first time failed) and the file cut
// to its length. 0 once the front holds the new list, flushed: a cut that
// fails (twice) only leaves the journal for the next open to cut. Else the
// error with kLeftToNextOpen: the next open finishes it.
int FinishRewrite(int fd, std::span<const unsigned char> bytes, off_t finalLength) {
  if (const int err = WriteFront(fd, bytes); err != 0 && WriteFront(fd, bytes) != 0) return err | kLeftToNextOpen;
  if (Truncate(fd, finalLength) != 0 && Truncate(fd, finalLength) != 0) return 0;
  (void)Sync(fd);  // the front is on the disk; a power cut only brings back the journal
  return 0;
}

// Whether the list at the front of `fd` (`st`), as a reader reads it, runs
// past `end`: into the journal of a trailer that then is no rewrite's own
// (one planted over the list's own bytes). 0 or the error.
int ListRunsPast(int fd, const struct stat& st, off_t end, bool& past) {
  std::vector<unsigned char> bytes;
  if (const int err = internal::ReadListPart(fd, st.st_size, bytes)) return err;
  FileImage image;
  internal::Decode(bytes, static_cast<std::size_t>(st.st_size), image, image.words);
  past = image.ok && image.used > static_cast<std::size_t>(end);
  return 0;
}

}  // namespace

int RewriteInPlace(int fd, const struct stat& st, std::span<const unsigned char> bytes) {
  if (bytes.size() < sizeof kMarkBytes) {
    // Nothing or one byte: a write that cannot be torn.
    if (const int err = WriteAt(fd, bytes.data(), bytes.size(), 0)) return err;
    return Sync(fd);
  }
  const off_t oldLength = st.st_size, imageLength = static_cast<off_t>(bytes.size());
  Trailer t;
  t.imageLength = bytes.size();
  t.imageSum = Checksum(bytes);
  t.oldLength = static_cast<std::uint64_t>(oldLength);
  t.finalLength = static_cast<std::uint64_t>(std::max(oldLength, imageLength));
  const off_t imageAt = ImageAt(std::max(oldLength, imageLength));
  t.imageAt = static_cast<std::uint64_t>(imageAt);
  std::vector<unsigned char> front;
  if (const int err = ReadExactly(fd, front, static_cast<std::size_t>(std::min(oldLength, imageLength)), 0)) return err;
  t.oldFrontSum = Checksum(front);
  const off_t trailerAt = TrailerAt(imageAt, imageLength);
  const auto trailer = EncodeTrailer(t);
  // Room for all of it, so that a full disk fails before anything is written
  // (where the file system can reserve room without changing the file's
  // length; elsewhere the writes find out, and a failed one puts the old
  // list back). Two ranges: the front (a hole in a sparse list needs room
  // too) and all past the old end.
#if ZORPS_HAVE_FALLOCATE_KEEP_SIZE
  const off_t end = trailerAt + static_cast<off_t>(kTrailerBytes);
  for (const auto& [from, to] : {std::pair(off_t{0}, std::min(oldLength, imageLength)), std::pair(oldLength, end)}) {
    if (to > from && fallocate(fd, FALLOC_FL_KEEP_SIZE, from, to - from) != 0 && errno != EOPNOTSUPP &&
        errno != ENOSYS && errno != EINVAL)
      return errno;
  }
#endif
  // The journal: the trailer, then the image, both flushed. A fault here
  // cuts the file back to what it was.
  int err = WriteAt(fd, trailer.data(), trailer.size(), trailerAt);
  if (err == 0) err = WriteAt(fd, bytes.data(), bytes.size(), imageAt);
  if (err == 0) err = Sync(fd);
  if (err != 0) return TakeBack(fd, oldLength, err);
  // From here on the new list is safe in the file: a fault leaves the new list.
  return FinishRewrite(fd, bytes, static_cast<off_t>(t.finalLength));
}

int InspectCutOff(int fd, const struct stat& st, CutOff& found) {
  found = CutOff{};
  if (st.st_size < static_cast<off_t>(kTrailerBytes)) return 0;
  std::array<unsigned char, kTrailerBytes> tail{};
  const ssize_t n = ReadAt(fd, tail.data(), tail.size(), st.st_size - static_cast<off_t>(kTrailerBytes));
  if (n < 0) return static_cast<int>(-n);
  if (static_cast<std::size_t>(n) != tail.size()) return 0;  // shorter than fstat said: no trailer read
  const std::optional<Trailer> t = DecodeTrailer(tail, st.st_size);
  if (!t) return 0;
  const auto imageLength = static_cast<std::size_t>(t->imageLength);
  std::vector<unsigned char> image, front;
  if (const int err = ReadExactly(fd, image, imageLength, static_cast<off_t>(t->imageAt))) return err;
  // The whole front the rewrite writes: before it, the old bytes, and zeros
  // past the old end (the file grew by the journal only).
  if (const int err = ReadExactly(fd, front, std::max(imageLength, sizeof kMarkBytes), 0)) return err;
  const std::size_t oldFront = static_cast<std::size_t>(std::min(t->imageLength, t->oldLength));
  const bool whole = Checksum(image) == t->imageSum;
  const bool marked = internal::Marked(front);
  const bool untouched =
      Checksum(std::span(front).first(oldFront)) == t->oldFrontSum &&
      std::all_of(front.begin() + static_cast<long>(oldFront), front.begin() + static_cast<long>(imageLength),
                  [](unsigned char b) { return b == 0; });
  const bool isNew = whole && std::equal(image.begin(), image.end(), front.begin());
  // A front that is none of these was written since by another save: the
  // trailer is stale. So is one whose list runs into the journal.
  if (!marked && !untouched && !isNew) return 0;
  bool runsPast = false;
  if (const int err = ListRunsPast(fd, st, static_cast<off_t>(t->finalLength), runsPast)) return err;
  if (runsPast) return 0;
  using State = CutOff::State;
  if (whole && (marked || untouched)) {
    found.state = State::kFinish;
  } else if (isNew) {
    found.state = State::kCutOnly;
  } else if (marked) {
    found.state = State::kDamaged;
    return 0;
  } else {
    found.state = State::kUndo;
    found.cutTo = static_cast<off_t>(t->oldLength);
    return 0;
  }
  found.image = std::move(image);
  found.cutTo = static_cast<off_t>(t->finalLength);
  return 0;
}

int PutRight(int fd, const CutOff& found) {
  switch (found.state) {
    case CutOff::State::kFinish:
      if (const int err = WriteFront(fd, found.image)) return err;
      return CutTo(fd, found.cutTo);
    case CutOff::State::kCutOnly:
    case CutOff::State::kUndo: return CutTo(fd, found.cutTo);
    case CutOff::State::kNone:
    case CutOff::State::kDamaged: break;
  }
  return 0;
}

}  // namespace words
