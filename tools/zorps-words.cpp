// SPDX-License-Identifier: MIT
#include <csignal>
#include <iostream>

#include "wordtool.h"

int main(int argc, char** argv) {
  std::signal(SIGXFSZ, SIG_IGN);  // past a file-size limit a write fails with EFBIG and is reported
  std::ios::sync_with_stdio(false);
  return wordtool::Run(std::vector<std::string>(argv + 1, argv + argc), std::cin, std::cout, std::cerr);
}
