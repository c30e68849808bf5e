// SPDX-License-Identifier: MIT
// export: the words of the list, one a line, in list order.
#include <algorithm>
#include <ostream>
#include <string>

#include "commands.h"
#include "words/words.h"
#include "wordtool.h"

namespace wordtool {
namespace {

// Appends `w` and a line end to `text`, as Printable shows it: a word of
// plain characters (every word of a sound list) as it is, copied straight.
void AppendLine(const words::Word& w, std::string& text) {
  const bool plain = std::all_of(w.begin(), w.end(), [](unsigned char c) { return c >= ' ' && c < 127 && c != '\\'; });
  if (plain)
    text.append(reinterpret_cast<const char*>(w.data()), w.size());
  else
    text += Printable(words::ToString(w));
  text += '\n';
}

}  // namespace

int Export(const std::string& path, std::ostream& out, std::ostream& err) {
  const words::ListFile file = ReadPuttingRight(path, err);
  if (file.error != 0 || !file.image.ok) {
    err << "zorps-words: cannot read " << Printable(path) << ": "
        << (file.error != 0 ? words::Reason(file.error) : file.image.error) << "\n";
    return 1;
  }
  const words::FileImage& image = file.image;
  // The whole list in one buffer and one write.
  std::string text;
  text.reserve(image.words.size() * (words::kWordLength + 1));
  for (const words::Word& w : image.words) AppendLine(w, text);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  return Flushed(out, err) ? 0 : 1;
}

}  // namespace wordtool
