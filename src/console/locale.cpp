// SPDX-License-Identifier: MIT
#include "console/locale.h"

#include <langinfo.h>

#include <clocale>
#include <cstring>

namespace console {

// Sets the locale from the environment first, because nl_langinfo reports on the current one.
bool TakeLocale(int category) {
  std::setlocale(category, "");
  return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

}  // namespace console
