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
#include "console/console.h"
#include "console/keywait.h"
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
      {"game-in-progress",
       "A game in progress: four guesses, A N T known, R E crossed off, a note being typed",
       play::PlayGame, "PLANT",
       Keys({"CRANE", Enter, "MOIST", Enter, "SHOCK", Enter, "CHANT", Enter, "PLA", Tab, "ANT", Tab, "RE", Tab,
             "?ANT: PLANT GIANT"})},
      {"game-won", "A game won with the fourth guess", play::PlayGame, "PLANT",
       Keys({"CRANE", Enter, "SHOCK", Enter, "CHANT", Enter, "PLANT", Enter})},
      {"word-browser", "The word browser, a page of the list with one word highlighted", words::BrowseWords, "",
       Keys({Down, Down, Right})},
      {"instructions", "The instructions tour explaining the Known Letters box", instruct::ShowInstructions, "",
       Keys({" ", console::kPause, " ", " "})},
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
  } catch (const console::OutOfKeys&) {
  }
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
    for (char& c : line)
      c = console::UpperCase(c);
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
    const auto found = std::find_if(Scenes().begin(), Scenes().end(), [&](const Scene& s) { return args[i] == s.name; });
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
