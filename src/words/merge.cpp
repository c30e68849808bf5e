// SPDX-License-Identifier: MIT
#include "words/merge.h"

#include <algorithm>

namespace words::internal {

std::vector<Word> MergeWords(std::span<const Word> list, const Removals& removed,
                             const std::set<Word, WordOrder>& added) {
  // A working copy, since each copy left out uses up one of its word's count: with 2 to remove and
  // 3 in the list, the first two go and the third stays.
  Removals left = removed;
  std::vector<Word> merged;
  merged.reserve(list.size() + added.size());
  for (const Word& w : list) {
    const auto it = left.find(w);
    if (it != left.end() && it->second > 0) {
      --it->second;
      continue;
    }
    merged.push_back(w);
  }
  std::stable_sort(merged.begin(), merged.end(), WordLess);
  const auto kept = static_cast<long>(merged.size());
  // Searches only the sorted front, as the words appended behind it would break the binary search.
  // The set hands its words out in order, so the tail is sorted too, as inplace_merge needs.
  for (const Word& w : added)
    if (!std::binary_search(merged.begin(), merged.begin() + kept, w, WordLess)) merged.push_back(w);
  std::inplace_merge(merged.begin(), merged.begin() + kept, merged.end(), WordLess);
  return merged;
}

std::size_t KeptBySave(std::span<const Word> list) {
  const Word last = MakeWord("ZZZZZ");
  // Walks back from the end, which relies on the list being sorted; "ZZZZZ" itself stays, and an
  // empty list gives 0.
  std::size_t n = list.size();
  while (n > 0 && WordLess(last, list[n - 1])) --n;
  return n;
}

}  // namespace words::internal
