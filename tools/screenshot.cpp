// SPDX-License-Identifier: MIT
// zorps-screenshot: runs a scene of the game (a key script against the
// console model) and writes the screen it leaves as an SVG picture, in the
// PC text console's colours and code page 437 glyphs.
//
//   zorps-screenshot WORDS.TXT DIR [SCENE...]   writes DIR/SCENE.svg (every scene if none named)
//   zorps-screenshot --scenes                   lists the scenes
//
// WORDS.TXT is the word list of the games, one word a line (data/words.txt).
// scripts/pictures.sh makes the pictures in docs/ with it.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "boxes/boxes.h"
#include "console/colours.h"
#include "console/console.h"
#include "console/glyphs.h"
#include "console/keywait.h"
#include "history/history.h"
#include "instruct/instruct.h"
#include "menu/menu.h"
#include "play/play.h"
#include "svgscreen.h"
#include "words/maintain.h"
#include "words/words.h"

namespace {

// Keys for the scripts: a text is one key a character; special keys stay
// whole, and a pause lets a wait that drops waiting keys see none.
const std::string Enter(1, console::kEnter);
const std::string Tab(1, console::kTab);
const std::string Esc(1, console::kEsc);
const std::string Down = console::Extended(console::kDown);
const std::string Right = console::Extended(console::kRight);

std::vector<std::string> Keys(std::initializer_list<std::string> parts) {
  std::vector<std::string> keys;
  for (const std::string& p : parts) {
    if ((p.size() == 2 && p[0] == '\0') || p == console::kPause) {
      keys.push_back(p);
    } else {
      for (char c : p) keys.emplace_back(1, c);
    }
  }
  return keys;
}

// `zorps --stats` in a terminal, for a crafted history whose bars end on
// whole or half cells, the two block glyphs code page 437 has.
void StatsScene() {
  history::GamesRead read;
  // The guesses of the games won, in the order played; 0 a loss, -1 a give-up.
  const int games[] = {4, 5, 3, 6, 5, 4, 7, 5, 6, 5, 0, 4, 5, 6, 3, 7, 7, 6, 4, -1, 6, 10, 8, 4, 4, 7, 6, 5};
  int day = 1;
  auto add = [&](history::Outcome outcome, int guesses, history::Mode mode) {
    history::Game g;
    char time[32];
    std::snprintf(time, sizeof time, "2026-12-%02dT20:%02d:00Z", 1 + day / 3 % 28, day % 60);
    ++day;
    g.time = time;
    g.secret = "PLANT";
    g.outcome = outcome;
    g.mode = mode;
    for (int i = 1; i < guesses; ++i) g.clues.push_back({"CRANE", 2});
    if (outcome == history::Outcome::Won) g.clues.push_back({"PLANT", 5});
    g.points = outcome == history::Outcome::Won ? 2 * (guesses - 1) + std::max(35, 105 - 5 * guesses) : 2 * guesses;
    read.games.push_back(g);
  };
  for (int n : games) {
    if (n == 0)
      add(history::Outcome::Lost, 20, history::Mode::Series);
    else if (n < 0)
      add(history::Outcome::GaveUp, 6, history::Mode::Series);
    else
      add(history::Outcome::Won, n, day % 3 == 0 ? history::Mode::Daily : history::Mode::Series);
  }
  const std::string text = history::StatsText(history::Compute(read, history::DayNumber("2026-12-10")), console::kCols,
                                              true, history::kFileName);
  console::SetColour(colour::LightGrey, colour::Black, colour::Black);
  console::ClearScreen();
  console::PutLine("$ zorps --stats");
  std::string line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 3, "\u2588") == 0) {
      line += glyph::FullBlock;
      i += 2;
    } else if (text.compare(i, 3, "\u258C") == 0) {
      line += glyph::LeftHalfBlock;
      i += 2;
    } else if (text[i] == '\n') {
      console::PutLine(line);
      line.clear();
    } else {
      line += text[i];
    }
  }
  console::PutText("$ ");
}

// A scene: the procedure that runs, the secret word of a game (the first
// game of a series gets it), and the keys typed. The picture is the screen
// when the keys have run out (or the procedure returned).
struct Scene {
  const char* name;    // the picture is docs/<name>.svg
  const char* title;   // the picture's title, for readers that cannot see it
  void (*run)();       // menu::MainMenu, play::PlayGame, ...
  const char* secret;  // "" when no game is played
  std::vector<std::string> keys;
};

const std::vector<Scene>& Scenes() {
  static const std::vector<Scene> scenes = {
      {"menu", "The Game of Zorps: the main menu", menu::MainMenu, "", {}},
      {"game-in-progress", "A game in progress: four guesses, A N T known, R E crossed off, a note being typed",
       play::PlayGame, "PLANT",
       Keys({"CRANE", Enter, "MOIST", Enter, "SHOCK", Enter, "CHANT", Enter, "PLA", Tab, "ANT", Tab, "RE", Tab,
             "?ANT: PLANT GIANT"})},
      {"game-won", "A game won with the fourth guess", play::PlayGame, "PLANT",
       Keys({"CRANE", Enter, "SHOCK", Enter, "CHANT", Enter, "PLANT", Enter})},
      {"word-browser", "The word browser, a page of the list with one word highlighted", words::BrowseWords, "",
       Keys({Down, Down, Right})},
      {"instructions", "The instructions tour explaining the Known Letters box", instruct::ShowInstructions, "",
       Keys({" ", console::kPause, " ", " "})},
      {"stats",
       "zorps --stats: the statistics of a player's games, with the guesses of the won games as a bar chart",
       StatsScene,
       "",
       {}},
  };
  return scenes;
}

// The seed with which the next pick gives `secret`; std::nullopt when the
// list does not hold it.
std::optional<std::uint64_t> SeedFor(const std::string& secret) {
  for (std::uint64_t seed = 0; seed < 10'000'000; ++seed) {
    words::SetSeed(seed);
    words::PickSecretWord();
    if (words::GetSecretWord() == secret) return seed;
  }
  return std::nullopt;
}

// Runs the scene against the model; false with a message when its script
// does not fit the game.
bool RunScene(const Scene& scene, const std::vector<words::Word>& list, std::string& error) {
  console::Reset();
  boxes::LoadBoxTable();
  words::SetList(list);
  if (*scene.secret) {
    const auto seed = SeedFor(scene.secret);
    if (!seed) {
      error = std::string("the word list lacks the secret word ") + scene.secret;
      return false;
    }
    words::SetSeed(*seed);
  }
  console::QueueKeys(scene.keys);
  try {
    scene.run();
  } catch (const console::OutOfKeys&) {}
  words::SetSeed(std::nullopt);
  if (console::KeysLeft()) {
    error = "the scene ended before its keys did";
    return false;
  }
  return true;
}

std::optional<std::vector<words::Word>> ReadWords(const std::string& path) {
  std::ifstream in(path);
  if (!in) return std::nullopt;
  std::vector<words::Word> list;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() != words::kWordLength) continue;
    for (char& c : line) c = console::UpperCase(c);
    list.push_back(words::MakeWord(line));
  }
  std::sort(list.begin(), list.end(), words::WordLess);
  list.erase(std::unique(list.begin(), list.end(), words::WordEqual), list.end());
  return list;
}

int Usage() {
  std::cerr << "Usage: zorps-screenshot WORDS.TXT DIR [SCENE...]\n"
               "       zorps-screenshot --scenes\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && args[0] == "--scenes") {
    for (const Scene& s : Scenes()) std::cout << s.name << "  " << s.title << "\n";
    return 0;
  }
  if (args.size() < 2) return Usage();
  const auto list = ReadWords(args[0]);
  if (!list) {
    std::cerr << "zorps-screenshot: cannot read " << args[0] << "\n";
    return 1;
  }
  const std::filesystem::path dir = args[1];
  std::vector<const Scene*> chosen;
  for (std::size_t i = 2; i < args.size(); ++i) {
    const auto found =
        std::find_if(Scenes().begin(), Scenes().end(), [&](const Scene& s) { return args[i] == s.name; });
    if (found == Scenes().end()) {
      std::cerr << "zorps-screenshot: no scene " << args[i] << " (see --scenes)\n";
      return 2;
    }
    chosen.push_back(&*found);
  }
  if (chosen.empty())
    for (const Scene& s : Scenes()) chosen.push_back(&s);

  // A game that ends a series saves a changed list: keep it away from the
  // folder the tool runs in.
  std::string scratch = (std::filesystem::temp_directory_path() / "zorps-screenshot-XXXXXX").string();
  if (!mkdtemp(scratch.data())) {
    std::cerr << "zorps-screenshot: cannot make a temporary folder\n";
    return 1;
  }
  words::SetFileName((std::filesystem::path(scratch) / "ZWORDS.ZOR").string());
  int status = 0;
  for (const Scene* scene : chosen) {
    std::string error;
    if (!RunScene(*scene, *list, error)) {
      std::cerr << "zorps-screenshot: scene " << scene->name << ": " << error << "\n";
      status = 1;
      continue;
    }
    const std::filesystem::path file = dir / (std::string(scene->name) + ".svg");
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << svgscreen::ScreenToSvg(scene->title);
    out.close();
    if (!out) {
      std::cerr << "zorps-screenshot: cannot write " << file.string() << "\n";
      status = 1;
    }
  }
  std::error_code ec;
  std::filesystem::remove_all(scratch, ec);
  return status;
}
