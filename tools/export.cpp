// SPDX-License-Identifier: MIT
// export: the words of the list, one a line, in list order.
#include <ostream>

#include "commands.h"
#include "words/words.h"
#include "wordtool.h"

namespace wordtool {

int Export(const std::string& path, std::ostream& out, std::ostream& err) {
  words::FileImage image;
  if (!Load(path, image, err)) return 1;
  for (const words::Word& w : image.words) out << Printable(words::ToString(w)) << "\n";
  return Flushed(out, err) ? 0 : 1;
}

}  // namespace wordtool
