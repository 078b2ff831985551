// The carrom game: parses the command line, builds the App with the game's content and runs it in
// a window, or headless for autoplay and checks.
#include <cstdio>

#include "app/Autoplay.h"
#include "app/CommandLine.h"
#include "app/WindowedGame.h"
#include "platform/core/App.h"
#include "platform/core/SceneManager.h"
#include "scenes/GameContent.h"
#include "scenes/SceneNames.h"

int main(int argc, char** argv) {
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
    if (cmd.headless) {
        std::fprintf(stderr, "carrom: --headless needs --autoplay (there is nobody to play)\n");
        return 2;
    }
    app.Scenes().LoadScene(cmd.scene.empty() ? SceneNames::kLobby : cmd.scene);
    return WindowedGame::Run(app, cmd);
}
