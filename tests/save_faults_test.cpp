// SPDX-License-Identifier: MIT
// Every save under a failing disk: ENOSPC, EIO and a short write put into
// each write, copy, truncate and flush of the word list's rename, its rewrite
// in place and the history's append, in turn. Each save must leave, before it
// answers, the old file exactly or the new one exactly, and say which. The
// table of what each call left is printed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "history/history.h"
#include "safefile/errors.h"
#include "words/words.h"
#include "words_fixture.h"
#include "workdir.h"

namespace fs = std::filesystem;

namespace {

// The list saved: 1000 words, one deleted by the save, and 40 bytes an older,
// longer list left after it, which both ways of saving keep.
std::vector<unsigned char> OldList() {
  std::vector<unsigned char> file = words::EncodeList(WordsOf(ManyWords(1000)));
  file.insert(file.end(), 40, 0xAA);
  return file;
}
std::vector<unsigned char> NewList() {
  std::vector<std::string> list = ManyWords(1000);
  list.erase(list.begin() + 1);
  std::vector<unsigned char> file = words::EncodeList(WordsOf(list));
  const std::vector<unsigned char> old = OldList();
  file.insert(file.end(), old.begin() + static_cast<long>(file.size()), old.end());
  return file;
}

// One way of saving: its file, what it holds before and after, its calls of
// the safe-file layer in order, and the save itself, giving what it said
// ("saved", or the message).
struct SavePath {
  const char* name;
  std::string file;
  std::vector<unsigned char> before, after;
  std::vector<const char*> calls;
  std::function<void()> setUp;
  std::function<std::string()> save;
};

std::string SaveList() {
  words::SetFileName("ZWORDS.ZOR");
  if (std::string e = words::LoadWordListQuietly(); !e.empty()) return "the load said " + e;
  words::DeleteEntry(2);
  const std::string e = words::SaveWordListQuietly();
  return e.empty() ? "saved" : e;
}

history::Game AGame() {
  history::Game g;
  g.time = "2026-12-21T01:49:05Z";
  g.secret = "PLANT";
  g.outcome = history::Outcome::Won;
  g.clues = {{"CRANE", 2}, {"PLANT", 5}};
  g.points = history::PointsOf(g);
  return g;
}

std::string AppendAGame() {
  const int err = history::AppendGame(history::kFileName, AGame());
  return err == 0 ? "saved" : "Game not recorded: " + history::ReasonText(err);
}

std::vector<SavePath> SavePaths() {
  const std::string line = history::FormatLine(AGame());
  const std::string oldLine = std::string(history::kHeader) + "\n" + line;
  std::vector<SavePath> paths;
  paths.push_back({"rename",
                   "ZWORDS.ZOR",
                   OldList(),
                   NewList(),
                   {"write the new file", "lengthen it", "copy the old tail", "flush it", "flush the folder"},
                   [] { WriteFile("ZWORDS.ZOR", OldList()); },
                   SaveList});
  paths.push_back({"rewrite in place",
                   "ZWORDS.ZOR",
                   OldList(),
                   NewList(),
                   {"write the trailer", "write the new list past the end", "flush", "write the mark", "flush",
                    "write the body", "flush", "write the count", "flush", "cut to the length", "flush"},
                   [] {
                     WriteFile("ZWORDS.ZOR", OldList());
                     fs::create_hard_link("ZWORDS.ZOR", "other.zor");  // a rename would part the names
                   },
                   SaveList});
  std::vector<unsigned char> before(oldLine.begin(), oldLine.end());
  std::vector<unsigned char> after = before;
  after.insert(after.end(), line.begin(), line.end());
  paths.push_back(
      {"history append",
       history::kFileName,
       before,
       after,
       {"write the line", "flush"},
       [oldLine] { WriteFile(history::kFileName, std::vector<unsigned char>(oldLine.begin(), oldLine.end())); },
       AppendAGame});
  const std::string header = std::string(history::kHeader) + "\n";
  std::vector<unsigned char> made(header.begin(), header.end());
  made.insert(made.end(), line.begin(), line.end());
  paths.push_back({"history append (new file)",
                   history::kFileName,
                   {},
                   made,
                   {"write the line", "flush", "flush the folder"},
                   [] {},
                   AppendAGame});
  return paths;
}

const char* FaultName(words::WriteFault fault) {
  switch (fault) {
    case words::WriteFault::kNoSpace: return "ENOSPC";
    case words::WriteFault::kIoError: return "EIO";
    case words::WriteFault::kShortWrite: return "short write";
    case words::WriteFault::kKill: break;
  }
  return "SIGKILL";
}

// Runs `path`'s save in a fresh folder with `fault` at its `at`-th call;
// gives the table's line, or "" when the save made fewer calls, and in
// `wrong` what was wrong with the cell.
std::string Cell(const SavePath& path, words::WriteFault fault, int at, std::string& wrong) {
  TempWorkDir dir;
  path.setUp();
  words::InjectWriteFault(at, fault);
  const std::string said = path.save();
  const bool taken = !safefile::WriteFaultLeft();
  words::InjectWriteFault(0, fault);
  if (!taken) return {};
  const std::vector<unsigned char> now = ReadFile(path.file);
  const bool old = now == path.before, made = now == path.after;
  const std::string held = old ? "old exactly" : made ? "new exactly" : std::to_string(now.size()) + " other bytes";
  if (!old && !made) wrong = "neither the old file nor the new";
  if (made != (said == "saved")) wrong = made ? "the new file, said not saved" : "said saved, not the new file";
  const int files = static_cast<int>(std::distance(fs::directory_iterator("."), fs::directory_iterator()));
  if (files > (path.name == std::string("rewrite in place") ? 2 : 1)) wrong = "a file left beside it";
  const char* call = at <= static_cast<int>(path.calls.size()) ? path.calls[static_cast<std::size_t>(at - 1)] : "?";
  if (call == std::string("?")) wrong = "more calls than the table names";
  return std::string(path.name) + " | " + std::to_string(at) + " " + call + " | " + FaultName(fault) + " | " + held +
         " | " + said;
}

TEST(SaveFaults, EverySaveLeavesTheOldFileOrTheNewExactlyAndSaysWhich) {
  std::string table = "save | call | fault | the file when the save returned | what it said\n";
  for (const SavePath& path : SavePaths()) {
    for (const auto fault :
         {words::WriteFault::kNoSpace, words::WriteFault::kIoError, words::WriteFault::kShortWrite}) {
      int at = 1;
      for (std::string wrong;; ++at, wrong.clear()) {
        const std::string line = Cell(path, fault, at, wrong);
        if (line.empty()) break;
        EXPECT_EQ(wrong, "") << line;
        table += line + "\n";
      }
      EXPECT_EQ(at - 1, static_cast<int>(path.calls.size())) << path.name << " made other calls than the table names";
    }
  }
  std::cout << table;
}

// A rewrite in place whose repair fails too (the fault taken twice): the save
// says so, and whoever opens the list next, through its other name, finds the
// old list or the new one as the journal left says, and makes the file that
// exactly. A cut that fails twice after the front is new is still a save.
TEST(SaveFaults, ARepairThatFailsTooIsSaidAndLeftToTheNextOpen) {
  struct Case {
    int at;
    const char* said;
    bool madeNew;
  } cases[] = {
      {2, "Could not save ZWORDS.ZOR: input/output error; the next open puts it right", false},
      // The new list is whole in the file (its flush failed): the next open finishes it.
      {3, "Could not save ZWORDS.ZOR: input/output error; the next open puts it right", true},
      {4, "Could not save ZWORDS.ZOR: input/output error; the next open puts it right", true},
      {10, "saved", true},
  };
  const SavePath inPlace = SavePaths()[1];
  for (const Case& c : cases) {
    SCOPED_TRACE("the fault at call " + std::to_string(c.at));
    TempWorkDir dir;
    inPlace.setUp();
    words::InjectWriteFault(c.at, words::WriteFault::kIoError, 2);
    EXPECT_EQ(inPlace.save(), c.said);
    words::InjectWriteFault(0, words::WriteFault::kIoError);
    const std::vector<unsigned char> expected = c.madeNew ? inPlace.after : inPlace.before;
    EXPECT_NE(ReadFile("ZWORDS.ZOR"), expected) << "nothing was left to put right";
    words::SetFileName("other.zor");
    EXPECT_EQ(words::LoadWordListQuietly(), "");
    EXPECT_EQ(ReadFile("ZWORDS.ZOR"), expected);
    EXPECT_EQ(words::WordCount(), c.madeNew ? 999 : 1000);
  }
}

}  // namespace
