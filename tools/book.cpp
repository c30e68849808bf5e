// SPDX-License-Identifier: MIT
// book: the opening book a deep search makes for the list, written to a
// file; and the bundled book taken for the helper's answers where it fits.
#include <fcntl.h>
#include <sys/stat.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <ostream>

#include "commands.h"
#include "helper/book.h"
#include "helper/helper.h"
#include "install/install.h"
#include "rules/rules.h"
#include "safefile/safefile.h"
#include "wordtool.h"

namespace wordtool {
namespace {

// More than any book of a list the file allows can hold.
constexpr std::size_t kMostBookBytes = std::size_t{1} << 24;

// The bytes of the file at `path`, a regular file; "" when it cannot be read.
std::string ReadBook(const std::string& path) {
  int error = 0;
  struct stat st {};
  const safefile::Fd fd = safefile::OpenRegular(path, O_RDONLY, error, st);
  if (fd.get() < 0) return {};
  std::string bytes;
  std::array<unsigned char, 1 << 16> block{};
  for (;;) {
    const ssize_t got = safefile::ReadAt(fd.get(), block.data(), block.size(), static_cast<off_t>(bytes.size()));
    if (got < 0) return {};
    if (got == 0) return bytes;
    bytes.append(reinterpret_cast<const char*>(block.data()), static_cast<std::size_t>(got));
    if (bytes.size() > kMostBookBytes) return {};
  }
}

// "16,48,8".
std::string Widths(const std::vector<int>& widths) {
  std::string text;
  for (const int w : widths) {
    if (!text.empty()) text += ',';
    text += std::to_string(w);
  }
  return text;
}

}  // namespace

bool TakeBundledBook(helper::Lexicon& lex, const CommandLine& line) {
  if (line.noBook) return false;
  const std::string path = install::BundledBookPath();
  if (path.empty()) return false;
  return helper::AttachBook(lex, ReadBook(path));
}

int Book(const std::string& path, const CommandLine& line, const std::string& file, std::ostream& out,
         std::ostream& err) {
  helper::Lexicon lex;
  if (!LoadLexicon(path, lex, err)) return 1;
  if (lex.words.empty()) {
    err << "zorps-words: book: the list holds no word\n";
    return 1;
  }
  helper::SearchSettings settings;
  if ((line.given & kDepthOption) != 0) settings.depth = static_cast<int>(line.depth);
  if (!line.widths.empty()) settings.widths.assign(line.widths.begin(), line.widths.end());
  settings.jobs = static_cast<int>(line.jobs);
  // Written beside the file named, then renamed over it: a reader finds the
  // old book or the new one. Opened first, so that a file that cannot be
  // written is said before the search, not minutes after; a link planted in
  // its place is not followed.
  const std::string part = file + ".part";
  int error = 0;
  struct stat st {};
  const safefile::Fd fd = safefile::OpenRegular(part, O_WRONLY | O_CREAT | O_TRUNC, error, st, false);
  if (fd.get() < 0) {
    err << "zorps-words: book: cannot write " << Printable(part) << "\n";
    return 1;
  }
  const helper::BookMade made = helper::MakeBook(lex, settings);
  const std::string bytes = helper::EncodeBook(made.book);
  std::error_code ec;
  if (safefile::WriteAt(fd.get(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), 0) != 0 ||
      safefile::Sync(fd.get()) != 0 || (std::filesystem::rename(part, file, ec), ec)) {
    std::filesystem::remove(part, ec);
    err << "zorps-words: book: cannot write " << Printable(file) << "\n";
    return 1;
  }
  (void)safefile::SyncFolder(file);  // the book stands either way; a crash now may keep the old one
  helper::Options live;
  live.jobs = settings.jobs;
  std::vector<std::string> secrets;
  for (const words::Word& w : lex.words) secrets.push_back(words::ToString(w));
  const helper::Played rule = helper::Simulate(lex, secrets, rules::kMaxGuesses, live);
  const double n = static_cast<double>(lex.words.size());
  out << "book of " << made.book.entries.size() << " positions (" << bytes.size() << " bytes, depth " << settings.depth
      << ", widths " << Widths(settings.widths) << ") written to " << Printable(file) << "\n";
  out << "mean " << Fixed(static_cast<double>(made.total) / n, 4) << ", most " << made.most
      << "; the live rule alone: mean " << Fixed(rule.mean, 4) << ", most " << rule.most << "\n";
  return Flushed(out, err) ? 0 : 1;
}

}  // namespace wordtool
