// The carrom game: parses the command line, builds the App with the game's content and runs it in
// a window, or headless for autoplay and checks.
#include <chrono>
#include <cstdio>

#include "app/Autoplay.h"
#include "app/NetPeer.h"
#include "model/HostingScreen.h"
#include "app/CommandLine.h"
#include "app/WindowedGame.h"
#include "hosting/PluginController.h"
#include "platform/core/App.h"
#include "platform/core/SceneManager.h"
#include "scenes/GameContent.h"
#include "scenes/SceneNames.h"

int main(int argc, char** argv) {
    const auto startedAt = std::chrono::steady_clock::now();
    CommandLine cmd;
    if (auto code = CommandLine::Parse(argc, argv, cmd)) return *code;
    AppOptions options;
    options.headless = cmd.headless;
    options.seed = cmd.seed;
    options.dataDir = cmd.dataDir;
    App app(options);
    App::Scope scope(app);
    GameContent::RegisterAll(app);
    if (cmd.autoplay) return Autoplay::Run(app, cmd);
    cmd.ApplySoloChoices(app);
    if (cmd.headless && (cmd.host != 0 || !cmd.join.empty())) return NetPeer::Run(app, cmd);
    if (cmd.headless) {
        std::fprintf(stderr, "carrom: --headless needs --autoplay, --host or --join (there is nobody to play)\n");
        return 2;
    }
    if (!cmd.scene.empty()) {
        // Straight into a match (checks, demos): the difficulty comes from the command line.
        HostingScreen::S(app).showProjectile = cmd.easy;
        if (!app.Scenes().LoadScene(cmd.scene)) return 2;
    } else {
        app.Scenes().LoadScene(SceneNames::kLobby);
        if (cmd.host != 0 || !cmd.join.empty()) NetPeer::EnterWhenMenuIsUp(app, cmd);
    }
    return WindowedGame::Run(app, cmd, startedAt);
}
