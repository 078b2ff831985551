#include "app/Autoplay.h"
#include "model/HostingScreen.h"
#include "model/SoloChoices.h"

#include <chrono>
#include <cstdio>

#include "app/AutoplayBot.h"
#include "app/MatchReport.h"
#include "app/WindowedGame.h"
#include "hosting/PluginController.h"
#include "platform/core/App.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "scenes/SceneNames.h"

namespace {

// Checked after every frame; true (with a message) once the match can no longer finish.
bool Stalled(App& app, const MatchReport& report, int maxStrikes) {
    if (report.strikes() > maxStrikes) {
        std::fprintf(stderr, "carrom: autoplay stalled: %d strikes without a winner\n", report.strikes());
        return true;
    }
    if (report.SecondsSinceProgress(app) > Autoplay::kStallSeconds) {
        std::fprintf(stderr, "carrom: autoplay stalled: no strike or turn for %.0f game seconds\n",
                     report.SecondsSinceProgress(app));
        return true;
    }
    return false;
}

}  // namespace

int Autoplay::Run(App& app, const CommandLine& cmd) {
    App::Scope scope(app);
    HostingScreen::S(app).showProjectile = !cmd.hard;
    cmd.ApplySoloChoices(app);
    GameObject* botObject = app.CreateObject("AutoplayBot");
    app.DontDestroyOnLoad(botObject);
    botObject->AddComponent<AutoplayBot>();
    MatchReport report(app, stdout);
    app.Scenes().LoadScene(SceneNames::kSinglePlayer);

    auto start = std::chrono::steady_clock::now();
    bool stalled = false;
    if (cmd.headless) {
        // As fast as the machine allows: one physics step per frame.
        while (!report.over() && !(stalled = Stalled(app, report, cmd.maxStrikes))) app.Frame(kFixedStep);
    } else {
        int code = WindowedGame::Run(app, cmd);
        if (code != 0) return code;
    }
    float wall = std::chrono::duration<float>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s\n", report.SummaryJson(app.time.time, wall, NameOf(SoloChoices::Of(app).strength)).c_str());
    std::fflush(stdout);
    return stalled ? 1 : 0;
}
