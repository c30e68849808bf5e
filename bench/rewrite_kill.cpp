// SPDX-License-Identifier: MIT
// In-place saves killed at random moments: a list of 30,000 random words with
// a second name (a hard link, so every save rewrites it in place) is saved
// again and again by a child, which is killed with SIGKILL after 2 to 10 ms;
// then the list is loaded. Prints how many of the tries left a torn list that
// loaded (neither the list before the save nor the one after it), how many
// were refused and how many cut-off saves the load put right (the old list
// back, or the new one finished from the bytes the save carries).
// Usage: rewrite_kill [tries] (1,000 by default).
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>

#include "words/words.h"

namespace fs = std::filesystem;

namespace {

void WriteOver(const std::vector<unsigned char>& bytes) {
  std::ofstream f("ZWORDS.ZOR", std::ios::binary | std::ios::in | std::ios::out);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!f) std::abort();  // a run that cannot reset its list measures nothing
}

// Saves the list again and again, deleting and adding `toggled` in turn.
[[noreturn]] void SaveForever(const std::string& toggled) {
  for (;;) {
    if (!words::LoadWordListQuietly().empty()) _exit(3);
    bool found = false;
    for (int p = 1; p <= words::WordCount(); ++p)
      if (words::ToString(words::Entry(p)) == toggled) {
        words::DeleteEntry(p);
        found = true;
      }
    if (!found) words::AppendWord(toggled);
    (void)words::SaveWordListQuietly();  // a failure shows as the list loaded below
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int tries = argc > 1 ? std::atoi(argv[1]) : 1000;
  std::string folder = (fs::temp_directory_path() / "zorps-kill-XXXXXX").string();
  if (!mkdtemp(folder.data())) return 1;
  fs::current_path(folder);
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> letter('A', 'Z');
  std::set<words::Word, words::WordOrder> set;
  while (set.size() < 30000) {
    words::Word w;
    for (auto& c : w) c = static_cast<unsigned char>(letter(rng));
    set.insert(w);
  }
  const std::vector<words::Word> full(set.begin(), set.end());
  std::vector<words::Word> less = full;
  less.erase(less.begin() + 5);
  const std::vector<unsigned char> bytes = words::EncodeList(full);
  { std::ofstream("ZWORDS.ZOR", std::ios::binary); }
  WriteOver(bytes);
  fs::create_hard_link("ZWORDS.ZOR", "other.zor");
  int torn = 0, refused = 0, restored = 0;
  std::uniform_int_distribution<int> pause(2000, 10000);
  for (int t = 0; t < tries; ++t) {
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) return 1;
    if (pid == 0) SaveForever(words::ToString(full[5]));
    usleep(static_cast<useconds_t>(pause(rng)));
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    if (const std::string error = words::LoadWordListQuietly(); !error.empty()) {
      ++refused;
      std::printf("refused: %s\n", error.c_str());
      WriteOver(bytes);
      continue;
    }
    restored += words::LoadRecovery() != words::Recovery::kNone ? 1 : 0;
    std::vector<words::Word> got;
    for (int p = 1; p <= words::WordCount(); ++p) got.push_back(words::Entry(p));
    if (got == full || got == less) continue;
    ++torn;
    int odd = 0;
    for (const words::Word& w : got)
      if (std::any_of(w.begin(), w.end(), [](unsigned char c) { return c < 'A' || c > 'Z'; })) ++odd;
    std::printf("torn: %zu words, %d with other bytes than letters\n", got.size(), odd);
    WriteOver(bytes);
  }
  std::printf("%d kills of in-place saves: %d torn lists loaded, %d refused, %d put right\n", tries, torn, refused,
              restored);
  fs::current_path(fs::temp_directory_path());
  fs::remove_all(folder);
  return torn == 0 ? 0 : 1;
}
