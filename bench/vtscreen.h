// SPDX-License-Identifier: MIT
// A small terminal of xterm's kind for the benchmarks: it reads what a
// program writes (cursor moves, SGR colours and attributes, erasures, the
// line-drawing set) into a screen of cells, so that a key's answer can be
// set against the least bytes any writer needs for the same change of the
// screen (LeastBytes).
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vt {

// The colours and attributes of a cell, as the SGR codes that set them.
struct Pen {
  std::string fg, bg;  // "" for the terminal's own, else "31", "38;5;19", ...
  unsigned attrs = 0;  // bit n for SGR n (1 bold ... 9)
  // Colours compare as text, so "31" and "38;5;1" count as different pens.
  bool operator==(const Pen&) const = default;
};

struct Cell {
  std::string glyph = " ";  // its bytes (UTF-8), or "acs:q" for a line-drawing character
  Pen pen;
  bool operator==(const Cell&) const = default;
};

// Bytes enter through Feed and go one at a time through a state machine in Byte, which prints
// glyphs, moves the cursor or gathers a control sequence for Csi. Unfinished input stays in the
// members, so a sequence or a UTF-8 character may be split between two Feed calls. Each character
// takes one cell.
class Screen {
 public:
  // `bce`: erasures take the background colour in force (xterm's, the Linux
  // console's); without it they leave the terminal's own.
  Screen(int rows, int cols, bool bce = true)
      : rows_(rows), cols_(cols), cells_(static_cast<std::size_t>(rows * cols)), bce_(bce) {
    bottom_ = rows - 1;
  }

  void Feed(std::string_view bytes) {
    for (char ch : bytes) Byte(static_cast<unsigned char>(ch));
  }

  const Cell& At(int y, int x) const { return cells_[static_cast<std::size_t>(y * cols_ + x)]; }
  int Rows() const { return rows_; }
  int Cols() const { return cols_; }
  int CursorY() const { return y_; }
  // After a character in the last column x_ equals cols_, so the column is brought back onto the
  // screen here.
  int CursorX() const { return x_ >= cols_ ? cols_ - 1 : x_; }
  bool CursorPending() const { return x_ >= cols_; }
  bool CursorVisible() const { return visible_; }
  const Pen& CurrentPen() const { return pen_; }

  // The screen's text, line by line, without attributes.
  std::string Text() const {
    std::string s;
    for (int y = 0; y < rows_; ++y) {
      for (int x = 0; x < cols_; ++x) {
        const std::string& g = At(y, x).glyph;
        s += g.rfind("acs:", 0) == 0 ? "+" : g;
      }
      s += '\n';
    }
    return s;
  }

 private:
  Cell& Mut(int y, int x) { return cells_[static_cast<std::size_t>(y * cols_ + x)]; }

  void Print(std::string glyph) {
    // Wrapping is put off until the next character: with 80 columns the 80th leaves x_ at 80, and
    // the 81st lands in column 0 of the next line.
    if (x_ >= cols_) {  // the wrap waiting at the margin
      x_ = 0;
      LineFeed();
    }
    Cell& c = Mut(y_, x_);
    c.glyph = std::move(glyph);
    c.pen = pen_;
    last_ = c;
    ++x_;
  }

  // Scrolls only from the bottom margin; on the last row below that margin the cursor stays put.
  // The column is left alone.
  void LineFeed() {
    if (y_ == bottom_) {
      Scroll(top_, bottom_, 1);
    } else if (y_ < rows_ - 1) {
      ++y_;
    }
  }

  // Scrolls lines top..bottom up by n (down for n < 0), blank lines coming in.
  void Scroll(int top, int bottom, int n) {
    const int h = bottom - top + 1;
    // The copy is needed because rows are overwritten while later ones still have to be read. With
    // n = 1 over rows 0..23, row 0 takes row 1, and row 23 comes in blank because row 24 is
    // outside the region.
    std::vector<Cell> region(cells_.begin() + top * cols_, cells_.begin() + (bottom + 1) * cols_);
    for (int y = 0; y < h; ++y) {
      const int from = y + n;
      for (int x = 0; x < cols_; ++x)
        Mut(top + y, x) = (from >= 0 && from < h) ? region[static_cast<std::size_t>(from * cols_ + x)] : Blank();
    }
  }

  Cell Blank() const {
    Cell c;
    if (bce_) c.pen.bg = pen_.bg;
    return c;
  }

  // The default stands in for a missing or empty parameter; an explicit 0 is returned as 0.
  int Param(std::size_t i, int dflt) const {
    if (i >= params_.size() || params_[i].empty()) return dflt;
    return std::atoi(params_[i].c_str());
  }

  void Sgr() {
    std::vector<std::string> p = params_;
    if (p.empty()) p.push_back("0");
    for (std::size_t i = 0; i < p.size(); ++i) {
      const int n = p[i].empty() ? 0 : std::atoi(p[i].c_str());
      // The colour's own parameters are skipped once used, or the 5 in "38;5;19" would be read
      // again as an attribute. The size check keeps a cut-off sequence from reading past the end.
      if ((n == 38 || n == 48) && i + 2 < p.size() && p[i + 1] == "5") {
        (n == 38 ? pen_.fg : pen_.bg) = std::to_string(n) + ";5;" + p[i + 2];
        i += 2;
      } else if ((n == 38 || n == 48) && i + 4 < p.size() && p[i + 1] == "2") {
        (n == 38 ? pen_.fg : pen_.bg) = std::to_string(n) + ";2;" + p[i + 2] + ";" + p[i + 3] + ";" + p[i + 4];
        i += 4;
      } else if (n == 0) {
        pen_ = Pen{};
      } else if (n >= 1 && n <= 9) {
        pen_.attrs |= 1u << n;
      } else if (n == 22) {
        // SGR 22 ends both bold and faint, hence two bits.
        pen_.attrs &= ~((1u << 1) | (1u << 2));
      } else if (n >= 23 && n <= 29) {
        // Codes 23 to 29 undo 3 to 9: 24 clears bit 4, the underline.
        pen_.attrs &= ~(1u << (n - 20));
      } else if ((n >= 30 && n <= 37) || (n >= 90 && n <= 97)) {
        pen_.fg = std::to_string(n);
      } else if (n == 39) {
        pen_.fg.clear();
      } else if ((n >= 40 && n <= 47) || (n >= 100 && n <= 107)) {
        pen_.bg = std::to_string(n);
      } else if (n == 49) {
        pen_.bg.clear();
      }
    }
  }

  void Csi(char final) {
    // With a wrap waiting, x_ is one past the row, so x is the last real column: at 80 columns CSI
    // 2 D then ends in column 77, and erasures stay within the row.
    const int y = y_, x = x_ >= cols_ ? cols_ - 1 : x_;
    switch (final) {
      case 'H':
      case 'f':
        // Parameters count from 1, the members from 0: "5;10" gives row 4, column 9. Clamping
        // keeps 0 and oversized values on the screen.
        y_ = std::clamp(Param(0, 1) - 1, 0, rows_ - 1);
        x_ = std::clamp(Param(1, 1) - 1, 0, cols_ - 1);
        break;
      case 'G': x_ = std::clamp(Param(0, 1) - 1, 0, cols_ - 1); break;
      case 'd': y_ = std::clamp(Param(0, 1) - 1, 0, rows_ - 1); break;
      case 'C': x_ = std::min(x + Param(0, 1), cols_ - 1); break;
      case 'D': x_ = std::max(x - Param(0, 1), 0); break;
      case 'A': y_ = std::max(y - Param(0, 1), 0); break;
      case 'B': y_ = std::min(y + Param(0, 1), rows_ - 1); break;
      case 'J': {
        const int mode = Param(0, 0);
        // Cells are numbered row after row. Mode 0 runs from the cursor to the end, mode 1 from
        // the start through the cursor's own cell, other modes over everything.
        const int from = mode == 0 ? y * cols_ + x : 0;
        const int to = mode == 1 ? y * cols_ + x + 1 : rows_ * cols_;
        for (int i = from; i < to; ++i) cells_[static_cast<std::size_t>(i)] = Blank();
        break;
      }
      case 'K': {
        const int mode = Param(0, 0);
        for (int i = mode == 0 ? x : 0; i < (mode == 1 ? x + 1 : cols_); ++i) Mut(y, i) = Blank();
        break;
      }
      case 'X':
        for (int i = x; i < std::min(cols_, x + Param(0, 1)); ++i) Mut(y, i) = Blank();
        break;
      case 'b':
        // Going through Print means the repeats wrap and scroll like typed text and take the pen
        // now in force, not the one stored in last_.
        for (int i = 0; i < Param(0, 1); ++i) Print(last_.glyph);
        break;
      case '@':
        // Runs from the right so that each cell is read before it is overwritten; CSI P below runs
        // from the left for the same reason.
        for (int i = cols_ - 1; i >= x; --i) Mut(y, i) = i - Param(0, 1) >= x ? At(y, i - Param(0, 1)) : Blank();
        break;
      case 'P':
        for (int i = x; i < cols_; ++i) Mut(y, i) = i + Param(0, 1) < cols_ ? At(y, i + Param(0, 1)) : Blank();
        break;
      case 'L':
        // Inserting lines is a downward scroll of the part from the cursor's row to the bottom
        // margin; outside the margins it does nothing.
        if (y >= top_ && y <= bottom_) Scroll(y, bottom_, -Param(0, 1));
        break;
      case 'M':
        if (y >= top_ && y <= bottom_) Scroll(y, bottom_, Param(0, 1));
        break;
      case 'S': Scroll(top_, bottom_, Param(0, 1)); break;
      case 'T': Scroll(top_, bottom_, -Param(0, 1)); break;
      case 'r':
        // Margins are kept from 0 and inclusive: "3;10" gives rows 2 to 9. Setting them also sends
        // the cursor home.
        top_ = Param(0, 1) - 1;
        bottom_ = Param(1, rows_) - 1;
        y_ = x_ = 0;
        break;
      case 'm': Sgr(); break;
      case 'h':
      case 'l':
        if (private_ && Param(0, 0) == 25) visible_ = final == 'h';
        if (private_ && Param(0, 0) == 1049 && final == 'h') {
          for (Cell& c : cells_) c = Cell{};
        }
        break;
      default: break;  // modes, reports, cursor shapes: nothing on the screen
    }
  }

  void Byte(unsigned char b) {
    switch (state_) {
      case State::kEsc:
        if (b == '[') {
          state_ = State::kCsi;
          // One empty parameter is there from the start, so digits always have a string to join,
          // and a bare CSI m reads as 0, a reset.
          params_.assign(1, "");
          private_ = false;
          intermediate_ = false;
        } else if (b == '(' || b == ')') {
          state_ = b == '(' ? State::kG0 : State::kG1;
        } else {
          if (b == 'M') {
            if (y_ == top_)
              Scroll(top_, bottom_, -1);
            else if (y_ > 0)
              --y_;
          } else if (b == 'D') {
            LineFeed();
          } else if (b == '7') {
            savedY_ = y_;
            savedX_ = x_;
          } else if (b == '8') {
            y_ = savedY_;
            x_ = savedX_;
          }
          state_ = State::kGround;
        }
        return;
      case State::kG0:
        g0Graphics_ = b == '0';
        state_ = State::kGround;
        return;
      case State::kG1:
        g1Graphics_ = b == '0';
        state_ = State::kGround;
        return;
      case State::kCsi:
        if (b >= '0' && b <= '9') {
          params_.back() += static_cast<char>(b);
        } else if (b == ';' || b == ':') {
          params_.emplace_back();
        } else if (b == '?' || b == '>' || b == '=') {
          private_ = true;
        } else if (b >= 0x20 && b <= 0x2f) {
          intermediate_ = true;
        } else if (b >= 0x40 && b <= 0x7e) {
          // Sequences with an intermediate byte are read to their end but dropped, since their
          // final byte means something else than it does alone.
          if (!intermediate_) Csi(static_cast<char>(b));
          state_ = State::kGround;
        }
        return;
      case State::kGround: break;
    }
    if (utf8Left_ > 0 && (b & 0xC0) == 0x80) {
      utf8_ += static_cast<char>(b);
      if (--utf8Left_ == 0) Print(utf8_);
      return;
    }
    // Any other byte abandons an unfinished UTF-8 character, which is never printed.
    utf8Left_ = 0;
    if (b == 0x1b) {
      state_ = State::kEsc;
    } else if (b == '\r') {
      x_ = 0;
    } else if (b == '\n') {
      // Cancels a waiting wrap; otherwise the next character would move down a second line.
      if (x_ >= cols_) x_ = cols_ - 1;
      LineFeed();
    } else if (b == '\b') {
      if (x_ >= cols_) x_ = cols_ - 1;
      if (x_ > 0) --x_;
    } else if (b == 0x0e) {
      shifted_ = true;
    } else if (b == 0x0f) {
      shifted_ = false;
    } else if (b >= 0xC0) {
      utf8_ = std::string(1, static_cast<char>(b));
      // The lead byte tells how many bytes follow: 0xE2 announces two, and Print runs when the
      // second arrives.
      utf8Left_ = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : 1;
    } else if (b >= 0x20 && b < 0x7f) {
      const bool graphics = shifted_ ? g1Graphics_ : g0Graphics_;
      // Only 0x5f and above change in the line-drawing set: 'q' becomes "acs:q" while 'A' stays a
      // letter.
      if (graphics && b >= 0x5f)
        Print(std::string("acs:") + static_cast<char>(b));
      else
        Print(std::string(1, static_cast<char>(b)));
    }
  }

  enum class State { kGround, kEsc, kCsi, kG0, kG1 };
  int rows_, cols_;
  std::vector<Cell> cells_;
  bool bce_;
  // x_ ranges from 0 to cols_ inclusive, where cols_ means a wrap is waiting.
  int y_ = 0, x_ = 0, savedY_ = 0, savedX_ = 0;
  int top_ = 0, bottom_ = 0;
  bool visible_ = true;
  Pen pen_;
  Cell last_;
  State state_ = State::kGround;
  std::vector<std::string> params_;
  bool private_ = false, intermediate_ = false;
  bool g0Graphics_ = false, g1Graphics_ = false, shifted_ = false;
  std::string utf8_;
  int utf8Left_ = 0;
};

}  // namespace vt
