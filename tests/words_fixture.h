// SPDX-License-Identifier: MIT
// Word list fixtures: word lists written as files and loaded into the store.
#pragma once

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "console/colours.h"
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

// The first `count` words of the bundled list (data/words.txt), as the
// text stands there, in capitals.
inline std::vector<std::string> BundledWords(std::size_t count = std::string::npos) {
  std::ifstream in(ZORPS_SOURCE_DIR "/data/words.txt");
  std::vector<std::string> list;
  for (std::string line; list.size() < count && std::getline(in, line);) {
    for (char& c : line) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    if (line.size() == 5) list.push_back(line);
  }
  return list;
}

inline std::vector<words::Word> WordsOf(const std::vector<std::string>& texts) {
  std::vector<words::Word> w;
  w.reserve(texts.size());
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
  console::SetColour(colour::Text, colour::Background, colour::Background);
  console::ClearScreen();
  words::LoadWordList();
}

inline std::vector<std::string> StoredList() {
  std::vector<std::string> out;
  for (int p = 1; p <= words::WordCount() + words::AddedCount(); ++p) out.push_back(words::ToString(words::Entry(p)));
  return out;
}

// Runs `body` in a child process, so that it may drop root rights, limit the
// file size, wait on a lock or hang. Returns what went wrong, in words: the
// text `body` returned (empty when all went well), or how the child ended
// when it did not get that far. A child still running after `seconds` is
// ended by SIGALRM and reported as hung.
inline std::string InChild(const std::function<std::string()>& body, unsigned seconds = 10) {
  int fds[2];
  if (pipe(fds) != 0) return "cannot make a pipe to the child";
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid < 0) return "cannot fork";
  if (pid == 0) {
    close(fds[0]);
    alarm(seconds);
    std::string result;
    try {
      result = body();
    } catch (const std::exception& e) {
      result = std::string("exception: ") + e.what();
    } catch (const words::ReadFailure&) { result = "unexpected read failure"; } catch (...) {
      result = "unknown exception";
    }
    if (result.empty()) result = "ok";
    (void)!write(fds[1], result.data(), result.size());  // a lost report is caught below
    _exit(0);
  }
  close(fds[1]);
  std::string text;
  char buf[512];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    text.append(buf, static_cast<std::size_t>(n));
  }
  close(fds[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
  if (WIFSIGNALED(status)) {
    const int sig = WTERMSIG(status);
    return std::string(sig == SIGALRM ? "hung: ended by SIGALRM after " + std::to_string(seconds) + " s"
                                      : std::string("killed by signal ") + strsignal(sig)) +
           (text.empty() ? "" : " after: " + text);
  }
  if (WEXITSTATUS(status) != 0) return "exit status " + std::to_string(WEXITSTATUS(status)) + " " + text;
  if (text.empty()) return "the child reported nothing";
  return text == "ok" ? std::string() : text;
}

// In a child running as root: become nobody, so that permissions apply. The
// supplementary groups go too: root through su keeps group 0 among them, and
// with it the group's write permission.
inline bool DropRoot() {
  return geteuid() != 0 || (setgroups(0, nullptr) == 0 && setgid(65534) == 0 && setuid(65534) == 0);
}

// The text of row `row` of the screen, without trailing blanks.
inline std::string Row(int row) {
  std::string t = console::TextAt(row, 1, console::kCols);
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}
