#pragma once
// Whole game Apps in one process playing one room: the real lobby scene, menu, hosting screen
// and direct tunnel, joined by room ID over 127.0.0.1, a bot playing each lobby and each turn,
// and the buttons of the screens pressed as a player presses them. The host's tunnel listens on a
// fixed port, so each of its rooms has the same room ID.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/NetPeer.h"
#include "app/PeerWatch.h"
#include "model/HostingPanels.h"
#include "model/HostingScreen.h"
#include "netplay/Game2PManeger.h"
#include "netplay/Game4Maneger.h"
#include "netplay/GamePlayerCore.h"
#include "netplay/NetworkManegerLobby.h"
#include "netplay/RoomPlayerCore.h"
#include "platform/core/BuildSettings.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/net/NetworkClient.h"
#include "platform/net/NetworkServer.h"
#include "platform/ui/Button.h"
#include "scenes/GameContent.h"
#include "scenes/SceneNames.h"
#include "support/FreePort.h"
#include "support/LastWarnings.h"
#include "support/TestApp.h"

namespace roomapps {

inline constexpr auto kPatience = std::chrono::seconds(20);

inline GameObject* Under(GameObject* root, const char* path) {
    Transform* t = root ? root->transform().Find(path) : nullptr;
    return t ? &t->gameObject() : nullptr;
}

// A button of `root`: `name`, under the first object named `within` when one is given.
struct ButtonAt {
    const char* name;
    const char* within = "";
};

inline GameObject* Find(GameObject* root, ButtonAt at) { return PeerWatch::FindDeep(root, at.name, at.within); }

inline bool Showing(GameObject* root, ButtonAt at) {
    GameObject* o = Find(root, at);
    return o && o->ActiveInHierarchy();
}

// Presses the button as a finger would: only while it is shown.
inline bool PressShown(GameObject* root, ButtonAt at) {
    GameObject* o = Find(root, at);
    Button* b = o ? o->GetComponent<Button>() : nullptr;
    if (!b || !o->ActiveInHierarchy() || !b->IsInteractable()) return false;
    b->Press();
    return true;
}

inline constexpr ButtonAt kDialogYes{"BTN_Yes"};

class Player {
public:
    Player(const nlohmann::json& settings, std::uint64_t seed) : t_(seed) {
        std::filesystem::create_directories(t_.dataDir());
        std::ofstream(t_.dataDir() + "/" + BuildSettings::kFileName) << settings.dump();
        GameContent::RegisterAll(app());
    }
    ~Player() {
        if (NetworkManager* m = NetworkManager::Singleton(app())) m->StopHost();
    }
    App& app() { return t_.app(); }

    void Enter(const CommandLine& cmd) {
        cmd_ = cmd;
        watch = NetPeer::Enter(app(), cmd, nullptr);
        ASSERT_NE(watch, nullptr);
    }
    // The next room, from the menu, as the first one was entered.
    void EnterAgain() {
        watch->NewRoom();
        ASSERT_TRUE(NetPeer::EnterRoom(app(), cmd_));
    }

    NetworkManegerLobby* Manager() { return NetworkManegerLobby::Of(app()); }
    GameObject* Hosting() { return app().FindWithTag(HostingPanels::kTag); }
    GamePlayerCore* Game() {
        GameObject* local = app().Service<NetworkClient>().LocalPlayer();
        return local ? local->GetComponent<GamePlayerCore>() : nullptr;
    }
    RoomPlayerCore* Room() {
        GameObject* local = app().Service<NetworkClient>().LocalPlayer();
        return local ? local->GetComponent<RoomPlayerCore>() : nullptr;
    }
    bool Seated() { return Game() && Game()->seat.Value() >= 0; }
    bool InMatch() {
        return app().Scenes().ActiveSceneName() != SceneNames::kLobby && Seated() && Game()->gameUI &&
               Game()->gameUI->activeSelf();
    }
    NetRefereeCore* Referee() {
        if (auto* r = app().FindObjectOfType<Game2PManeger>()) return r;
        return app().FindObjectOfType<Game4Maneger>();
    }
    bool EndShown() { return Game() && Game()->gameEndImage && Game()->gameEndImage->ActiveInHierarchy(); }
    bool LeftShown() { return Game() && Game()->playerLeftImage && Game()->playerLeftImage->ActiveInHierarchy(); }
    bool HostLeavingShown() {
        GameObject* p = Under(Hosting(), HostingPanels::kHostLeaving);
        return p && p->ActiveInHierarchy();
    }

    // Taking a way out: the button is pressed and the clock starts.
    void Pressed() { pressedAt = app().time.unscaledTime; }

    PeerWatch* watch = nullptr;
    float pressedAt = -1;

private:
    TestApp t_;
    CommandLine cmd_;
};

// Live objects of type T in the App.
template <class T>
int Live(App& app) {
    int n = 0;
    for (T* o : app.FindObjectsOfType<T>())
        if (!o->gameObject().Destroyed()) ++n;
    return n;
}

class RoomApps : public ::testing::Test {
public:
    void TearDown() override {
        if (HasFailure())
            for (std::size_t k = 0; k < players.size(); ++k) PrintLastWarnings(k, players[k]->app().LogSink(), 20);
        while (!players.empty()) players.pop_back();
    }

    Player& Host() { return *players[0]; }

    void StepAll() {
        for (auto& p : players) p->app().Frame(kFixedStep);
        // The tunnel and the host plugin answer, and forward every byte, from their own threads.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // At least `gameSeconds` of frames, and on a loaded machine at least kPatience of wall time:
    // the tunnel's threads carry every byte between the peers.
    bool Until(const std::function<bool()>& done, float gameSeconds) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0;; ++i) {
            if (done()) return true;
            if (i >= int(gameSeconds / kFixedStep) && std::chrono::steady_clock::now() - start > kPatience) return false;
            StepAll();
        }
    }
    bool Every(const std::function<bool(Player&)>& each) {
        for (auto& p : players)
            if (!each(*p)) return false;
        return true;
    }

    // Host and joiners named "Host", "Bot1"..., each its own App, all in the room's first match
    // with its first turn begun.
    void Open(int seats) {
        tunnelPort_ = FreePort();
        CommandLine host;
        host.host = seats;
        host.bot = true;
        host.name = "Host";
        players.push_back(std::make_unique<Player>(nlohmann::json{{"tunnelPort", tunnelPort_}}, 11));
        Host().Enter(host);
        ASSERT_TRUE(Until([&] { return HostingScreen::Of(Host().app())->RoomId().size() == 6; }, 30))
            << "the host's room never opened";
        roomId_ = HostingScreen::Of(Host().app())->RoomId();
        for (int i = 1; i < seats; ++i) Join("Bot" + std::to_string(i));
        ASSERT_TRUE(IntoTheMatch()) << "the room never got every peer into its match: " << Describe();
        ASSERT_TRUE(Until([&] { return Host().Referee() && Host().Referee()->CurrentDisk(); }, 20))
            << "the first turn never began";
    }
    // A bot that joins the room by its ID.
    Player& Join(const std::string& name) {
        CommandLine join;
        join.join = roomId_;
        join.bot = true;
        join.name = name;
        const std::uint64_t seed = 11 + players.size();
        players.push_back(std::make_unique<Player>(nlohmann::json{{"tunnelHosts", {{"0", "127.0.0.1"}}}}, seed));
        players.back()->Enter(join);
        return *players.back();
    }

    // Presses `button` under the root that `root` gives on each peer, once every one of them shows
    // it: a host that leaves first would take the dialog from a peer still to be told.
    void PressOnEvery(const std::vector<Player*>& who, const std::function<GameObject*(Player&)>& root,
                      ButtonAt button, const char* what) {
        for (Player* p : who)
            ASSERT_TRUE(Until([&] { return Showing(root(*p), button); }, 10))
                << what << " never showed on peer " << IndexOf(*p) << Describe();
        for (Player* p : who) {
            ASSERT_TRUE(PressShown(root(*p), button)) << what << " on peer " << IndexOf(*p);
            p->Pressed();
        }
    }
    // Every peer in the room's match: the host's bot presses START once, which a full, ready room
    // always obeys.
    bool IntoTheMatch() {
        return Until([&] { return Every([](Player& p) { return p.InMatch(); }); }, 60);
    }

    // What each peer shows, for a failure's message.
    std::string Describe() {
        std::string out;
        for (auto& p : players) {
            out += "\n  " + p->app().Scenes().ActiveSceneName();
            if (auto* r = p->Room())
                for (const auto& slot : r->DisplayedSlots()) out += " [" + slot.name + (slot.ready ? " ready]" : "]");
            if (p->Game()) out += " seat " + std::to_string(p->Game()->seat.Value());
        }
        return out;
    }
    std::size_t IndexOf(const Player& p) const {
        for (std::size_t k = 0; k < players.size(); ++k)
            if (players[k].get() == &p) return k;
        return players.size();
    }
    std::vector<Player*> Everyone() { return Others(players.size()); }
    std::vector<Player*> Others(std::size_t except) {
        std::vector<Player*> out;
        for (std::size_t k = 0; k < players.size(); ++k)
            if (k != except) out.push_back(players[k].get());
        return out;
    }

    std::vector<std::unique_ptr<Player>> players;

protected:
    std::uint16_t tunnelPort_ = 0;
    std::string roomId_;
};

}  // namespace roomapps
