// A four-player lobby over loopback TCP, all four peers in this process, the three clients
// typing a chat line every frame, as fast as their relays take them. The figure is the host's
// frame time, the host's own frame only (the clients' frames are not counted).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "model/PlayerName.h"
#include "netplay/ChatManager.h"
#include "netplay/NetworkManegerLobby.h"
#include "netplay/RoomPlayerCore.h"
#include "platform/core/App.h"
#include "platform/core/Preferences.h"
#include "platform/net/NetworkClient.h"
#include "platform/net/NetworkServer.h"
#include "scenes/GameContent.h"
#include "platform/core/SceneManager.h"
#include "scenes/SceneNames.h"

namespace {

struct Peer {
    std::unique_ptr<App> app;
    std::string dir;

    explicit Peer(const std::string& name) {
        dir = (std::filesystem::temp_directory_path() / ("carrom-bench-lobby-" + name)).string();
        std::filesystem::remove_all(dir);
        AppOptions o;
        o.logToStderr = false;
        o.dataDir = dir;
        app = std::make_unique<App>(o);
        App::Scope scope(*app);
        app->Prefs().SetString(PlayerName::kNameKey, name);
        app->Prefs().SetInt(PlayerName::kSetUpKey, 1);
        GameContent::RegisterAll(*app);
        app->Scenes().LoadScene(SceneNames::kLobby);
        app->RunFrames(10);
    }
    ~Peer() {
        app.reset();
        std::filesystem::remove_all(dir);
    }
    NetworkManegerLobby* manager() { return NetworkManegerLobby::Of(*app); }
    ChatManager* OwnRelay() {
        for (ChatManager* c : app->FindObjectsOfType<ChatManager>())
            if (c->isOwned()) return c;
        return nullptr;
    }
    void Frame(float seconds) {
        App::Scope scope(*app);
        app->Frame(seconds);
    }
};

void BM_HostFrameWithThreeClientsChatting(benchmark::State& state) {
    constexpr float kFrame = 1.0f / 60.0f;
    Peer host("Hostess");
    {
        App::Scope scope(*host.app);
        host.manager()->maxConnections = 4;
        host.manager()->StartHost(0);
    }
    const int port = host.app->Service<NetworkServer>().Port();
    std::vector<std::unique_ptr<Peer>> clients;
    for (const char* name : {"Ann", "Bob", "Cid"}) {
        clients.push_back(std::make_unique<Peer>(name));
        App::Scope scope(*clients.back()->app);
        clients.back()->manager()->StartClient("127.0.0.1", port);
    }
    auto all = [&] {
        host.Frame(kFrame);
        for (auto& c : clients) c->Frame(kFrame);
    };
    for (int i = 0; i < 600 && host.app->FindObjectsOfType<ChatManager>().size() < 4; ++i) all();
    for (int i = 0; i < 30; ++i) all();
    if (host.app->FindObjectsOfType<ChatManager>().size() < 4) {
        state.SkipWithError("the room never filled");
        return;
    }
    int heard = 0;
    Subscription listening = ChatManager::S(*host.app).onMsgRecv.Subscribe([&](const std::string&, const std::string&) { ++heard; });
    int line = 0;
    for (auto _ : state) {
        for (auto& c : clients) {
            App::Scope scope(*c->app);
            if (ChatManager* relay = c->OwnRelay()) relay->SendMsg("line " + std::to_string(++line));
            c->Frame(kFrame);
        }
        const auto start = std::chrono::steady_clock::now();
        host.Frame(kFrame);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["lines_heard_per_frame"] = benchmark::Counter(static_cast<double>(heard) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_HostFrameWithThreeClientsChatting)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace
