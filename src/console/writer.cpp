// SPDX-License-Identifier: MIT
#include "console/writer.h"

#include <string>
#include <utility>

#include "console/backend/backend.h"
#include "console/linedraw.h"
#include "console/looks.h"

namespace terminal {
namespace {

constexpr char kEsc = '\033';

// A terminfo string without its padding ($<5> and the like): a pseudo-terminal
// or a terminal emulator needs no delays, and the bytes would only be NULs.
std::string WithoutPadding(const char* s) {
  std::string out;
  if (!s) return out;
  for (const char* p = s; *p; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* end = p + 2;
      while (*end && *end != '>') ++end;
      if (*end == '>') {
        p = end;
        continue;
      }
    }
    out += *p;
  }
  return out;
}

// The parameters of `s` when it is one SGR sequence (ESC [ digits and
// separators m), else false.
bool SgrParameters(std::string_view s, std::string_view& params) {
  if (s.size() < 3 || s[0] != kEsc || s[1] != '[' || s.back() != 'm') return false;
  params = s.substr(2, s.size() - 3);
  for (char c : params)
    if (!((c >= '0' && c <= '9') || c == ';' || c == ':')) return false;
  return true;
}

}  // namespace

TermStrings ReadTermStrings(const Capabilities& caps) {
  TermStrings t;
  const auto raw = [&caps](const char* name) { return caps.String(name); };
  const auto plain = [&](const char* name) { return WithoutPadding(raw(name).c_str()); };
  // Parameterised ones keep their padding until they are filled in.
  t.cup = raw("cup");
  t.hpa = raw("hpa");
  t.vpa = raw("vpa");
  t.cuf = raw("cuf");
  t.cub = raw("cub");
  t.setaf = raw("setaf");
  t.setab = raw("setab");
  t.cuf1 = plain("cuf1");
  t.cub1 = plain("cub1");
  t.cr = plain("cr");
  t.sgr0 = plain("sgr0");
  t.bold = plain("bold");
  t.dim = plain("dim");
  t.smul = plain("smul");
  t.rev = plain("rev");
  if (t.rev.empty()) t.rev = plain("smso");  // standout is mostly reverse video
  t.sitm = plain("sitm");
  t.rmul = plain("rmul");
  t.ritm = plain("ritm");
  // Standout's end ends reverse video only where standout is reverse video.
  if (const std::string smso = plain("smso"); !smso.empty() && smso == t.rev) t.rmrev = plain("rmso");
  t.smacs = plain("smacs");
  t.rmacs = plain("rmacs");
  t.acsc = raw("acsc");
  t.civis = plain("civis");
  t.cnorm = plain("cnorm");
  t.clear = plain("clear");
  t.ed = plain("ed");
  t.el = plain("el");
  t.ech = raw("ech");
  t.rep = raw("rep");
  t.backColourErase = caps.Flag("bce");
  t.bel = plain("bel");
  t.autoMargins = caps.Flag("am");
  t.newlineGlitch = caps.Flag("xenl");
  return t;
}

Writer::Writer(TermStrings strings, const Capabilities& caps, int height, int width)
    : t_(std::move(strings)), caps_(&caps), height_(height), width_(width) {
  // A set the writer could switch on but never off again would take the text
  // after a frame with it: without both strings every frame goes in ASCII.
  if (!t_.smacs.empty() && !t_.rmacs.empty())
    for (std::size_t i = 0; i + 1 < t_.acsc.size(); i += 2) {
      const auto from = static_cast<unsigned char>(t_.acsc[i]);
      if (from < acs_.size()) acs_[from] = t_.acsc[i + 1];
    }
}

void Writer::SetSize(int height, int width) {
  height_ = height;
  width_ = width;
  y_ = x_ = -1;
  for (auto* cache : {&cup_, &hpa_, &vpa_, &cuf_, &cub_, &ech_, &rep_}) cache->clear();
  cupCell_.clear();
}

const std::string& Writer::FilledMove(int y, int x) const {
  if (cup_.empty()) {
    cup_.resize(kMoveSlots);
    cupCell_.assign(kMoveSlots, -1);
  }
  const int cell = y * (width_ > 0 ? width_ : 1) + x;
  const std::size_t slot = static_cast<std::size_t>(cell) % kMoveSlots;
  if (cupCell_[slot] != cell) {
    cup_[slot] = Fill(t_.cup, y, x);
    cupCell_[slot] = cell;
  }
  return cup_[slot];
}

const std::string& Writer::Filled(std::vector<std::string>& cache, std::size_t at, const std::string& cap, int a,
                                  int b) const {
  if (cache.size() <= at) cache.resize(at + 1);
  std::string& s = cache[at];
  if (s.empty() && !cap.empty()) s = b < 0 ? Fill(cap, a) : Fill(cap, a, b);
  return s;
}

std::string Writer::Fill(const std::string& cap, int a) const {
  if (cap.empty() || caps_ == nullptr) return {};
  return WithoutPadding(caps_->Fill(cap, a).c_str());
}

std::string Writer::Fill(const std::string& cap, int a, int b) const {
  if (cap.empty() || caps_ == nullptr) return {};
  return WithoutPadding(caps_->Fill(cap, a, b).c_str());
}

void Writer::Forget() {
  y_ = x_ = -1;
  penKnown_ = false;
  // A terminal the game never switched to its line-drawing set is in its
  // normal set still.
  lineDrawing_ = usedLineDrawing_ ? -1 : 0;
  cursorShown_ = -1;
}

Writer::Plan Writer::Move(int y, int x) const {
  Plan best;
  if (y == y_ && x == x_) return best;
  const auto consider = [&](const std::string& s, int times) {
    const std::size_t size = s.size() * static_cast<std::size_t>(times);
    if (!s.empty() && (best.size == 0 || size < best.size)) best = Plan{&s, times, size};
  };
  if (y_ >= 0 && x_ >= 0 && y == y_) {
    // Along the line: a column address is never longer than a full one.
    consider(Filled(hpa_, static_cast<std::size_t>(x), t_.hpa, x), 1);
    if (x == 0) consider(t_.cr, 1);
    const int n = x - x_;
    if (n > 0) {
      consider(Filled(cuf_, static_cast<std::size_t>(n), t_.cuf, n), 1);
      consider(t_.cuf1, n);
    } else {
      consider(Filled(cub_, static_cast<std::size_t>(-n), t_.cub, -n), 1);
      consider(t_.cub1, -n);
    }
    if (best.size != 0) return best;
  } else if (y_ >= 0 && x_ >= 0 && x == x_) {
    consider(Filled(vpa_, static_cast<std::size_t>(y), t_.vpa, y), 1);
  }
  consider(FilledMove(y, x), 1);
  return best;
}

std::size_t Writer::MoveCost(int y, int x) const { return Move(y, x).size; }

void Writer::MoveTo(int y, int x) {
  if (y == y_ && x == x_) return;
  const Plan m = Move(y, x);
  if (m.size == 0) return;  // no way to move: nothing known changes
  for (int i = 0; i < m.times; ++i) out_ += *m.once;
  y_ = y;
  x_ = x;
}

void Writer::AddSgr(const std::string& sgr) {
  if (sgr.empty()) return;
  std::string_view params;
  if (sgrEnd_ == out_.size() && SgrParameters(sgr, params)) {
    // ESC [ 44 m and ESC [ 97 m go out as ESC [ 44 ; 97 m.
    out_.pop_back();
    if (out_.size() >= 2 && out_[out_.size() - 1] == '[' && out_[out_.size() - 2] == kEsc) out_ += '0';
    out_ += ';';
    out_ += params.empty() ? std::string_view("0") : params;
    out_ += 'm';
  } else {
    out_ += sgr;
  }
  // The string may end in an SGR (sgr0 is ESC ( B ESC [ m on xterm) that the next can join.
  const std::size_t start = sgr.rfind(kEsc);
  sgrEnd_ = (start != std::string::npos && SgrParameters(std::string_view(sgr).substr(start), params))
                ? out_.size()
                : std::string::npos;
}

void Writer::SetPen(const Pen& pen) {
  if (penKnown_ && pen == pen_) return;
  Pen now = penKnown_ ? pen_ : Pen{-2, -2, ~0u};
  const bool toOwnColour = (pen.fg < 0 && now.fg >= 0) || (pen.bg < 0 && now.bg >= 0);
  const unsigned removed = penKnown_ ? now.attributes & ~pen.attributes : ~0u;
  // An attribute the terminal can turn off alone goes so: the colours stay set.
  const std::pair<unsigned, const std::string*> offs[] = {
      {kUnderline, &t_.rmul}, {kItalic, &t_.ritm}, {kReverse, &t_.rmrev}};
  unsigned alone = 0;
  for (const auto& [bit, s] : offs)
    if (!s->empty()) alone |= bit;
  const bool off = !penKnown_ || toOwnColour || (removed & ~alone) != 0;
  if (!off && removed != 0) {
    for (const auto& [bit, s] : offs)
      if (removed & bit) AddSgr(*s);
    now.attributes &= ~removed;
  }
  if (off) {
    AddSgr(t_.sgr0);
    // sgr0 leaves the line-drawing set too where it holds rmacs.
    if (!t_.rmacs.empty() && t_.sgr0.find(t_.rmacs) != std::string::npos) lineDrawing_ = 0;
    now = Pen{};
  }
  const unsigned add = pen.attributes & ~now.attributes;
  if (add & kBold) AddSgr(t_.bold);
  if (add & kDim) AddSgr(t_.dim);
  if (add & kUnderline) AddSgr(t_.smul);
  if (add & kReverse) AddSgr(t_.rev);
  if (add & kItalic) AddSgr(t_.sitm);
  const auto colour = [this](std::unordered_map<int, std::string>& cache, const std::string& cap,
                             int c) -> const std::string& {
    auto [at, added] = cache.try_emplace(c);
    if (added) at->second = Fill(cap, c);
    return at->second;
  };
  if (pen.fg >= 0 && pen.fg != now.fg) AddSgr(colour(setaf_, t_.setaf, pen.fg));
  if (pen.bg >= 0 && pen.bg != now.bg) AddSgr(colour(setab_, t_.setab, pen.bg));
  pen_ = pen;
  penKnown_ = true;
}

void Writer::SetLineDrawing(bool on) {
  if (lineDrawing_ == (on ? 1 : 0)) return;
  const std::string& s = on ? t_.smacs : t_.rmacs;
  out_ += s;
  lineDrawing_ = on ? 1 : 0;
  if (on) usedLineDrawing_ = true;
}

void Writer::PutAnywhere(int y, int x, const TermCell& cell) {
  // Without the newline glitch, printing the last cell of the last line
  // scrolls the screen: that one cell is left as it is.
  if (t_.autoMargins && !t_.newlineGlitch && y == height_ - 1 && x == width_ - 1) return;
  MoveTo(y, x);
  SetPen(cell.pen);
  // The terminal's line-drawing character; where it has none, the ASCII
  // stand-in goes out outside the set.
  char glyph = 0;
  if (cell.lineDrawing) {
    const auto vt = static_cast<unsigned char>(cell.bytes[0]);
    glyph = vt < acs_.size() ? acs_[vt] : '\0';
  }
  if (glyph != 0 || lineDrawing_ != 0) SetLineDrawing(glyph != 0);
  if (cell.lineDrawing) {
    out_ += glyph != 0 ? glyph : AsciiStandIn(cell.bytes[0]);
  } else {
    out_.append(cell.bytes.data(), cell.length);
  }
  ++x_;
  if (x_ >= width_) {
    if (!t_.autoMargins) {
      x_ = width_ - 1;
    } else if (t_.newlineGlitch) {
      y_ = x_ = -1;  // waiting at the margin: where the next move starts from differs between terminals
    } else {
      x_ = 0;
      y_ = y_ + 1 < height_ ? y_ + 1 : -1;
      if (y_ < 0) x_ = -1;
    }
  }
}

void Writer::ShowCursor(bool visible, const std::string& shape) {
  if (cursorShown_ == (visible ? 1 : 0)) return;
  if (visible) {
    out_ += t_.cnorm;
    out_ += shape;
  } else {
    out_ += t_.civis;
  }
  cursorShown_ = visible ? 1 : 0;
}

bool Writer::ClearIn(const Pen& pen) {
  if (!t_.backColourErase || t_.clear.empty() || pen.bg < 0 || !CanErase(pen)) {
    Clear();
    return false;
  }
  SetPen(pen);
  out_ += t_.clear;
  y_ = x_ = 0;
  return true;
}

void Writer::ResetPen() {
  penKnown_ = false;
  SetPen(Pen{});
}

void Writer::Clear() {
  ResetPen();
  if (!t_.clear.empty()) {
    out_ += t_.clear;
  } else {
    y_ = x_ = -1;
    MoveTo(0, 0);
    if (!t_.ed.empty()) {
      out_ += t_.ed;
    } else {
      PrintBlanks();
    }
  }
  y_ = x_ = 0;
}

// Blanks in the terminal's own colours over every line, then the cursor home.
void Writer::PrintBlanks() {
  for (int y = 0; y < height_; ++y) {
    MoveTo(y, 0);
    // The last cell of the last line would scroll on a terminal with auto margins.
    const bool scrolls = t_.autoMargins && !t_.newlineGlitch && y == height_ - 1;
    const int blanks = scrolls ? width_ - 1 : width_;
    if (blanks > 0) out_.append(static_cast<std::size_t>(blanks), ' ');
    y_ = x_ = -1;
  }
  MoveTo(0, 0);
}

void Writer::Send(const std::string& capability) { out_ += WithoutPadding(capability.c_str()); }

void Writer::Drop() {
  sgrEnd_ = std::string::npos;
  out_.clear();
}

std::string Writer::Take() {
  sgrEnd_ = std::string::npos;
  return std::exchange(out_, {});
}

}  // namespace terminal
