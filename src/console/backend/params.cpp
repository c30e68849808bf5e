// SPDX-License-Identifier: MIT
#include "console/backend/params.h"

#include <array>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace terminal {
namespace {

constexpr int kParams = 9;
constexpr int kVariables = 26;              // a to z, and as many A to Z
constexpr std::size_t kVariableSlots = 52;  // both sets

struct Machine {
  std::array<int, kParams> p{};
  std::array<int, kVariableSlots> vars{};  // a to z, A to Z
  std::vector<int> stack;
  std::string out;

  int Pop() {
    if (stack.empty()) return 0;
    const int v = stack.back();
    stack.pop_back();
    return v;
  }
};

int VariableIndex(char c) {
  if (c >= 'a' && c <= 'z') return c - 'a';
  if (c >= 'A' && c <= 'Z') return kVariables + c - 'A';
  return -1;
}

// The index past the %e or %; that ends the branch begun before `i` (`orElse`:
// a %e of the same level ends it too).
std::size_t SkipBranch(const std::string& s, std::size_t i, bool orElse) {
  int depth = 0;
  while (i + 1 < s.size()) {
    if (s[i] != '%') {
      ++i;
      continue;
    }
    const char op = s[i + 1];
    i += 2;
    if (op == '?') {
      ++depth;
    } else if (op == ';') {
      if (depth-- == 0) return i;
    } else if (op == 'e' && orElse && depth == 0) {
      return i;
    }
  }
  return s.size();
}

bool Binary(char op, Machine& m) {
  const int b = m.Pop();
  const int a = m.Pop();
  int v = 0;
  switch (op) {
    case '+': v = a + b; break;
    case '-': v = a - b; break;
    case '*': v = a * b; break;
    case '/': v = b != 0 ? a / b : 0; break;
    case 'm': v = b != 0 ? a % b : 0; break;
    case '&': v = a & b; break;
    case '|': v = a | b; break;
    case '^': v = a ^ b; break;
    case '=': v = a == b; break;
    case '>': v = a > b; break;
    case '<': v = a < b; break;
    case 'A': v = a && b; break;
    case 'O': v = a || b; break;
    default:
      m.stack.push_back(a);
      m.stack.push_back(b);
      return false;
  }
  m.stack.push_back(v);
  return true;
}

// A printf integer format from `i` (after the %): flags, width, precision and
// one of d o x X; the index past it, or `i` where there is none.
std::size_t Format(const std::string& s, std::size_t i, Machine& m) {
  std::size_t j = i;
  if (j < s.size() && s[j] == ':') ++j;
  while (j < s.size() && (s[j] == '-' || s[j] == '+' || s[j] == '#' || s[j] == ' ')) ++j;
  while (j < s.size() && ((s[j] >= '0' && s[j] <= '9') || s[j] == '.')) ++j;
  if (j >= s.size() || (s[j] != 'd' && s[j] != 'o' && s[j] != 'x' && s[j] != 'X')) return i;
  std::string spec = "%";
  for (std::size_t k = i; k <= j; ++k)
    if (s[k] != ':') spec += s[k];
  char buf[64];
  std::snprintf(buf, sizeof buf, spec.c_str(), m.Pop());
  m.out += buf;
  return j + 1;
}

// Runs the one operation after the % at `i`; the index past it.
std::size_t Step(const std::string& s, std::size_t i, Machine& m) {
  const char op = s[i];
  const char arg = i + 1 < s.size() ? s[i + 1] : '\0';
  switch (op) {
    case '%': m.out += '%'; return i + 1;
    case 'c': m.out += static_cast<char>(m.Pop()); return i + 1;
    case 'p': m.stack.push_back(arg >= '1' && arg <= '9' ? m.p[static_cast<std::size_t>(arg - '1')] : 0); return i + 2;
    case 'P':
      if (const int v = VariableIndex(arg); v >= 0) m.vars[static_cast<std::size_t>(v)] = m.Pop();
      return i + 2;
    case 'g': {
      const int v = VariableIndex(arg);
      m.stack.push_back(v >= 0 ? m.vars[static_cast<std::size_t>(v)] : 0);
      return i + 2;
    }
    case '\'': m.stack.push_back(static_cast<unsigned char>(arg)); return i + 3;
    case '{': {
      std::size_t j = i + 1;
      int v = 0;
      for (; j < s.size() && s[j] >= '0' && s[j] <= '9'; ++j) v = v * 10 + (s[j] - '0');
      m.stack.push_back(v);
      return j < s.size() ? j + 1 : j;
    }
    case '!': m.stack.push_back(!m.Pop()); return i + 1;
    case '~': m.stack.push_back(~m.Pop()); return i + 1;
    case 'i':
      ++m.p[0];
      ++m.p[1];
      return i + 1;
    case '?':
    case ';': return i + 1;
    case 't': return m.Pop() != 0 ? i + 1 : SkipBranch(s, i + 1, true);
    case 'e': return SkipBranch(s, i + 1, false);
    default: break;
  }
  if (Binary(op, m)) return i + 1;
  const std::size_t past = Format(s, i, m);
  return past != i ? past : i + 1;
}

}  // namespace

std::string FillParameters(const std::string& cap, int a, int b) {
  Machine m;
  m.p[0] = a;
  m.p[1] = b;
  std::size_t i = 0;
  while (i < cap.size()) {
    if (cap[i] != '%') {
      m.out += cap[i++];
      continue;
    }
    if (i + 1 >= cap.size()) break;
    i = Step(cap, i + 1, m);
  }
  return m.out;
}

}  // namespace terminal
