// SPDX-License-Identifier: MIT
// The word list at its largest (32,767 words): load, lookup and save (by
// rename, and in place), each also given as a ratio to the floor of a load
// (reading the file's bytes and copying them).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <set>

#include "console/console.h"
#include "words/words.h"

namespace {

std::vector<words::Word> RandomWords(std::size_t n, std::uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> letter('A', 'Z');
  std::set<words::Word, words::WordOrder> set;
  while (set.size() < n) {
    words::Word w;
    for (auto& c : w) c = static_cast<unsigned char>(letter(rng));
    set.insert(w);
  }
  return {set.begin(), set.end()};
}

void WriteList(const char* name, const std::vector<words::Word>& list) {
  const auto bytes = words::EncodeList(list);
  std::FILE* f = std::fopen(name, "wb");
  // A fixture that could not be written would measure nothing: stop.
  if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0) std::abort();
}

// ZWORDS.ZOR holds 32,767 words; SAVE.ZOR the same list but for 200 of its
// words, which the save benchmark appends again (the most a save can meet).
struct Fixture {
  std::vector<words::Word> list = RandomWords(words::kMaxWords, 1);
  std::vector<words::Word> extra;
  std::vector<std::string> hits, misses;
  std::vector<unsigned char> saveBase;  // SAVE.ZOR as first written
  std::filesystem::path folder;         // where the files are, removed at the end
  Fixture() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "zorps-bench-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) std::abort();
    folder = tmpl;
    std::filesystem::current_path(tmpl);
    const std::set<words::Word, words::WordOrder> known(list.begin(), list.end());
    for (const words::Word& w : RandomWords(2000, 2))
      if (!known.count(w)) misses.push_back(words::ToString(w));
    for (std::size_t i = 0; i < list.size(); i += 97) hits.push_back(words::ToString(list[i]));
    WriteList("ZWORDS.ZOR", list);
    std::vector<words::Word> rest;
    for (std::size_t i = 0; i < list.size(); ++i)
      (i % 163 == 5 && extra.size() < 200 ? extra : rest).push_back(list[i]);
    std::shuffle(extra.begin(), extra.end(), std::mt19937(3));
    WriteList("SAVE.ZOR", rest);
    saveBase = words::EncodeList(rest);
  }
};

std::unique_ptr<Fixture> fixture;  // made by the first benchmark that runs

Fixture& F() {
  if (!fixture) fixture = std::make_unique<Fixture>();
  return *fixture;
}

void Load() {
  console::SetColour(15, 1, 1);
  console::ClearScreen();
  words::LoadWordList();
}

void BM_ReadAndCopyFloor(benchmark::State& state) {
  F();
  // The least a load can do: one read of the whole file and one copy of its bytes.
  const auto size = std::filesystem::file_size("ZWORDS.ZOR");
  std::vector<unsigned char> buffer(size), copy(size);
  for (auto _ : state) {
    const int fd = open("ZWORDS.ZOR", O_RDONLY);
    const ssize_t n = read(fd, buffer.data(), size);
    close(fd);  // read only: nothing a close could report
    std::memcpy(copy.data(), buffer.data(), static_cast<std::size_t>(n));
    benchmark::DoNotOptimize(copy.data());
  }
}
BENCHMARK(BM_ReadAndCopyFloor);

void BM_LoadWithPrefixIndex(benchmark::State& state) {
  F();
  for (auto _ : state) Load();
  state.counters["words"] = words::WordCount();
}
BENCHMARK(BM_LoadWithPrefixIndex);

// Looks the words up in turn, one per iteration.
void LookUpInTurn(benchmark::State& state, const std::vector<std::string>& looked) {
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(words::IsKnownWord(looked[i]));
    i = (i + 1) % looked.size();
  }
}

void BM_IsKnownWordHit(benchmark::State& state) {
  F();  // the fixture first: it makes the files and moves into their folder
  Load();
  LookUpInTurn(state, F().hits);
}
BENCHMARK(BM_IsKnownWordHit);

void BM_IsKnownWordMissWithFullTail(benchmark::State& state) {
  F();
  words::SetFileName("SAVE.ZOR");
  Load();
  words::SetFileName("ZWORDS.ZOR");
  for (const words::Word& w : F().extra) words::AppendWord(words::ToString(w));
  LookUpInTurn(state, F().misses);
}
BENCHMARK(BM_IsKnownWordMissWithFullTail);

// `inPlace`: the list has a second name (a hard link), so the save rewrites
// it in place (marked, with a copy of the old list kept meanwhile) instead of
// renaming a new file over it.
void SaveWith200Appended(benchmark::State& state, bool inPlace) {
  F();
  words::SetFileName("SAVE.ZOR");
  const std::vector<unsigned char>& base = F().saveBase;
  for (auto _ : state) {
    state.PauseTiming();
    std::FILE* f = std::fopen("SAVE.ZOR", "wb");
    if (!f || std::fwrite(base.data(), 1, base.size(), f) != base.size() || std::fclose(f) != 0) std::abort();
    std::filesystem::remove("SAVE-LINK.ZOR");
    if (inPlace) std::filesystem::create_hard_link("SAVE.ZOR", "SAVE-LINK.ZOR");
    Load();
    for (const words::Word& w : F().extra) words::AppendWord(words::ToString(w));
    if (!words::ListChanged()) state.SkipWithError("nothing to save");
    state.ResumeTiming();
    words::SaveWordList();
  }
  state.counters["words"] = words::WordCount();
  words::SetFileName("ZWORDS.ZOR");
  std::filesystem::remove("SAVE-LINK.ZOR");
}

void BM_SaveWith200Appended(benchmark::State& state) { SaveWith200Appended(state, false); }
BENCHMARK(BM_SaveWith200Appended)->Unit(benchmark::kMillisecond);

void BM_SaveInPlaceWith200Appended(benchmark::State& state) { SaveWith200Appended(state, true); }
BENCHMARK(BM_SaveInPlaceWith200Appended)->Unit(benchmark::kMillisecond);

// Prints each result as usual and keeps the times for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> ns;
  // Colours only on a terminal, so that a log can be read and searched.
  RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs)
      ns[r.benchmark_name()] = r.GetAdjustedRealTime() * (r.time_unit == benchmark::kMillisecond ? 1e6 : 1.0);
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double floor = reporter.ns["BM_ReadAndCopyFloor"];
  if (floor > 0) {
    std::printf("\nratios to the floor of a load (read and copy the file, %.1f us):\n", floor / 1000);
    for (const auto& [name, t] : reporter.ns)
      if (name != "BM_ReadAndCopyFloor") std::printf("  %-36s %10.3f x\n", name.c_str(), t / floor);
  }
  benchmark::Shutdown();
  // Only the fixture's own folder: with no benchmark run (a filter matching
  // none) the current folder is the caller's.
  if (fixture) {
    std::filesystem::current_path(fixture->folder.parent_path());
    std::filesystem::remove_all(fixture->folder);
  }
  return 0;
}
