// Word list fixtures: word lists written as files and loaded into the store.
#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "console/console.h"
#include "words/words.h"

inline std::vector<unsigned char> Bytes(std::initializer_list<int> values) {
  std::vector<unsigned char> b;
  for (int v : values) b.push_back(static_cast<unsigned char>(v));
  return b;
}

inline void WriteFile(const std::string& path, const std::vector<unsigned char>& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<unsigned char> ReadFile(const std::string& path) {
  return words::ReadWholeFile(path).value_or(std::vector<unsigned char>{});
}

inline std::vector<words::Word> WordsOf(const std::vector<std::string>& texts) {
  std::vector<words::Word> w;
  for (const auto& t : texts) w.push_back(words::MakeWord(t));
  return w;
}

// n distinct sorted words: the first two letters fixed, the rest counting up.
inline std::vector<std::string> Sequence(const std::string& prefix, int n, int from = 0) {
  std::vector<std::string> out;
  for (int i = from; i < from + n; ++i) {
    std::string w = prefix;
    w += static_cast<char>('A' + i / 676 % 26);
    w += static_cast<char>('A' + i / 26 % 26);
    w += static_cast<char>('A' + i % 26);
    out.push_back(w);
  }
  return out;
}

// The first n five-letter words in order: AAAAA, AAAAB, ...
inline std::vector<std::string> ManyWords(int n) {
  std::vector<std::string> out;
  for (int i = 0; i < n; ++i) {
    std::string w(5, 'A');
    for (int k = 4, v = i; k >= 0; --k, v /= 26) w[k] = static_cast<char>('A' + v % 26);
    out.push_back(w);
  }
  return out;
}

// Writes ZWORDS.ZOR in the current folder holding these (sorted) words and
// loads it, as the game does at start-up.
inline void LoadList(const std::vector<std::string>& sorted) {
  WriteFile("ZWORDS.ZOR", words::EncodeList(WordsOf(sorted)));
  words::SetFileName("ZWORDS.ZOR");
  console::SetColour(15, 1, 1);
  console::ClearScreen();
  words::LoadWordList();
}

inline std::vector<std::string> StoredList() {
  std::vector<std::string> out;
  for (int p = 1; p <= words::WordCount() + words::AddedCount(); ++p) out.push_back(words::ToString(words::Entry(p)));
  return out;
}
