// SPDX-License-Identifier: MIT
// export: the words of the list, one a line, in list order.
#include <ostream>

#include "commands.h"
#include "words/words.h"
#include "wordtool.h"

namespace wordtool {

int Export(const std::string& path, std::ostream& out, std::ostream& err) {
  const words::ListFile file = ReadPuttingRight(path, err);
  if (file.error != 0 || !file.image.ok) {
    err << "zorps-words: cannot read " << Printable(path) << ": "
        << (file.error != 0 ? words::Reason(file.error) : file.image.error) << "\n";
    return 1;
  }
  const words::FileImage& image = file.image;
  for (const words::Word& w : image.words) out << Printable(words::ToString(w)) << "\n";
  return Flushed(out, err) ? 0 : 1;
}

}  // namespace wordtool
