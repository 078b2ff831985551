// A whole single-player match, a bot striking for the human through the touch controls, stepped
// headless as fast as the machine allows. The figure that matters is game seconds per wall second
// (target: at least 100).
#include <benchmark/benchmark.h>

#include <chrono>

#include "app/AutoplayBot.h"
#include "model/HostingScreen.h"
#include "app/MatchReport.h"
#include "hosting/PluginController.h"
#include "platform/core/App.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "scenes/GameContent.h"
#include "scenes/SceneNames.h"

namespace {

void BM_AutoplayMatch(benchmark::State& state) {
    double gameSeconds = 0, wallSeconds = 0;
    int strikes = 0, matches = 0;
    std::uint64_t seed = 1;
    for (auto _ : state) {
        AppOptions o;
        o.seed = seed++;
        o.logToStderr = false;
        o.dataDir = "/tmp/carrom-bench-data";
        App app(o);
        App::Scope scope(app);
        GameContent::RegisterAll(app);
        HostingScreen::S(App::Current()).showProjectile = true;
        GameObject* bot = app.CreateObject("AutoplayBot");
        app.DontDestroyOnLoad(bot);
        bot->AddComponent<AutoplayBot>();
        MatchReport report(App::Current(), nullptr);
        app.Scenes().LoadScene(SceneNames::kSinglePlayer);
        auto start = std::chrono::steady_clock::now();
        while (!report.over() && report.strikes() < 600) app.Frame(kFixedStep);
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        gameSeconds += app.time.time;
        strikes += report.strikes();
        ++matches;
    }
    state.counters["game_per_wall"] = gameSeconds / wallSeconds;
    state.counters["strikes_per_match"] = static_cast<double>(strikes) / matches;
}
BENCHMARK(BM_AutoplayMatch)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
