// SPDX-License-Identifier: MIT
// check: the list file read as the game reads it, every problem reported.
#include <ostream>

#include "commands.h"
#include "words/words.h"
#include "wordtool.h"

namespace wordtool {

// Reads the list once through ReadPuttingRight, then makes separate passes over its count, group
// sizes, words and trailing bytes. Findings go to `out` through the `problem` lambda, which also
// counts them; trailing bytes that do no harm are printed as info and leave the count alone. The
// exit status is 1 for an unreadable file, a failed flush or a count above zero.
int Check(const std::string& path, std::ostream& out, std::ostream& err) {
  const words::ListFile file = ReadPuttingRight(path, err);
  const std::string shownPath = Printable(path);
  if (file.error != 0) {
    err << "zorps-words: cannot read " << shownPath << ": " << words::Reason(file.error) << "\n";
    return 1;
  }
  const words::FileImage& image = file.image;
  int problems = 0;
  auto problem = [&](const std::string& text) {
    out << shownPath << ": problem: " << text << "\n";
    ++problems;
  };
  if (file.cutOff && image.ok) problem("a save in place was cut off and is not put right yet (the game reads it so)");
  if (image.count < 0) problem("the word count " + std::to_string(image.count) + " is negative");
  // A negative count was reported just above, so it is left out here to avoid naming it twice.
  if (image.count >= 0 && !image.ok) {
    if (image.size > words::MaxListBytes(image.count))
      problem("the count " + std::to_string(image.count) + ": " + image.error);
    else
      problem("the count " + std::to_string(image.count) + " is larger than the groups hold (" +
              std::to_string(image.words.size()) + " words read before the file ends)");
  }
  for (std::size_t g = 0; g < image.groupSizes.size(); ++g) {
    const int n = image.groupSizes[g];
    if (n == 0 || n > 31)
      problem("group " + std::to_string(g + 1) + " holds " + std::to_string(n) + " words (1 to 31 expected)");
  }
  for (std::size_t i = 0; i < image.words.size(); ++i) {
    const words::Word& w = image.words[i];
    const std::string shown = "word " + std::to_string(i + 1) + " (" + Printable(words::ToString(w)) + ")";
    if (!words::IsWordText(words::ToString(w))) problem(shown + " has characters outside A-Z");
    // Only neighbours are compared: CRANE, SLATE, CRANE gives an out of order third word, not a
    // duplicate.
    if (i > 0 && words::WordLess(w, image.words[i - 1])) problem(shown + " is out of order");
    if (i > 0 && words::WordEqual(w, image.words[i - 1])) problem(shown + " is a duplicate");
  }
  // Past the words: the merge base the list carries, then what an older,
  // longer list left.
  std::size_t after = image.ok && image.size > image.used ? image.size - image.used : 0;
  const auto block = after > 0 && !file.cutOff ? words::ReadCarriedBase(path, image) : std::nullopt;
  if (block && block->damaged) {
    problem(
        "the merge base after the last group is damaged (its length or checksum is wrong): the next start "
        "takes the list as one that carries none");
    // Zeroed so that the damaged block is not also reported below as ignorable leftovers.
    after = 0;
  } else if (block) {
    out << shownPath << ": info: " << block->bytes << " bytes after the last group hold the merge base ("
        << block->base.bundled.size() << " words of the bundled list it was last brought up to date with, "
        << block->base.own.size() << " of them the player's own); readers of the list stop before it\n";
    // With 1000 bytes, 700 of them used, and a block of 250, `after` drops from 300 to 50. It then
    // differs from size minus used, which is how the message below knows to add "and the merge
    // base".
    after -= block->bytes;
  }
  if (after > 0)
    out << shownPath << ": info: " << after << " bytes after the last group"
        << (after == image.size - image.used ? "" : " and the merge base")
        << " (left from an older, longer list; the game ignores them)\n";
  out << shownPath << ": " << image.words.size() << " words in " << image.groupSizes.size() << " groups, " << problems
      << (problems == 1 ? " problem\n" : " problems\n");
  // Output that could not be written gives 1 even for a list without problems.
  if (!Flushed(out, err)) return 1;
  return problems > 0 ? 1 : 0;
}

}  // namespace wordtool
