#pragma once
// Lobby peers in one process: a host and clients, each its own App with its own data folder and
// stored name, in a stand-in lobby scene that holds the hosting screen's panels, the menu's
// animator and the real lobby manager with the real templates; joined over loopback TCP and
// stepped in turn, every wait bounded in frames. The match scenes are stand-ins too.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frontend/MenuWidgets.h"
#include "netplay/ChatManager.h"
#include "netplay/GamePlayerCore.h"
#include "netplay/NetworkManegerLobby.h"
#include "netplay/RoomPlayerCore.h"
#include "platform/core/App.h"
#include "platform/core/GameObject.h"
#include "platform/core/Preferences.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/net/NetworkClient.h"
#include "platform/net/NetworkConnection.h"
#include "platform/net/NetworkIdentity.h"
#include "platform/net/NetworkServer.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Slider.h"
#include "scenes/NetplayContent.h"
#include "model/HostingScreen.h"
#include "scenes/SceneNames.h"
#include "support/StepUntil.h"
#include "support/TestApp.h"

namespace lobbytest {

using Lobby = NetworkManegerLobby;

inline void BuildStandInLobby(App& app) {
    app.BeginBuild();
    GameObject* plugin = app.CreateObject("PluginController");
    plugin->tag = Lobby::kPluginTag;
    GameObject* canvas = MenuWidgets::Node(plugin, "Canvas");
    GameObject* area = MenuWidgets::Node(canvas, "Panel_SafeArea");
    for (const char* name : {"Panel_CountDown", "Panel_LoadingScreen", "Panel_UnLoadingScreen", "Panel_LobbyLoggingWait",
                             "Panel_InvalidRoomId", "Panel_HostLeaving", "Panel_ConnectionLost", "Panel_RoomFull", "Panel_MatchStarted", "Panel_Settings", "BTN_Close_Settings", "Panel_RoomIdDialog"})
        MenuWidgets::Node(area, name)->SetActive(false);
    MenuWidgets::Node(area, "BTN_Settings");
    MenuWidgets::MakeSlider(&area->transform().Find("Panel_LoadingScreen")->gameObject(), "Slider", 0);
    GameObject* menu = app.CreateObject("MainUi");
    menu->tag = Lobby::kMainUiTag;
    menu->AddComponent<Animator>()->AddInteger("AnimeInt", 0);
    NetplayContent::BuildLobbyManager(app);
    app.EndBuild();
}

class Peer {
public:
    explicit Peer(const std::string& name) {
        App& a = app();
        a.Prefs().SetString("Name", name);
        NetplayContent::RegisterTemplates(a);
        a.Scenes().Register(SceneNames::kLobby, BuildStandInLobby);
        for (const char* match : {SceneNames::kTwoPlayers, SceneNames::kFourPlayers})
            a.Scenes().Register(match, [](App& app) { app.CreateObject("match marker"); });
        a.Scenes().LoadScene(SceneNames::kLobby);
        a.Frame(kFixedStep);
    }
    App& app() { return t_.app(); }
    Lobby* manager() { return Lobby::Of(app()); }
    NetworkServer& server() { return app().Service<NetworkServer>(); }
    NetworkClient& client() { return app().Service<NetworkClient>(); }
    int AnimeInt() { return app().FindWithTag(Lobby::kMainUiTag)->GetComponent<Animator>()->GetInteger("AnimeInt"); }
    RoomPlayerCore* Room() {
        GameObject* o = client().LocalPlayer();
        return o ? o->GetComponent<RoomPlayerCore>() : nullptr;
    }
    GamePlayerCore* Game() {
        GameObject* o = client().LocalPlayer();
        return o ? o->GetComponent<GamePlayerCore>() : nullptr;
    }
    GameObject* Panel(const char* path) {
        GameObject* root = app().FindWithTag(Lobby::kPluginTag);
        Transform* t = root ? root->transform().Find(path) : nullptr;
        return t ? &t->gameObject() : nullptr;
    }
    bool Shown(const char* path) {
        GameObject* p = Panel(path);
        return p && p->activeSelf();
    }
    std::vector<std::string> SlotNames() {
        std::vector<std::string> names;
        if (RoomPlayerCore* r = Room())
            for (const auto& s : r->DisplayedSlots()) names.push_back(s.name);
        return names;
    }
    // Host only: the numbers of the open connections, the host's own included.
    std::vector<int> ConnectionIds() {
        std::vector<int> ids;
        for (NetworkConnection* c : server().Connections()) ids.push_back(c->connectionId);
        return ids;
    }

    // A frozen peer is not stepped: it neither reads nor sends, as a stopped process.
    bool frozen = false;

private:
    TestApp t_;
};

class Rig {
public:
    ~Rig() {
        while (!peers_.empty()) peers_.pop_back();
    }
    Peer& Add(const std::string& name) {
        peers_.push_back(std::make_unique<Peer>(name));
        return *peers_.back();
    }
    Peer& Host(int maxConnections, const std::string& name = "Hostess") {
        Peer& h = Add(name);
        h.manager()->maxConnections = maxConnections;
        EXPECT_TRUE(h.manager()->StartHost(0));
        port = h.server().Port();
        EXPECT_TRUE(Until([&] { return h.Room() && h.Room()->DisplayName.Value() == name; }));
        return h;
    }
    // Starts joining with the waiting panel up, as the hosting screen does.
    Peer& StartJoin(const std::string& name) {
        Peer& c = Add(name);
        // What the join menu leaves for the lobby screen: the ID the player typed.
        HostingScreen::S(c.app()).joinedRoomId = typedRoomId;
        if (GameObject* wait = c.Panel(Lobby::kWaitPanel)) wait->SetActive(true);
        c.manager()->StartClient("127.0.0.1", port);
        return c;
    }
    // A client that is in the room with its name accepted.
    Peer& Join(const std::string& name) {
        Peer& c = StartJoin(name);
        EXPECT_TRUE(Until([&] { return c.Room() && c.Room()->DisplayName.Value() == name; }))
            << name << " never got into the room";
        if (GameObject* wait = c.Panel(Lobby::kWaitPanel)) wait->SetActive(false);
        return c;
    }
    void Step() {
        for (auto& p : peers_)
            if (!p->frozen) p->app().Frame(kFixedStep);
        for (auto& s : extraPolls) s();
    }
    bool Until(const std::function<bool()>& done, int maxFrames = 1500) {
        return StepUntil([this] { Step(); }, done, maxFrames);
    }
    void Frames(int n) {
        Until([] { return false; }, n);
    }

    std::uint16_t port = 0;
    std::vector<std::function<void()>> extraPolls;
    // The room ID the joiners typed, shown on their lobby screens.
    std::string typedRoomId;

private:
    std::vector<std::unique_ptr<Peer>> peers_;

};

}  // namespace lobbytest
