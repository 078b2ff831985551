#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include "app/Version.h"
#include "model/SoloChoices.h"

std::optional<int> CommandLine::Parse(int argc, char** argv, CommandLine& out) {
    CLI::App cli{"Carrom: a real-size carrom board, against the computer or online."};
    cli.set_version_flag("--version", Version::Text(), "Print the version and exit");
    cli.add_flag("--headless", out.headless, "Run without a window or sound device");
    cli.add_flag("--autoplay", out.autoplay,
                 "Play a whole single-player match, a bot striking for the human, and print a summary");
    cli.add_option("--seed", out.seed, "Seed of the random source");
    cli.add_flag("--easy", out.easy, "Easy single-player (aiming line shown)");
    cli.add_flag("--hard", out.hard, "Hard single-player (no aiming line)");
    cli.add_option("--strength", out.strength, "Computer strength for this run: casual, club or expert")
        ->check(CLI::IsMember(StrengthNames()));
    cli.add_option("--screenshot", out.screenshot, "Write a PNG of the window to this path and exit");
    cli.add_option("--after", out.after, "Seconds of play before --screenshot")->check(CLI::Range(0.0f, 600.0f));
    cli.add_option("--after-turn", out.afterTurn,
                   "With --screenshot in an online match: count --after from the moment the match screen shows this turn")
        ->check(CLI::Range(1, 1000));
    cli.add_option("--scene", out.scene, "Start in this scene (for checks)");
    cli.add_option("--max-strikes", out.maxStrikes, "Strikes after which an autoplay match counts as stalled")
        ->check(CLI::Range(1, 100000));
    cli.add_option("--width", out.width, "Window width")->check(CLI::Range(320, 8192));
    cli.add_option("--height", out.height, "Window height")->check(CLI::Range(240, 8192));
    cli.add_flag("--fullscreen", out.fullscreen, "Start in fullscreen");
    cli.add_option("--data-dir", out.dataDir, "Folder for preferences");
    cli.add_option("--host", out.host, "Host a room for 2 or 4 players")->check(CLI::IsMember({2, 4}));
    cli.add_option("--join", out.join, "Join a room: its six-digit room ID, or HOST:PORT");
    cli.add_flag("--bot", out.bot, "Play the room by itself: name, ready, start when full (as leader)");
    cli.add_option("--name", out.name, "Player name for this run");
    cli.add_option("--speed", out.speed, "Game time per wall-clock second in a networked match")
        ->check(CLI::Range(0.25f, 16.0f));
    cli.add_option("--rounds", out.rounds, "With --bot: play this many rooms in a row, back to the menu after each")
        ->check(CLI::Range(1, 1000));
    cli.add_option("--play-again", out.playAgain,
                   "With --bot: choose PLAY AGAIN after each of the first N matches, playing the room's next match")
        ->check(CLI::Range(0, 1000));
    cli.add_option("--rejoin-after", out.rejoinAfter,
                   "With --bot --join: drop the connection once in its own turn and join again after this many seconds")
        ->check(CLI::Range(0.0f, 600.0f));
    cli.add_flag("--computer-for-left", out.computerForLeft,
                 "With --bot: when a player leaves mid-match, the host continues with the computer in their seat "
                 "and a joiner waits for that instead of leaving");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    if (out.host != 0 && !out.join.empty()) {
        std::fprintf(stderr, "--host and --join exclude each other\n");
        return 2;
    }
    if (out.rounds != 1 && (!out.bot || (out.host == 0 && out.join.empty()))) {
        std::fprintf(stderr, "--rounds needs --bot and --host or --join\n");
        return 2;
    }
    if (out.playAgain != 0 && (!out.bot || (out.host == 0 && out.join.empty()))) {
        std::fprintf(stderr, "--play-again needs --bot and --host or --join\n");
        return 2;
    }
    if (out.rejoinAfter >= 0 && (!out.bot || out.join.empty())) {
        std::fprintf(stderr, "--rejoin-after needs --bot and --join\n");
        return 2;
    }
    if (out.computerForLeft && (!out.bot || (out.host == 0 && out.join.empty()))) {
        std::fprintf(stderr, "--computer-for-left needs --bot and --host or --join\n");
        return 2;
    }
    if (out.easy && out.hard) {
        std::fprintf(stderr, "--easy and --hard exclude each other\n");
        return 2;
    }
    return std::nullopt;
}

void CommandLine::ApplySoloChoices(App& app) const {
    SoloChoices::Load(app);
    if (strength.empty()) return;
    // Parse has checked the name; an unknown one keeps the stored strength.
    if (auto s = StrengthFromName(strength)) SoloChoices::Of(app).strength = *s;
}
