// SPDX-License-Identifier: MIT
// What the helper has worked out for a set of candidates, kept for the next
// time the same set comes up: in the look-ahead of another guess, in another
// play-out, or in another game of a simulation. Every value kept depends on
// the set of candidates alone (and the lexicon the cache belongs to), so a
// value found here is the one the work would give again, whichever thread
// put it there first. Not for use outside src/helper/.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

#include "helper/engine.h"

namespace helper::engine {

// A set of candidates: their positions in the lexicon, in list order.
using Key = std::vector<int>;

struct KeyHash {
  std::size_t operator()(const Key& key) const {
    std::uint64_t h = 0x9e3779b97f4a7c15ull ^ key.size();
    for (const int w : key) {
      h ^= static_cast<std::uint64_t>(w) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
      h *= 0xff51afd7ed558ccdull;
    }
    return static_cast<std::size_t>(h ^ (h >> 33));
  }
};

// One kind of value by set of candidates, shared by every thread. Each
// shard holds at most kShardInts positions in its keys, each entry counted
// kEntryInts more for what the table itself spends on it, and starts afresh
// when it would hold more: 8 MB a table at most, whatever the list.
template <typename Value>
class Table {
 public:
  std::optional<Value> Find(const Key& key) {
    Shard& s = ShardOf(key);
    const std::lock_guard<std::mutex> lock(s.mutex);
    const auto at = s.map.find(key);
    if (at == s.map.end()) return std::nullopt;
    return at->second;
  }
  void Put(const Key& key, const Value& value) {
    Shard& s = ShardOf(key);
    const std::lock_guard<std::mutex> lock(s.mutex);
    if (s.ints + key.size() + kEntryInts > kShardInts) {
      s.map.clear();
      s.ints = 0;
    }
    if (s.map.emplace(key, value).second) s.ints += key.size() + kEntryInts;
  }

 private:
  static constexpr std::size_t kShards = 64;
  static constexpr std::size_t kShardInts = std::size_t{1} << 15;
  static constexpr std::size_t kEntryInts = 24;  // a node, a key's vector and a value
  struct Shard {
    std::mutex mutex;
    std::unordered_map<Key, Value, KeyHash> map;
    std::size_t ints = 0;
  };
  Shard& ShardOf(const Key& key) { return shards_[KeyHash{}(key) % kShards]; }
  std::array<Shard, kShards> shards_;
};

// The guess the rule picks for a set, and its estimate.
struct Choice {
  Rated rated;
  double guessesLeft = 0;
};

struct Cache {
  Masks every;              // the masks of every word of the lexicon
  Table<double> estimates;  // the best one-guess estimate of a group (the look-ahead)
  Table<long long> totals;  // the guesses a played-out group takes, every word the secret in turn
  // The guess chosen, by rule and with or without play-outs.
  std::array<Table<Choice>, 4> choices;
};

}  // namespace helper::engine
