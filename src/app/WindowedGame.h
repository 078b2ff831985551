#pragma once
// The game in a window: SDL events into the input layer, the App's frame at real time, the scene
// drawn by the renderer and the UI over it, until the window closes or the game asks to quit.
#include <chrono>

#include "app/CommandLine.h"

class App;

namespace WindowedGame {

// Returns the process exit code. Fails (with a message) when no window can be opened.
// `startedAt` is when the process started, for the start-up time in the log.
int Run(App& app, const CommandLine& cmd,
        std::chrono::steady_clock::time_point startedAt = std::chrono::steady_clock::now());

}  // namespace WindowedGame
