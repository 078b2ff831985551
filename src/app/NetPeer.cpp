#include "app/NetPeer.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

#include <unistd.h>

#include "app/NetBot.h"
#include "app/PeerComeback.h"
#include "app/PeerLog.h"
#include "app/PeerRounds.h"
#include "app/PeerWatch.h"
#include "hosting/JoinLobbyMenu.h"
#include "model/HostingScreen.h"
#include "model/PlayerName.h"
#include "netplay/NetworkManegerLobby.h"
#include "platform/core/App.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Preferences.h"
#include "platform/core/QuitRequest.h"
#include "platform/core/SceneManager.h"
#include "platform/net/NetworkClient.h"
#include "platform/net/NetworkServer.h"
#include "platform/ui/InputField.h"
#include "scenes/SceneNames.h"

namespace {

// Set from the signal handler, read by the loop: the only state a handler may touch.
std::atomic<bool> stopAsked{false};

void AskToStop(int) { stopAsked = true; }

// A peer that runs far behind the wall clock would look to its room like one that hangs.
constexpr float kLongestFrame = 0.1f;
constexpr auto kFramePeriod = std::chrono::microseconds(16667);
// Frames the peer goes on after a panel ends its stay, so its last lines and goodbyes go out.
constexpr int kFramesAfterFinish = 30;

bool MenuReady(App& app) { return HostingScreen::Of(app) != nullptr && app.FindObjectOfType<JoinLobbyMenu>() != nullptr; }

void NameThePlayer(App& app, const CommandLine& cmd) {
    Preferences& prefs = app.Prefs();
    std::string name = cmd.name;
    if (name.empty()) name = prefs.GetString(PlayerName::kNameKey);
    // Two nameless peers on one machine should not start out with the same name.
    if (name.empty()) name = (cmd.host != 0 ? "Host" : "Guest") + std::to_string(::getpid() % 10000);
    prefs.SetString(PlayerName::kNameKey, name);
    prefs.SetInt(PlayerName::kSetUpKey, 1);
}

}  // namespace

bool NetPeer::EnterRoom(App& app, const CommandLine& cmd) {
    HostingScreen* hosting = HostingScreen::Of(app);
    if (cmd.host == 2) {
        hosting->Host2Players();
        return true;
    }
    if (cmd.host == 4) {
        hosting->Host4Players();
        return true;
    }
    auto* join = app.FindObjectOfType<JoinLobbyMenu>();
    InputField* field = join ? join->ipAddressInputField.Get() : nullptr;
    if (!field) {
        std::fprintf(stderr, "carrom: the menu has no room ID field to join with\n");
        return false;
    }
    field->SetText(cmd.join);
    join->JoinLobby();
    return true;
}

namespace {

// Waits in the frame loop for the menu, then enters the room once.
class RoomEntry : public Component {
public:
    CommandLine cmd;
    void Update() override {
        if (!MenuReady(app())) return;
        NetPeer::EnterRoom(app(), cmd);
        app().Destroy(&gameObject());
    }
};

// The watcher of this peer's screens, writing on `log` when there is one, its rooms one after
// another, and with --bot the bot that plays this peer's lobby and turns; all for the whole run.
PeerWatch* Watch(App& app, PeerLog* log, const CommandLine& cmd) {
    const bool bot = cmd.bot;
    GameObject* watcher = app.CreateObject("PeerWatch");
    app.DontDestroyOnLoad(watcher);
    auto* watch = watcher->AddComponent<PeerWatch>();
    watch->log = log;
    if (bot) watch->bot.emplace();
    watch->computerForLeft = cmd.computerForLeft;
    auto* rounds = watcher->AddComponent<PeerRounds>();
    rounds->watch = watch;
    rounds->cmd = cmd;
    if (bot) {
        GameObject* player = app.CreateObject("NetBot");
        app.DontDestroyOnLoad(player);
        player->AddComponent<NetBot>();
    }
    if (bot && cmd.rejoinAfter >= 0) {
        auto* comeback = watcher->AddComponent<PeerComeback>();
        comeback->watch = watch;
        comeback->cmd = cmd;
    }
    return watch;
}

void Leave(App& app) {
    if (NetworkManegerLobby* manager = NetworkManegerLobby::Of(app)) manager->StopHost();
    app.Frame(0.0f);
}

}  // namespace

void NetPeer::EnterWhenMenuIsUp(App& app, const CommandLine& cmd) {
    NameThePlayer(app, cmd);
    GameObject* entry = app.CreateObject("RoomEntry");
    app.DontDestroyOnLoad(entry);
    entry->AddComponent<RoomEntry>()->cmd = cmd;
    // A bot in a window plays the lobby as the headless one does, with nothing printed.
    if (cmd.bot) Watch(app, nullptr, cmd);
}

PeerWatch* NetPeer::Enter(App& app, const CommandLine& cmd, PeerLog* log) {
    App::Scope scope(app);
    NameThePlayer(app, cmd);
    app.Scenes().LoadScene(SceneNames::kLobby);
    if (!app.RunUntil([&] { return MenuReady(app); }, 600, 1.0f / 60.0f)) {
        std::fprintf(stderr, "carrom: the menu did not come up\n");
        return nullptr;
    }
    PeerWatch* watch = Watch(app, log, cmd);
    if (!EnterRoom(app, cmd)) return nullptr;
    return watch;
}

int NetPeer::Run(App& app, const CommandLine& cmd) {
    App::Scope scope(app);
    std::signal(SIGINT, AskToStop);
    std::signal(SIGTERM, AskToStop);
    PeerLog log(stdout);
    // The network's patience is the wall clock's, whatever pace the game's clock is run at.
    const NetTimeouts wall = NetTimeouts{}.Scaled(cmd.speed);
    app.Service<NetworkServer>().timeouts = wall;
    app.Service<NetworkClient>().timeouts = wall;
    PeerWatch* watch = Enter(app, cmd, &log);
    if (!watch) return 2;
    PeerRounds* rounds = watch->gameObject().GetComponent<PeerRounds>();

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    int framesLeft = -1;
    while (!stopAsked && !QuitRequest::Of(app).Requested() && framesLeft != 0) {
        const auto now = Clock::now();
        const float wall = std::min(std::chrono::duration<float>(now - last).count(), kLongestFrame);
        last = now;
        app.Frame(wall * cmd.speed);
        if (rounds->Done() && framesLeft < 0) framesLeft = kFramesAfterFinish;
        if (framesLeft > 0) --framesLeft;
        std::this_thread::sleep_until(now + kFramePeriod);
    }
    const int code = watch->Finished() ? watch->ExitCode() : 0;
    Leave(app);
    return code;
}
