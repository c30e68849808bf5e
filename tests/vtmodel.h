// SPDX-License-Identifier: MIT
// A small terminal for the writer's tests: it reads what the writer sends
// to an xterm-like terminal (cursor moves, SGR, erasures, rep, UTF-8) into
// cells, so that two ways to the same screen can be compared by what shows.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vtmodel {

// Plays the writer's bytes onto a grid of cells, which a test then reads back one by one. Feed
// hands the bytes to Step, which prints a character, moves the cursor, or gathers a sequence's
// numbers for Csi to carry out. Cursor, colours and underline persist between calls and are
// stamped on each cell as it is printed. Nothing of a half-read sequence is kept, so each call
// needs whole characters and sequences.
struct Cell {
  std::string glyph = " ";
  int fg = -1, bg = -1;
  bool underline = false;
};

class Terminal {
 public:
  Terminal(int rows, int cols, bool bce)
      : cols_(cols), bce_(bce), cells_(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols)) {}

  void Feed(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) i = Step(bytes, i);
  }
  const Cell& At(int y, int x) const { return cells_[Index(y, x)]; }

 private:
  std::size_t Index(int y, int x) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(cols_) + static_cast<std::size_t>(x);
  }
  Cell Blank() const {
    Cell c;
    // With bce_ set, an erased cell takes the background in force at that moment; otherwise it
    // goes back to -1, the default.
    if (bce_) c.bg = bg_;
    return c;
  }
  void Print(const std::string& glyph) {
    if (x_ >= cols_) return;  // the tests never wrap
    Cell& c = cells_[Index(y_, x_)];
    c.glyph = glyph;
    c.fg = fg_;
    c.bg = bg_;
    c.underline = underline_;
    // Kept for the repeat sequence 'b', which prints this glyph again.
    last_ = glyph;
    ++x_;
  }
  void Erase(int from, int to) {
    for (int x = from; x < std::min(to, cols_); ++x) cells_[Index(y_, x)] = Blank();
  }
  void Sgr(const std::vector<int>& p) {
    for (std::size_t i = 0; i < p.size(); ++i) {
      const int n = p[i];
      // For 38;5;200 the colour is the third number, 200; skipping two more keeps the 5 and the
      // 200 from being read as codes of their own.
      if ((n == 38 || n == 48) && i + 2 < p.size()) {
        (n == 38 ? fg_ : bg_) = p[i + 2];
        i += 2;
      } else if (n == 0) {
        fg_ = bg_ = -1;
        underline_ = false;
      } else if (n == 4 || n == 24) {
        underline_ = n == 4;
      }
    }
  }
  void Csi(char final, const std::vector<int>& p) {
    // A missing or zero parameter counts as 1. Addresses on the wire start at 1 and cells at 0, so
    // "3;4H" gives y_ 2 and x_ 3.
    const int a = p.empty() || p[0] == 0 ? 1 : p[0];
    switch (final) {
      case 'H': y_ = a - 1, x_ = p.size() > 1 && p[1] > 0 ? p[1] - 1 : 0; break;
      case 'G': x_ = a - 1; break;
      case 'd': y_ = a - 1; break;
      case 'C': x_ += a; break;
      case 'D': x_ -= a; break;
      case 'X': Erase(x_, x_ + a); break;
      case 'K': Erase(x_, cols_); break;
      case 'J':
        for (Cell& c : cells_) c = Blank();
        break;
      case 'b':
        for (int i = 0; i < a; ++i) Print(last_);
        break;
      case 'm': Sgr(p.empty() ? std::vector<int>{0} : p); break;
      default: break;
    }
  }
  // Reads one character or sequence at `i`; where the next begins.
  std::size_t Step(std::string_view s, std::size_t i) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b == '\b') return x_ = std::max(0, x_ - 1), i + 1;
    if (b == '\r') return x_ = 0, i + 1;
    if (b != 0x1b) {
      // The lead byte gives the UTF-8 length: 0xC3 starts two bytes, which fill one cell together.
      const std::size_t n = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
      Print(std::string(s.substr(i, n)));
      return i + n;
    }
    if (i + 1 < s.size() && s[i + 1] == '(') return i + 3;  // a character set chosen
    std::vector<int> p(1, 0);
    std::size_t j = i + 2;
    for (; j < s.size() && !(s[j] >= 0x40 && s[j] <= 0x7e); ++j) {
      if (s[j] == ';')
        p.push_back(0);
      else if (s[j] >= '0' && s[j] <= '9')
        p.back() = p.back() * 10 + (s[j] - '0');
    }
    // The list starts with a 0 that nobody sent; a '[' right before the final byte tells "\033[m"
    // from "\033[0m".
    if (p.size() == 1 && p[0] == 0 && s[j - 1] == '[') p.clear();
    if (j < s.size()) Csi(s[j], p);
    return j + 1;
  }

  int cols_;
  bool bce_;
  std::vector<Cell> cells_;
  int y_ = 0, x_ = 0, fg_ = -1, bg_ = -1;
  bool underline_ = false;
  std::string last_ = " ";
};

}  // namespace vtmodel
