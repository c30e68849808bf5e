// SPDX-License-Identifier: MIT
// The trailer a rewrite in place leaves past the list's end is acted on only
// where the file is what that very rewrite left: a damaged trailer, one that
// another save carried along over an empty list, or one planted over the
// list's own bytes makes no opener cut or rewrite the list.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "words/words.h"
#include "words_fixture.h"
#include "workdir.h"

namespace fs = std::filesystem;

namespace {

class TrailerTest : public ::testing::Test {
 protected:
  TempWorkDir dir;
};

std::vector<std::string> Loaded() {
  std::vector<std::string> out;
  for (int p = 1; p <= words::WordCount(); ++p) out.push_back(words::ToString(words::Entry(p)));
  return out;
}

// Loads the list through its second name as the game does: its words, or what the load said.
std::string LoadThroughOtherName(std::vector<std::string>& got) {
  words::SetFileName("other.zor");
  if (std::string e = words::LoadWordListQuietly(); !e.empty()) return e;
  got = Loaded();
  return {};
}

// The list `old` with a second name, loaded, `added` appended, saved in place
// with the save killed at its `at`-th write, sync or truncate.
std::string KilledRewrite(const std::vector<unsigned char>& old, const std::vector<std::string>& added, int at) {
  fs::remove("ZWORDS.ZOR");
  fs::remove("other.zor");
  WriteFile("ZWORDS.ZOR", old);
  fs::create_hard_link("ZWORDS.ZOR", "other.zor");
  return InChild([&] {
    words::SetFileName("ZWORDS.ZOR");
    if (std::string e = words::LoadWordListQuietly(); !e.empty()) return e;
    for (const std::string& w : added) words::AppendWord(w);
    words::InjectWriteFault(at, words::WriteFault::kKill);
    return words::SaveWordListQuietly();
  });
}

// FNV-1a, 64 bits, as the trailer's checksums are.
std::uint64_t Fnv(const unsigned char* p, std::size_t n) {
  std::uint64_t h = 0xcbf29ce484222325ULL;
  for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 0x100000001b3ULL;
  return h;
}

// A trailer as a rewrite writes it: "ZORPSJRN", then where the new list's
// copy is, its length, its checksum, the file's old length, the checksum of
// the old bytes the copy overwrites, the length the file ends with (each a
// little-endian 64-bit number), then the checksum of all before it.
std::vector<unsigned char> TrailerFor(const std::vector<unsigned char>& file, std::uint64_t imageAt,
                                      std::uint64_t imageLength, std::uint64_t oldLength) {
  std::vector<unsigned char> t = {'Z', 'O', 'R', 'P', 'S', 'J', 'R', 'N'};
  const std::uint64_t front = std::min(imageLength, oldLength);
  for (const std::uint64_t v : {imageAt, imageLength, Fnv(file.data() + imageAt, imageLength), oldLength,
                                Fnv(file.data(), front), std::max(imageLength, oldLength)})
    for (int i = 0; i < 8; ++i) t.push_back(static_cast<unsigned char>(v >> (8 * i)));
  const std::uint64_t sum = Fnv(t.data(), t.size());
  for (int i = 0; i < 8; ++i) t.push_back(static_cast<unsigned char>(sum >> (8 * i)));
  return t;
}

// A rewrite killed once its journal was whole (at the mark), its trailer then
// damaged: the trailer is refused, and the list reads as the old one with the
// file left as it is.
TEST_F(TrailerTest, ADamagedTrailerIsRefusedAndChangesNothing) {
  const std::vector<unsigned char> old = words::EncodeList(WordsOf(ManyWords(500)));
  ASSERT_EQ(KilledRewrite(old, {"ZZZZZ"}, 4), "killed by signal Killed");
  std::vector<unsigned char> file = ReadFile("ZWORDS.ZOR");
  ASSERT_GT(file.size(), old.size()) << "no journal was left";
  file[file.size() - 64 + 8 + 16] ^= 0x01;  // a bit of the copy's checksum: the trailer's own no longer fits
  WriteFile("ZWORDS.ZOR", file);
  std::vector<std::string> got;
  EXPECT_EQ(InChild([&] {
              if (std::string e = LoadThroughOtherName(got); !e.empty()) return e;
              return got == ManyWords(500) ? std::string() : "read " + std::to_string(got.size()) + " words";
            }),
            "");
  EXPECT_EQ(ReadFile("ZWORDS.ZOR"), file) << "a damaged trailer was acted on";
}

// An empty list's rewrite killed with its journal torn (the copy being
// written) or whole (at the mark). Left alone, the next open puts the empty
// list back or finishes the new one; after another program's save wrote a
// list over the front and kept the bytes after it, as an earlier version
// does, the trailer is stale: that list is read and the file kept as it is.
TEST_F(TrailerTest, AStaleTrailerOverAnEmptyListCutsNothing) {
  const std::vector<std::string> added = Sequence("QU", 40);
  const std::vector<std::string> theirs = {"ABACK", "BLAME", "CRANE"};
  struct Case {
    int at;
    bool savedSince;
    std::vector<std::string> expected;
  } cases[] = {
      {2, false, {}},
      {4, false, added},
      {2, true, theirs},
      {4, true, theirs},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("killed at call " + std::to_string(c.at) + (c.savedSince ? ", saved since" : ""));
    ASSERT_EQ(KilledRewrite({}, added, c.at), "killed by signal Killed");
    std::vector<unsigned char> file = ReadFile("ZWORDS.ZOR");
    if (c.savedSince) {
      const std::vector<unsigned char> list = words::EncodeList(WordsOf(theirs));
      std::copy(list.begin(), list.end(), file.begin());
      WriteFile("ZWORDS.ZOR", file);
    }
    std::vector<std::string> got;
    const std::string said = InChild([&] {
      if (std::string e = LoadThroughOtherName(got); !e.empty()) return e;
      return got == c.expected ? std::string() : "read " + std::to_string(got.size()) + " words";
    });
    EXPECT_EQ(said, "");
    if (c.savedSince) { EXPECT_EQ(ReadFile("ZWORDS.ZOR"), file) << "the stale trailer was acted on"; }
  }
}

// A list whose own bytes a trailer past its end names as the new list's copy
// (one planted there, the file's length just what such a rewrite leaves): the
// list runs into that copy, so the trailer is no rewrite's, and nothing is
// cut or rewritten, whatever old length it names.
TEST_F(TrailerTest, ATrailerPlantedOverTheListsOwnBytesIsNotActedOn) {
  const std::vector<std::string> list = ManyWords(1400);
  const std::vector<unsigned char> bytes = words::EncodeList(WordsOf(list));
  ASSERT_GT(bytes.size(), 4096u + 100u);  // the copy it names lies inside the list
  for (const std::uint64_t oldLength : {std::uint64_t{100}, std::uint64_t{10}}) {
    SCOPED_TRACE("an old length of " + std::to_string(oldLength));
    std::vector<unsigned char> file = bytes;
    file.resize(8192, 0);
    const std::vector<unsigned char> trailer = TrailerFor(file, 4096, 100, oldLength);
    file.insert(file.end(), trailer.begin(), trailer.end());
    fs::remove("other.zor");
    WriteFile("ZWORDS.ZOR", file);
    fs::create_hard_link("ZWORDS.ZOR", "other.zor");
    std::vector<std::string> got;
    EXPECT_EQ(InChild([&] {
                if (std::string e = LoadThroughOtherName(got); !e.empty()) return e;
                return got == list ? std::string() : "read " + std::to_string(got.size()) + " words";
              }),
              "");
    EXPECT_EQ(ReadFile("ZWORDS.ZOR"), file) << "the planted trailer was acted on";
  }
}

}  // namespace
