#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

std::optional<int> CommandLine::Parse(int argc, char** argv, CommandLine& out) {
    CLI::App cli{"Carrom: a real-size carrom board, against the computer or online."};
    cli.add_flag("--headless", out.headless, "Run without a window or sound device");
    cli.add_flag("--autoplay", out.autoplay,
                 "Play a whole single-player match, a bot striking for the human, and print a summary");
    cli.add_option("--seed", out.seed, "Seed of the random source");
    cli.add_flag("--easy", out.easy, "Easy single-player (aiming line shown)");
    cli.add_flag("--hard", out.hard, "Hard single-player (no aiming line)");
    cli.add_option("--screenshot", out.screenshot, "Write a PNG of the window to this path and exit");
    cli.add_option("--after", out.after, "Seconds of play before --screenshot")->check(CLI::Range(0.0f, 600.0f));
    cli.add_option("--scene", out.scene, "Start in this scene (for checks)");
    cli.add_option("--max-strikes", out.maxStrikes, "Strikes after which an autoplay match counts as stalled")
        ->check(CLI::Range(1, 100000));
    cli.add_option("--width", out.width, "Window width")->check(CLI::Range(320, 8192));
    cli.add_option("--height", out.height, "Window height")->check(CLI::Range(240, 8192));
    cli.add_flag("--fullscreen", out.fullscreen, "Start in fullscreen");
    cli.add_option("--data-dir", out.dataDir, "Folder for preferences");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    if (out.easy && out.hard) {
        std::fprintf(stderr, "--easy and --hard exclude each other\n");
        return 2;
    }
    return std::nullopt;
}
