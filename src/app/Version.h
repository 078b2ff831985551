#pragma once
// The game's version as `carrom --version` prints it.
#include <string>

namespace Version {

// "carrom 1.0.0", followed by " (git DESCRIPTION)" when the build came from a git checkout.
std::string Text();

}  // namespace Version
