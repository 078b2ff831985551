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
#include "model/HostingPanels.h"
#include "model/HostingScreen.h"
#include "scenes/SceneNames.h"
#include "support/PeerRig.h"
#include "support/StepUntil.h"
#include "support/TestApp.h"

namespace lobbytest {

using Lobby = NetworkManegerLobby;

inline void BuildStandInLobby(App& app) {
    app.BeginBuild();
    GameObject* plugin = app.CreateObject(HostingPanels::kTag);
    plugin->tag = HostingPanels::kTag;
    GameObject* area = MenuWidgets::Node(MenuWidgets::Node(plugin, HostingPanels::kCanvas),
                                         HostingPanels::Name(HostingPanels::kSafeArea));
    using namespace HostingPanels;
    for (const char* path : {kCountDown, kLoadingScreen, kUnLoadingScreen, kLobbySearch, kInvalidRoomId, kHostLeaving,
                             kConnectionLost, kRoomFull, kMatchStarted, kSettingsPanel, kCloseSettings, kRoomIdDialog})
        MenuWidgets::Node(area, Name(path))->SetActive(false);
    MenuWidgets::Node(area, Name(kSettingsButton));
    MenuWidgets::MakeSlider(&plugin->transform().Find(kLoadingScreen)->gameObject(), Name(kLoadingSlider), 0);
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
    // The chat relay this peer speaks through, once it has arrived.
    ChatManager* OwnChatRelay() {
        for (ChatManager* c : app().FindObjectsOfType<ChatManager>())
            if (c->isOwned()) return c;
        return nullptr;
    }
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
        GameObject* root = app().FindWithTag(HostingPanels::kTag);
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
    std::vector<int> ConnectionIds() { return ConnectionIdsOf(server()); }

    // A frozen peer is not stepped: it neither reads nor sends, as a stopped process.
    bool frozen = false;

private:
    TestApp t_;
};

class Rig : public PeerRig<Peer> {
public:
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
        if (GameObject* wait = c.Panel(HostingPanels::kLobbySearch)) wait->SetActive(true);
        c.manager()->StartClient("127.0.0.1", port);
        return c;
    }
    // A client that is in the room with its name accepted.
    Peer& Join(const std::string& name) {
        Peer& c = StartJoin(name);
        EXPECT_TRUE(Until([&] { return c.Room() && c.Room()->DisplayName.Value() == name; }))
            << name << " never got into the room";
        if (GameObject* wait = c.Panel(HostingPanels::kLobbySearch)) wait->SetActive(false);
        return c;
    }
    // The room ID the joiners typed, shown on their lobby screens.
    std::string typedRoomId;
};

}  // namespace lobbytest
