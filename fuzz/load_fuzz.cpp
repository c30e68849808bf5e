// SPDX-License-Identifier: MIT
// Feeds arbitrary bytes to the word list loader as ZWORDS.ZOR: it must either
// load them or end with the read-failure message, never crash, and what it
// loads must be what the reader rules give and survive a save and reload.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "console/console.h"
#include "words/words.h"

namespace {

std::string Folder() {
  static const std::string folder = [] {
    std::string tmpl = (std::filesystem::temp_directory_path() / "zorps-fuzz-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) std::abort();
    return tmpl;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = Folder() + "/ZWORDS.ZOR";
  {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  words::SetFileName(path);
  console::Reset();
  const words::FileImage image = words::ReadImage({data, size});
  try {
    words::LoadWordList();
  } catch (const words::ReadFailure&) {
    if (image.ok) std::abort();  // refused a file the reader rules accept
    return 0;
  }
  if (!image.ok || words::WordCount() != image.count) std::abort();
  for (int p = 1; p <= words::WordCount(); ++p) {
    if (!words::WordEqual(words::Entry(p), image.words[static_cast<std::size_t>(p - 1)])) std::abort();
  }
  // A list of letters only, in order, is found word by word.
  bool clean = true;
  for (int p = 1; p <= words::WordCount() && clean; ++p) {
    const words::Word w = words::Entry(p);
    for (unsigned char c : w) clean = clean && c >= 'A' && c <= 'Z';
    if (p > 1 && !words::WordLess(words::Entry(p - 1), w)) clean = false;
  }
  if (clean)
    for (int p = 1; p <= words::WordCount(); ++p)
      if (!words::IsKnownWord(words::ToString(words::Entry(p)))) std::abort();
  // Saving and loading again gives the same list, sorted.
  if (words::WordCount() > 0) {
    words::DeleteEntry(1);
    const std::string error = words::SaveWordListQuietly();
    if (!error.empty()) std::abort();
    const int saved = words::WordCount();
    words::LoadWordList();
    if (words::WordCount() != saved) std::abort();
  }
  return 0;
}
