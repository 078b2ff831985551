#pragma once
// A whole single-player match with nobody at the keyboard: a bot plays the human's seat through
// the real touch path and the computer plays itself. One line per turn, then a JSON summary.
// A match that stops making progress (no strike or turn for a long time, or far too many strikes)
// is reported as stalled and fails.
#include "app/CommandLine.h"

class App;

namespace Autoplay {

// Returns the process exit code: 0 when the match ended with a winner, 1 when it stalled.
int Run(App& app, const CommandLine& cmd);

// Game seconds without a strike or a new turn after which a match counts as stalled. A human turn
// lasts at most 25 s and a strike's reports come within 5 s, so this is generous.
inline constexpr float kStallSeconds = 90.0f;

}  // namespace Autoplay
