// SPDX-License-Identifier: MIT
// import FILE...: the words of text files added to the list, which is saved sorted.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <functional>
#include <istream>
#include <optional>
#include <ostream>
#include <vector>

#include "commands.h"
#include "safefile/safefile.h"
#include "words/words.h"
#include "wordtool.h"

namespace wordtool {
namespace {

// The longest line import takes: a word with room for blanks around it.
constexpr std::size_t kMaxLine = 1024;
// The shortest line that adds a word: the word and its line end.
constexpr off_t kShortestLine = words::kWordLength + 1;

// Lines of an input, read a buffer at a time, never holding more than
// kMaxLine bytes of one line. A line read whole into the buffer is handed out
// where it lies; only one that spans two reads is put together in `carry_`. `fill` reads up to `size` bytes: the count,
// 0 at the end, -1 on an error (its number in `error`).
class LineReader {
 public:
  using Fill = std::function<long(char*, std::size_t, int&)>;
  explicit LineReader(Fill fill) : fill_(std::move(fill)) {}
  enum Result { kLine, kEnd, kTooLong, kError };
  Result Next(std::string_view& line) {
    carry_.clear();
    for (;;) {
      if (pos_ == have_) {
        const long n = fill_(buffer_, sizeof buffer_, error_);
        if (n < 0) return kError;
        line = carry_;
        if (n == 0) return carry_.empty() ? kEnd : kLine;
        pos_ = 0;
        have_ = static_cast<std::size_t>(n);
      }
      const char* start = buffer_ + pos_;
      const auto* nl = static_cast<const char*>(std::memchr(start, '\n', have_ - pos_));
      const std::size_t take = nl ? static_cast<std::size_t>(nl - start) : have_ - pos_;
      if (carry_.size() + take > kMaxLine) return kTooLong;
      pos_ += take;
      if (nl && carry_.empty()) {
        ++pos_;
        line = std::string_view(start, take);
        return kLine;
      }
      carry_.append(start, take);
      if (nl) {
        ++pos_;
        line = carry_;
        return kLine;
      }
    }
  }
  int error() const { return error_; }

 private:
  Fill fill_;
  char buffer_[65536];
  std::size_t pos_ = 0, have_ = 0;
  int error_ = 0;
  std::string carry_;
};

// What an import did, over all its inputs.
struct ImportCounts {
  int added = 0, skipped = 0, refused = 0;
  int unread = 0;     // inputs that could not be opened or read to their end: no line of theirs is refused
  bool full = false;  // the list is full: said once
};

// The words of an input gathered to be imported at once (words::ImportBatch),
// up to `most`, the room the list had for them; past it, each is imported as it comes.
struct Batch {
  std::vector<std::uint32_t> codes;
  std::size_t most = 0;
  bool on = false;
};

// Imports the words gathered so far, which the list then holds; the lines
// after them are imported one by one.
void ImportGathered(Batch& batch, ImportCounts& counts) {
  if (!batch.on) return;
  const int added = words::ImportBatch(batch.codes);
  counts.added += added;
  counts.skipped += static_cast<int>(batch.codes.size()) - added;
  batch.codes.clear();
  batch.on = false;
}

// Standard input (the stream the tool was given) as a LineReader reads it.
LineReader::Fill StreamFill(std::istream& in) {
  return [&in](char* data, std::size_t size, int& error) -> long {
    in.read(data, static_cast<std::streamsize>(size));
    if (in.bad()) {
      error = EIO;
      return -1;
    }
    return static_cast<long>(in.gcount());
  };
}

// An open file as a LineReader reads it.
LineReader::Fill FileFill(const safefile::Fd& fd) {
  return [&fd](char* data, std::size_t size, int& error) -> long {
    const ssize_t n = read(fd.get(), data, size);
    if (n < 0) error = errno;  // EINTR too: the tool catches no signal, so it cannot come from one we handle
    return static_cast<long>(n);
  };
}

// Line `number` of the input shown as `name`: a word to add, skipped when the
// list has it, refused when it is not five letters A-Z or the list is full.
// The letter code of a line of five letters a-z or A-Z and nothing else, the
// most common line by far, else nullopt.
std::optional<std::uint32_t> PlainWordCode(std::string_view line) {
  if (line.size() != words::kWordLength) return std::nullopt;
  std::uint32_t code = 0;
  bool letters = true;
  for (const char c : line) {
    // Either case: with the lower-case bit set, a letter is one of 'a' to 'z'.
    const auto place = static_cast<std::uint32_t>(static_cast<unsigned char>(c) | 0x20u) - 'a';
    letters = letters && place < 26;
    code = code * 26 + place;
  }
  if (!letters) return std::nullopt;
  return code;
}

void ImportLine(std::string_view line, const std::string& name, int number, Batch& batch, ImportCounts& counts,
                std::ostream& err) {
  if (batch.on && batch.codes.size() < batch.most) {
    if (const std::optional<std::uint32_t> code = PlainWordCode(line)) {
      batch.codes.push_back(*code);
      return;
    }
  }
  const std::string_view text = words::TrimBlanks(line);
  if (text.empty()) return;
  words::Word word{};
  if (!words::TidyInto(text, word)) {
    err << name << ":" << number << ": refused, not five letters A-Z: " << Printable(text) << "\n";
    ++counts.refused;
    return;
  }
  if (batch.on && batch.codes.size() == batch.most) ImportGathered(batch, counts);  // the input grew as it was read
  if (batch.on) {
    batch.codes.push_back(words::LetterCode(word));
    return;
  }
  // Words imported so far are in the store's tail, which the lookup reads.
  switch (words::ImportNewKey(words::WordKey(word))) {
    case words::Imported::kAdded: ++counts.added; return;
    case words::Imported::kKnown: ++counts.skipped; return;
    case words::Imported::kFull:
      if (!counts.full)
        err << name << ":" << number << ": refused, the list is full at " << words::kMaxWords << " words\n";
      counts.full = true;
      ++counts.refused;
      return;
  }
}

// Imports every line `reader` gives of the input shown as `name`, up to a
// read error or a line too long, which end that input.
void ImportLines(LineReader& reader, const std::string& name, Batch& batch, ImportCounts& counts, std::ostream& err) {
  std::string_view line;
  for (int number = 1;; ++number) {
    const LineReader::Result r = reader.Next(line);
    if (r == LineReader::kEnd) break;
    if (r == LineReader::kError) {
      err << "zorps-words: cannot read " << name << ": " << words::Reason(reader.error()) << "\n";
      ++counts.unread;
      break;
    }
    if (r == LineReader::kTooLong) {
      err << name << ":" << number << ": refused, the line is longer than " << kMaxLine
          << " bytes; the rest of the file is skipped\n";
      ++counts.refused;
      break;
    }
    ImportLine(line, name, number, batch, counts, err);
  }
  ImportGathered(batch, counts);
}

// Imports one input: the file `file`, or standard input for "-". A file that
// cannot be opened (or is a folder) is one not read.
void ImportInput(const std::string& file, std::istream& in, ImportCounts& counts, std::ostream& err) {
  if (file == "-") {
    LineReader reader(StreamFill(in));
    Batch none;
    ImportLines(reader, "(standard input)", none, counts, err);
    return;
  }
  const std::string name = Printable(file);
  int openError = 0;
  const safefile::Fd fd = safefile::OpenToRead(file, openError);
  if (openError != 0) {
    err << "zorps-words: cannot read " << name << ": " << words::Reason(openError) << "\n";
    ++counts.unread;
    return;
  }
  // A file of no more words than the list has room for is imported at once;
  // a larger one word by word, with room made at once for as many words as it
  // can hold. n words take at least n lines of a word and n - 1 line ends.
  Batch batch;
  struct stat st {};
  if (fstat(fd.get(), &st) == 0 && st.st_size > 0) {
    const auto most = static_cast<std::size_t>(std::min<off_t>((st.st_size + 1) / kShortestLine, words::kMaxWords));
    batch.on = S_ISREG(st.st_mode) && words::CanImportBatch(most);
    batch.most = most;
    if (batch.on)
      batch.codes.reserve(most);
    else
      words::ReserveImports(static_cast<int>(std::min<off_t>(st.st_size / kShortestLine + 1, words::kMaxWords)));
  }
  LineReader reader(FileFill(fd));
  ImportLines(reader, name, batch, counts, err);
}

}  // namespace

int Import(const std::string& path, const std::vector<std::string>& files, std::istream& in, std::ostream& out,
           std::ostream& err) {
  words::SetFileName(path);
  if (const std::string error = words::LoadWordListQuietly(); !error.empty()) {
    err << "zorps-words: " << Printable(error) << "\n";
    return 1;
  }
  if (words::LoadRecovery() != words::Recovery::kNone) SayRecovered(path, words::LoadRecovery(), err);
  ImportCounts counts;
  for (const std::string& file : files) ImportInput(file, in, counts, err);
  if (counts.added > 0) {
    const std::string error = words::SaveWordListQuietly();
    if (!error.empty()) {
      err << "zorps-words: " << Printable(error) << "\n";
      return 1;
    }
  }
  out << "added " << counts.added << ", skipped " << counts.skipped << " already listed, refused " << counts.refused;
  if (counts.unread > 0) out << "; " << counts.unread << (counts.unread == 1 ? " file" : " files") << " not read";
  out << "\n";
  if (!Flushed(out, err)) return 1;
  return counts.refused + counts.unread > 0 ? 1 : 0;
}

}  // namespace wordtool
