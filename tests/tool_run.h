// SPDX-License-Identifier: MIT
// zorps-words run in the test's own process, on a given standard input.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "wordtool.h"

struct ToolRun {
  int status;
  std::string out, err;
};

inline ToolRun Tool(const std::vector<std::string>& args, const std::string& input = "") {
  std::istringstream in(input);
  std::ostringstream out, err;
  const int status = wordtool::Run(args, in, out, err);
  return {status, out.str(), err.str()};
}
