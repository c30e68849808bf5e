// SPDX-License-Identifier: MIT
// Times the deduction helper and prints its figures, each against a
// reference measured in the same run:
// - on the bundled list (data/words.txt): `zorps-words candidates --best`,
//   target under 0.5 s, and a whole `zorps-words simulate`, under 10 s;
// - the game's hint at every position of a few of the helper's games there,
//   target under 50 ms, against the helper's own advice at those positions;
// - on a list of 32,767 words: `candidates --best` with no clue against the
//   floor of its counting (word pairs x the time of one mask count on one
//   core, divided by the cores used), target within 1.2x;
// - the peak memory of `candidates --best` on those 32,767 words against
//   `export`'s, target within 2x;
// - `import` of the same 32,767 words into an empty list against `export`
//   of the list, target within 3x.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "guess/guess.h"
#include "helper/helper.h"
#include "rules/rules.h"
#include "words/words.h"
#include "wordtool.h"

namespace {

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

template <typename F>
double TimeMs(F f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

template <typename F>
double FastestMs(int runs, F f) {
  double best = 1e300;
  for (int i = 0; i < runs; ++i) best = std::min(best, TimeMs(f));
  return best;
}

template <typename F>
double MedianMs(int runs, F f) {
  std::vector<double> times;
  times.reserve(static_cast<std::size_t>(runs));
  for (int i = 0; i < runs; ++i) times.push_back(TimeMs(f));
  return Median(times);
}

void WriteList(const std::string& file, std::vector<std::string> list) {
  std::sort(list.begin(), list.end());
  std::vector<words::Word> sorted;
  sorted.reserve(list.size());
  for (const std::string& w : list) sorted.push_back(words::MakeWord(w));
  const auto bytes = words::EncodeList(sorted);
  std::ofstream f(file, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// 32,767 different words of random letters, the same every run.
std::vector<std::string> LargestList() {
  std::vector<std::string> list;
  list.reserve(static_cast<std::size_t>(words::kMaxWords));
  std::uint64_t x = 88172645463325252ull;
  std::vector<bool> used(std::size_t{26} * 26 * 26 * 26 * 26, false);
  while (static_cast<int>(list.size()) < words::kMaxWords) {
    std::string w;
    std::size_t code = 0;
    for (int i = 0; i < 5; ++i) {
      x ^= x << 13;
      x ^= x >> 7;
      x ^= x << 17;
      w += static_cast<char>('A' + x % 26);
      code = code * 26 + x % 26;
    }
    if (used[code]) continue;
    used[code] = true;
    list.push_back(w);
  }
  return list;
}

// One mask count, as the helper's counting loop does it (two AND and two
// population counts), summed so that none is left out; built for the
// processor's population count instruction, as the helper's loop is.
[[gnu::target("popcnt")]] std::uint64_t SumOfCounts(const helper::LetterMask& g,
                                                    const std::vector<helper::LetterMask>& others) {
  std::uint64_t sum = 0;
  for (const helper::LetterMask& s : others)
    sum += static_cast<std::uint64_t>(__builtin_popcountll(g.low & s.low) + __builtin_popcountll(g.high & s.high));
  return sum;
}

// The five-letter lines of the word file, in capitals.
std::vector<std::string> ReadBundled(const std::string& source) {
  std::ifstream in(source);
  std::vector<std::string> bundled;
  for (std::string line; std::getline(in, line);) {
    if (line.size() != 5) continue;
    for (char& c : line) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    bundled.push_back(line);
  }
  return bundled;
}

// `candidates --best` and a whole `simulate` on the bundled list.
void TimeBundled(const std::string& small, const std::string& source, std::size_t count, int cores) {
  constexpr int kRuns = 5;
  std::string answer, figures;
  const double best = MedianMs(kRuns, [&] {
    std::istringstream none;
    std::ostringstream out, err;
    wordtool::Run({"--file", small, "candidates", "--best"}, none, out, err);
    answer = out.str().substr(out.str().rfind("best guess:"));
  });
  const double simulate = MedianMs(kRuns, [&] {
    std::istringstream none;
    std::ostringstream out, err;
    wordtool::Run({"--file", small, "simulate"}, none, out, err);
    figures = out.str().substr(out.str().rfind("mean"));
  });
  std::printf("bundled list, %zu words (%s), median of %d runs, %d threads:\n", count, source.c_str(), kRuns, cores);
  std::printf("  candidates --best (read, filter, advise, print): %8.1f ms   target < 500 ms\n", best);
  std::printf("    %s", answer.c_str());
  std::printf("  simulate, every word played:                    %8.1f ms   target < 10000 ms\n", simulate);
  std::printf("    %s", figures.c_str());
}

// The same counting loop as the floor's over every pair on `cores` threads
// at once: what the machine gives now, other programs sharing it included.
double ParallelFloorMs(const std::vector<helper::LetterMask>& masks, int cores, std::uint64_t& sink) {
  return MedianMs(3, [&] {
    std::vector<std::thread> threads;
    threads.reserve(static_cast<std::size_t>(cores));
    std::vector<std::uint64_t> sums(static_cast<std::size_t>(cores), 0);
    const std::size_t n = masks.size();
    for (int t = 0; t < cores; ++t)
      threads.emplace_back([&, t] {
        for (std::size_t g = n * t / cores; g < n * (t + 1) / cores; ++g) sums[t] += SumOfCounts(masks[g], masks);
      });
    for (std::thread& t : threads) t.join();
    for (std::uint64_t v : sums) sink += v;
  });
}

// The advice on the largest list against the floor of its counting.
void TimeLargest(const std::vector<std::string>& largest, const std::string& large, int cores) {
  std::vector<helper::LetterMask> masks;
  masks.reserve(largest.size());
  for (const std::string& w : largest) masks.push_back(helper::MaskOf(w));
  constexpr int kFloorGuesses = 2000;  // guesses timed for the floor, each against every word
  std::uint64_t sink = 0;
  const double floorMs = MedianMs(3, [&] {
    for (int g = 0; g < kFloorGuesses; ++g) sink += SumOfCounts(masks[static_cast<std::size_t>(g)], masks);
  });
  const double pairs = static_cast<double>(largest.size()) * static_cast<double>(largest.size());
  const double nsPerPair = floorMs * 1e6 / (kFloorGuesses * static_cast<double>(largest.size()));
  const double floorAll = pairs * nsPerPair / 1e6 / cores;
  const double parallelFloor = ParallelFloorMs(masks, cores, sink);
  const double advice = MedianMs(3, [&] { helper::Advise(largest, {}, {helper::Rule::kExpected, cores}); });
  const double command = MedianMs(3, [&] {
    std::istringstream none;
    std::ostringstream out, err;
    wordtool::Run({"--file", large, "candidates", "--best"}, none, out, err);
  });
  constexpr int kFewJobs = 4;  // fewer threads than cores, likelier to find cores free on a shared machine
  const double fewCores = MedianMs(3, [&] { helper::Advise(largest, {}, {helper::Rule::kExpected, kFewJobs}); });
  const double oneCore = TimeMs([&] { helper::Advise(largest, {}, {helper::Rule::kExpected, 1}); });
  std::printf("largest list, %zu words, %.3g word pairs, median of 3 runs:\n", largest.size(), pairs);
  std::printf("  one mask count: %.3f ns (sum %llu); floor: pairs x that / %d cores = %.1f ms\n", nsPerPair,
              static_cast<unsigned long long>(sink % 10), cores, floorAll);
  std::printf("  --best advice alone:          %8.1f ms   %5.2fx the floor   target <= 1.2x\n", advice,
              advice / floorAll);
  std::printf("  the floor's loop on %d threads: %6.1f ms   %5.2fx the floor; the advice is %.2fx this\n", cores,
              parallelFloor, parallelFloor / floorAll, advice / parallelFloor);
  std::printf("  candidates --best, whole:     %8.1f ms   %5.2fx the floor\n", command, command / floorAll);
  std::printf("  --best advice on %d threads:   %8.1f ms   %5.2fx the floor on %d cores\n", kFewJobs, fewCores,
              fewCores / (floorAll * cores / kFewJobs), kFewJobs);
  std::printf("  --best advice on one thread:  %8.1f ms   %5.2fx one core's floor\n", oneCore,
              oneCore / (floorAll * cores));
}

// The peak memory (resident, KB) of the program `argv` with its output
// thrown away; -1 when it cannot be run or fails. Run by this program started
// afresh (PeakKb): a child's peak counts the memory it had before it became
// the program, and a fresh start has almost none.
long PeakOf(char** argv) {
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null >= 0) dup2(null, STDOUT_FILENO);
    execv(argv[0], argv);
    _exit(127);
  }
  int status = 0;
  struct rusage usage {};
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return usage.ru_maxrss;
}

constexpr const char* kPeakOf = "--peak-of";

// The peak memory of zorps-words run with `args`, measured as PeakOf says.
long PeakKb(const std::vector<std::string>& args) {
  std::vector<std::string> copies = {"candidates_bench", kPeakOf, ZORPS_WORDS_TOOL};
  copies.insert(copies.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return -1;
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    dup2(pipeFds[1], STDOUT_FILENO);
    execv("/proc/self/exe", argv.data());
    _exit(127);
  }
  close(pipeFds[1]);
  char text[32] = {};
  const ssize_t n = read(pipeFds[0], text, sizeof text - 1);
  close(pipeFds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return n > 0 ? std::atol(text) : -1;
}

// `candidates --best` on the largest list against `export` of it, in peak memory.
void MemoryOfLargest(const std::string& large) {
  const long exportKb = PeakKb({"--file", large, "export"});
  const long bestKb = PeakKb({"--file", large, "candidates", "--best"});
  const long clueKb = PeakKb({"--file", large, "candidates", "--best", "ABCDE=1"});
  std::printf(
      "peak memory, 32,767 words: candidates --best %ld KB, with a clue %ld KB, export %ld KB: %.2fx   "
      "target <= 2x\n",
      bestKb, clueKb, exportKb, static_cast<double>(std::max(bestKb, clueKb)) / static_cast<double>(exportKb));
}

// The hint of the game (`?` and `?` again in Your Guess) at every position
// of the helper's own games for a few secrets on the bundled list, against
// the helper's own advice (candidates --best) at the same positions.
void TimeHint(const std::vector<std::string>& bundled, int cores) {
  std::vector<std::string> sorted = bundled;
  std::sort(sorted.begin(), sorted.end());
  std::vector<words::Word> list;
  for (const std::string& w : sorted) list.push_back(words::MakeWord(w));
  words::SetList(list);
  const helper::Lexicon lex = helper::MakeLexicon(list);
  std::vector<std::vector<helper::Clue>> positions;
  for (std::size_t s = 0; s < sorted.size(); s += sorted.size() / 8) {
    std::vector<helper::Clue> clues;
    for (int n = 0; n < 10; ++n) {
      positions.push_back(clues);
      const helper::Advice a = helper::Advise(lex, clues, {helper::Rule::kExpected, cores, false});
      if (a.guess.empty() || a.guess == sorted[s]) break;
      clues.push_back({a.guess, rules::CommonLetters(a.guess, sorted[s])});
    }
  }
  double worstCount = 0, worstGuess = 0, worstHelper = 0, sumGuess = 0, sumHelper = 0;
  for (const auto& clues : positions) {
    const double count = FastestMs(3, [&] { guess::HintText(1, clues); });
    const double guess = FastestMs(3, [&] { guess::HintText(2, clues); });
    const double own = FastestMs(3, [&] { helper::Advise(lex, clues); });
    worstCount = std::max(worstCount, count);
    worstGuess = std::max(worstGuess, guess);
    worstHelper = std::max(worstHelper, own);
    sumGuess += guess;
    sumHelper += own;
  }
  std::printf("the hint, %zu positions of the helper's games on the bundled list (fastest of 3 each):\n",
              positions.size());
  std::printf("  ? (the count) at worst: %6.2f ms; ? again (the guess) at worst: %6.2f ms   target < 50 ms\n",
              worstCount, worstGuess);
  std::printf(
      "  the helper's own advice there (candidates --best) at worst: %6.2f ms; hint / helper: %.2fx at worst, "
      "%.2fx in all\n",
      worstHelper, worstGuess / worstHelper, sumGuess / sumHelper);
}

// Import of the largest list's words into an empty list, against their export.
void TimeImport(const std::vector<std::string>& largest, const std::filesystem::path& dir) {
  const std::string text = (dir / "words.txt").string();
  {
    std::ofstream f(text, std::ios::trunc);
    for (const std::string& w : largest) f << w << "\n";
  }
  const std::string target = (dir / "imported.zor").string();
  constexpr int kIoRuns = 9;
  const double import = FastestMs(kIoRuns, [&] {
    std::filesystem::remove(target);
    std::istringstream none;
    std::ostringstream out, err;
    wordtool::Run({"--file", target, "import", text}, none, out, err);
  });
  const double exportMs = FastestMs(kIoRuns, [&] {
    std::istringstream none;
    std::ostringstream out, err;
    wordtool::Run({"--file", target, "export"}, none, out, err);
  });
  // What no import can do without: a save syncs the new file and then its
  // folder, so that a crash loses nothing; export writes to memory here.
  const std::vector<char> body(std::filesystem::file_size(target));
  const std::string scratch = (dir / "synced.zor").string();
  const double syncs = FastestMs(kIoRuns, [&] {
    const int fd = open(scratch.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int folder = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 || folder < 0 || write(fd, body.data(), body.size()) != static_cast<ssize_t>(body.size()) ||
        fsync(fd) != 0 || fsync(folder) != 0)
      std::perror("candidates_bench: the sync floor");
    if (fd >= 0) close(fd);
    if (folder >= 0) close(folder);
  });
  std::printf("import of %zu new words: %.1f ms, export of the list: %.1f ms (fastest of %d): %.2fx   target <= 3x\n",
              largest.size(), import, exportMs, kIoRuns, import / exportMs);
  std::printf(
      "  of the import, writing and syncing the file and its folder alone: %.1f ms; the rest %.1f ms, %.2fx the "
      "export\n",
      syncs, import - syncs, (import - syncs) / exportMs);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2 && std::string(argv[1]) == kPeakOf) {
    std::printf("%ld\n", PeakOf(argv + 2));
    return 0;
  }
  const std::string source = argc > 1 ? argv[1] : ZORPS_SOURCE_DIR "/data/words.txt";
  const std::vector<std::string> bundled = ReadBundled(source);
  if (bundled.empty()) {
    std::fprintf(stderr, "candidates_bench: no words in %s\n", source.c_str());
    return 1;
  }
  const auto dir = std::filesystem::temp_directory_path() / ("zorps-candidates-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string small = (dir / "bundled.zor").string(), large = (dir / "largest.zor").string();
  WriteList(small, bundled);
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  TimeBundled(small, source, bundled.size(), cores);
  const std::vector<std::string> largest = LargestList();
  WriteList(large, largest);
  TimeLargest(largest, large, cores);
  MemoryOfLargest(large);
  TimeHint(bundled, cores);
  TimeImport(largest, dir);
  std::filesystem::remove_all(dir);
  return 0;
}
