#pragma once
// The game's few command-line flags.
#include <cstdint>
#include <optional>
#include <string>

class App;

struct CommandLine {
    bool headless = false;
    bool autoplay = false;
    std::uint64_t seed = 1;
    bool easy = false;               // single-player difficulty for --autoplay and --scene
    bool hard = false;
    std::string strength;            // the computer's for this run: casual, club or expert; empty: the stored one
    std::string screenshot;          // write a PNG of the window and exit
    float after = 2.0f;              // seconds of game before the screenshot
    int afterTurn = 0;               // with --screenshot: wait for this online turn first (0: none)
    std::string scene;               // start in this scene instead of the menu (checks, demos)
    int maxStrikes = 600;            // an autoplay match that needs more has stalled
    int width = 1280, height = 720;
    bool fullscreen = false;
    std::string dataDir;             // preferences folder (tests); empty: the XDG config folder
    // Networked peers (headless for tests and scripts, or in a window).
    int host = 0;                    // host a room for this many players (2 or 4)
    std::string join;                // join this room ID or HOST:PORT
    bool bot = false;                // name itself, get ready, start as leader, play its turns
    std::string name;                // the player's name for this run
    float speed = 1.0f;              // game time runs this many times faster than the wall clock
    int rounds = 1;                  // with --bot: rooms played one after another
    int playAgain = 0;               // with --bot: the first this many matches end with PLAY AGAIN
    float rejoinAfter = -1;          // with --bot --join: drop once in its own turn, join again after this many s
    bool computerForLeft = false;    // with --bot: the computer takes a seat whose player left (the host
                                     // chooses it, a joiner waits for it)

    // The stored single-player choices, with --strength over the stored strength for this run.
    void ApplySoloChoices(App& app) const;

    // Parses argv; on --help or an error prints and returns the process exit code to use.
    static std::optional<int> Parse(int argc, char** argv, CommandLine& out);
};
