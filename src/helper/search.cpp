// SPDX-License-Identifier: MIT
// The deep search that makes the opening book. At a position, each of the
// live rule's best few guesses is valued by the guesses its games take in
// all: one for each candidate, plus, for every group of candidates the guess
// leaves, that group's value found the same way one level down; at the
// search's last level a group is valued by the live rule playing it to the
// end. The best guess is kept for every position the search decided.
#include <algorithm>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "helper/book.h"
#include "helper/cache.h"
#include "helper/engine.h"

namespace helper {
namespace {

using engine::Key;
using engine::Rated;

// What a position takes: the guesses of its games in all, the guesses of its
// longest game, and the guess that gives them.
struct Value {
  long long total = 0;
  int height = 0;
  int guess = -1;
};

// One kind of result by set of candidates, shared by the threads. Unlike the
// engine's tables it keeps everything: the search is run once, offline.
template <typename V>
class Memo {
 public:
  bool Find(const Key& key, V& value) {
    const std::lock_guard<std::mutex> lock(mutex_);
    const auto at = map_.find(key);
    if (at == map_.end()) return false;
    value = at->second;
    return true;
  }
  void Put(const Key& key, const V& value) {
    const std::lock_guard<std::mutex> lock(mutex_);
    map_.emplace(key, value);
  }

 private:
  std::mutex mutex_;
  std::unordered_map<Key, V, engine::KeyHash> map_;
};

// The candidates of `set` other than `guess`, by the count they show against it.
std::array<Key, engine::kCounts> Groups(const Lexicon& lex, const Key& set, int guess) {
  std::array<Key, engine::kCounts> groups;
  const Bits g = lex.bits[static_cast<std::size_t>(guess)];
  for (const int w : set)
    if (w != guess)
      groups[static_cast<std::size_t>(engine::Shared(g, lex.bits[static_cast<std::size_t>(w)]))].push_back(w);
  return groups;
}

class Search {
 public:
  Search(const Lexicon& lex, const SearchSettings& settings) : lex_(lex), settings_(settings) {
    for (int d = 0; d <= settings.depth; ++d) {
      deep_.push_back(std::make_unique<Memo<Value>>());
      leaders_.push_back(std::make_unique<Memo<std::vector<int>>>());
    }
  }

  // The position played to the end by the live rule.
  Value Live(const Key& set) {
    const int n = static_cast<int>(set.size());
    if (n == 0) return {};
    if (n == 1) return {1, 1, set[0]};
    if (n == 2) return {3, 2, set[0]};  // the first, then the other if it was not that
    Value v;
    if (live_.Find(set, v)) return v;
    double unused = 0;
    v.guess = engine::ChooseBy(lex_, set, Rule::kExpected, 1, true, unused).index;
    v = Valued(set, v.guess, [&](const Key& g) { return Live(g); });
    live_.Put(set, v);
    return v;
  }

  // The position searched `depth` levels down.
  Value Deep(const Key& set, int depth) {
    if (depth == 0 || set.size() <= 2) return Live(set);
    Memo<Value>& memo = *deep_[static_cast<std::size_t>(depth)];
    Value best;
    if (memo.Find(set, best)) return best;
    for (const int g : Leaders(set, depth)) {
      const Value v = Valued(set, g, [&](const Key& group) { return Deep(group, depth - 1); });
      if (best.guess < 0 || v.total < best.total || (v.total == best.total && v.height < best.height)) best = v;
    }
    memo.Put(set, best);
    return best;
  }

  // Works out, on every thread, what Deep(root, depth) needs, a level at a
  // time, the largest sets first: the leaders of each set the search
  // decides, then the live value of each set below them. Deep then finds
  // everything kept.
  void Prepare(const Key& root, int jobs) {
    std::vector<Key> level = {root};
    for (int d = settings_.depth; d >= 0 && !level.empty(); --d) {
      std::sort(level.begin(), level.end(),
                [](const Key& a, const Key& b) { return a.size() != b.size() ? a.size() > b.size() : a < b; });
      level.erase(std::unique(level.begin(), level.end()), level.end());
      const int count = static_cast<int>(level.size());
      if (d == 0) {
        engine::ParallelFor(count, jobs, 1, [&](int i, int) { Live(level[static_cast<std::size_t>(i)]); });
        return;
      }
      engine::ParallelFor(count, jobs, 1, [&](int i, int) { Leaders(level[static_cast<std::size_t>(i)], d); });
      std::vector<Key> next;
      for (const Key& set : level)
        for (const int g : Leaders(set, d))
          for (Key& group : Groups(lex_, set, g))
            if (group.size() > 2) next.push_back(std::move(group));
      level = std::move(next);
    }
  }

  // The positions the search decided below `set`, searched `depth` levels
  // down, into `book`; below them the live rule's answers, `kept` levels.
  void Keep(const Key& set, int depth, int kept, Book& book) {
    if (set.size() <= 2 || (depth == 0 && kept == 0)) return;
    const Value v = depth > 0 ? Deep(set, depth) : Live(set);
    book.entries.push_back({SetHash(set), static_cast<int>(set.size()),
                            words::ToString(lex_.words[static_cast<std::size_t>(v.guess)]), v.total});
    for (const Key& group : Groups(lex_, set, v.guess))
      Keep(group, std::max(0, depth - 1), depth > 0 ? kept : kept - 1, book);
  }

 private:
  // The guesses worth trying at `set`, searched `depth` levels down: the
  // live rule's best, in its order, then those it looked at one guess
  // further on, then the best by its estimate of one guess alone.
  std::vector<int> Leaders(const Key& set, int depth) {
    Memo<std::vector<int>>& memo = *leaders_[static_cast<std::size_t>(depth)];
    std::vector<int> found;
    if (memo.Find(set, found)) return found;
    const std::size_t level = static_cast<std::size_t>(settings_.depth - depth);
    const int width = settings_.widths[std::min(level, settings_.widths.size() - 1)];
    std::vector<Rated> more;
    const std::vector<Rated> best = engine::RankGuesses(lex_, set, Rule::kExpected, 1, true, &more);
    auto take = [&](const std::vector<Rated>& list) {
      for (const Rated& r : list)
        if (static_cast<int>(found.size()) < width && std::find(found.begin(), found.end(), r.index) == found.end())
          found.push_back(r.index);
    };
    take(best);
    take(more);
    if (static_cast<int>(found.size()) < width && best.size() > 1)
      take(engine::RateGuesses(lex_, set, 1, static_cast<std::size_t>(width)));
    memo.Put(set, found);
    return found;
  }

  // `guess` played at `set`, each group it leaves valued by `value`.
  template <typename Of>
  Value Valued(const Key& set, int guess, const Of& value) {
    Value v{static_cast<long long>(set.size()), 1, guess};
    for (const Key& group : Groups(lex_, set, guess)) {
      if (group.empty()) continue;
      const Value g = value(group);
      v.total += g.total;
      v.height = std::max(v.height, g.height + 1);
    }
    return v;
  }

  const Lexicon& lex_;
  SearchSettings settings_;
  Memo<Value> live_;
  std::vector<std::unique_ptr<Memo<Value>>> deep_;                // by levels searched
  std::vector<std::unique_ptr<Memo<std::vector<int>>>> leaders_;  // by levels searched
};

}  // namespace

BookMade MakeBook(const Lexicon& lex, const SearchSettings& settings) {
  // The live rule below the book is the rule alone, whatever book `lex` has.
  Lexicon plain = lex;
  plain.book.reset();
  SearchSettings s = settings;
  s.depth = std::max(1, s.depth);
  if (s.widths.empty()) s.widths = {1};
  for (int& w : s.widths) w = std::max(1, w);
  Key root(static_cast<std::size_t>(plain.size()));
  for (int i = 0; i < plain.size(); ++i) root[static_cast<std::size_t>(i)] = i;
  BookMade made;
  made.book.lexicon = LexiconHash(plain);
  made.book.words = plain.size();
  if (root.empty()) return made;
  Search search(plain, s);
  search.Prepare(root, engine::Jobs(s.jobs));
  const Value v = search.Deep(root, s.depth);
  made.total = v.total;
  made.most = v.height;
  search.Keep(root, s.depth, std::max(0, s.kept), made.book);
  std::sort(made.book.entries.begin(), made.book.entries.end(),
            [](const BookEntry& a, const BookEntry& b) { return a.set != b.set ? a.set < b.set : a.size < b.size; });
  return made;
}

}  // namespace helper
