// SPDX-License-Identifier: MIT
// The parameters of a terminfo string filled in, for a backend without a
// terminfo library: the stack language of terminfo(5) (parameters, variables,
// constants, arithmetic, comparisons, %? %t %e %; and printf's integer
// formats); a string parameter's %s and %l are not used by the game's strings.
#pragma once

#include <string>

namespace terminal {

std::string FillParameters(const std::string& cap, int a, int b = 0);

}  // namespace terminal
