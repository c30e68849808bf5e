// Times `zorps-words candidates --best` over the bundled list (data/words.txt)
// and prints the figures; the target is an answer within 1 s.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "candidates.h"
#include "words/words.h"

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

}  // namespace

int main(int argc, char** argv) {
  const std::string source = argc > 1 ? argv[1] : ZORPS_SOURCE_DIR "/data/words.txt";
  std::ifstream in(source);
  std::vector<std::string> list;
  for (std::string line; std::getline(in, line);) {
    if (line.size() != 5) continue;
    for (char& c : line) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    list.push_back(line);
  }
  if (list.empty()) {
    std::fprintf(stderr, "candidates_bench: no words in %s\n", source.c_str());
    return 1;
  }
  std::sort(list.begin(), list.end());
  std::vector<words::Word> sorted;
  for (const std::string& w : list) sorted.push_back(words::MakeWord(w));
  const std::string file = (std::filesystem::temp_directory_path() / "zorps-candidates-bench.zor").string();
  {
    const auto bytes = words::EncodeList(sorted);
    std::ofstream f(file, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  constexpr int kRuns = 5;
  std::vector<double> whole, best;
  std::string answer;
  for (int i = 0; i < kRuns; ++i) {
    std::ostringstream out, err;
    whole.push_back(TimeMs([&] { candidates::Run(file, {"--best"}, out, err); }));
    const std::string text = out.str();
    answer = text.substr(text.rfind("best guess:"));
    best.push_back(TimeMs([&] { candidates::BestGuess(list); }));
  }
  std::filesystem::remove(file);
  std::printf("candidates --best over %zu words (%s), median of %d runs:\n", list.size(), source.c_str(), kRuns);
  std::printf("  whole command (read, filter, best, print): %8.1f ms   target < 1000 ms\n", Median(whole));
  std::printf("  best guess alone:                          %8.1f ms\n", Median(best));
  std::printf("  %s", answer.c_str());
  return 0;
}
