// SPDX-License-Identifier: MIT
// xterm-256color's capabilities, built in, for the backends that have no
// terminfo database to read them from (the page's xterm.js, the tests'
// terminal in memory).
#pragma once

#include <utility>

namespace terminal {

// xterm-256color's description, as far as the driver, the writer and the key
// decoder read it.
inline constexpr std::pair<const char*, const char*> kXtermStrings[] = {
    {"acsc", "``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~"},
    {"bel", "\007"},
    {"bold", "\033[1m"},
    {"civis", "\033[?25l"},
    {"clear", "\033[H\033[2J"},
    {"cnorm", "\033[?12l\033[?25h"},
    {"cr", "\r"},
    {"cub", "\033[%p1%dD"},
    {"cub1", "\b"},
    {"cuf", "\033[%p1%dC"},
    {"cuf1", "\033[C"},
    {"cup", "\033[%i%p1%d;%p2%dH"},
    {"dim", "\033[2m"},
    {"ed", "\033[J"},
    {"hpa", "\033[%i%p1%dG"},
    {"vpa", "\033[%i%p1%dd"},
    {"rev", "\033[7m"},
    {"smso", "\033[7m"},
    {"smul", "\033[4m"},
    {"sitm", "\033[3m"},
    {"sgr0", "\033(B\033[m"},
    {"setaf", "\033[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m"},
    {"setab", "\033[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m"},
    {"smacs", "\033(0"},
    {"rmacs", "\033(B"},
    {"smcup", "\033[?1049h\033[22;0;0t"},
    {"rmcup", "\033[?1049l\033[23;0;0t"},
    {"smkx", "\033[?1h\033="},
    {"rmkx", "\033[?1l\033>"},
    {"Ss", "\033[%p1%d q"},
    {"Se", "\033[2 q"},
    {"kcuu1", "\033OA"},
    {"kcud1", "\033OB"},
    {"kcub1", "\033OD"},
    {"kcuf1", "\033OC"},
    {"khome", "\033OH"},
    {"kend", "\033OF"},
    {"kpp", "\033[5~"},
    {"knp", "\033[6~"},
    {"kdch1", "\033[3~"},
    {"kich1", "\033[2~"},
    {"kent", "\033OM"},
    {"kf1", "\033OP"},
    {"kf2", "\033OQ"},
    {"kf3", "\033OR"},
    {"kf4", "\033OS"},
    {"kf5", "\033[15~"},
    {"kf6", "\033[17~"},
    {"kf7", "\033[18~"},
    {"kf8", "\033[19~"},
    {"kf9", "\033[20~"},
    {"kf10", "\033[21~"},
};
inline constexpr int kXtermColours = 256;
inline constexpr const char* kXtermFlags[] = {"am", "xenl"};

}  // namespace terminal
