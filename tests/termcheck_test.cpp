// SPDX-License-Identifier: MIT
// The message for a terminal the game cannot use: TERM shown as text, never
// as bytes that could drive the terminal, and cut to a readable length.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "console/termcheck.h"

namespace {

// Sets TERM for one case and puts the old value back.
class TermVariable {
 public:
  explicit TermVariable(const std::string& value) {
    if (const char* v = std::getenv("TERM")) old_ = v, had_ = true;
    setenv("TERM", value.c_str(), 1);
  }
  ~TermVariable() {
    if (had_) {
      setenv("TERM", old_.c_str(), 1);
    } else {
      unsetenv("TERM");
    }
  }
  TermVariable(const TermVariable&) = delete;
  TermVariable& operator=(const TermVariable&) = delete;

 private:
  std::string old_;
  bool had_ = false;
};

}  // namespace

TEST(UnusableTerminal, NamesTermAsReadableTextOfBoundedLength) {
  const std::string prefix = "zorps: cannot use this terminal (TERM=";
  const std::string hundred(terminal::kLongestShown, 'x');
  struct Case {
    std::string term, shown;
  };
  const Case cases[] = {
      {"dumb", "dumb"},
      {"no\033[2Jsuch", "no\\x1b[2Jsuch"},
      {hundred, hundred},
      {hundred + "y", hundred + "..."},
      {std::string(100000, 'z'), std::string(terminal::kLongestShown, 'z') + "..."},
      // A control byte past the cut is never shown either.
      {hundred + "\033[2J", hundred + "..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term.substr(0, 20));
    const TermVariable term(c.term);
    EXPECT_EQ(terminal::UnusableTerminal(), prefix + c.shown + ")");
  }
}
