#include "netplay/NetworkManegerLobby.h"

#include <utility>

#include <algorithm>

#include "netplay/Game2Player.h"
#include "netplay/Game4player.h"
#include "netplay/Room2PlayerLobby.h"
#include "netplay/Room4playerLobby.h"
#include "model/HostingPanels.h"
#include "platform/core/App.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Templates.h"
#include "platform/core/Transform.h"
#include "platform/net/NetworkClient.h"
#include "platform/net/NetworkConnection.h"
#include "platform/net/NetworkIdentity.h"
#include "platform/net/NetworkServer.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace {

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

template <class T, class H>
std::vector<T*> Typed(const std::vector<Handle<H>>& list) {
    std::vector<T*> out;
    for (const auto& h : list)
        if (auto* t = dynamic_cast<T*>(h.Get())) out.push_back(t);
    return out;
}

template <class H>
void DropGone(std::vector<Handle<H>>& list) {
    std::erase_if(list, [](const Handle<H>& h) { return !h; });
}

}  // namespace

NetworkManegerLobby::Statics& NetworkManegerLobby::S(App& app) { return app.Statics<Statics>(); }

NetworkManegerLobby* NetworkManegerLobby::Of(App& app) {
    return dynamic_cast<NetworkManegerLobby*>(NetworkManager::Singleton(app));
}

std::vector<Room2PlayerLobby*> NetworkManegerLobby::Room2Players() const { return Typed<Room2PlayerLobby>(room2_); }
std::vector<Room4playerLobby*> NetworkManegerLobby::Room4Players() const { return Typed<Room4playerLobby>(room4_); }
std::vector<Game2Player*> NetworkManegerLobby::Game2Players() const { return Typed<Game2Player>(game2_); }
std::vector<Game4player*> NetworkManegerLobby::Game4Players() const { return Typed<Game4player>(game4_); }

std::vector<Handle<RoomPlayerCore>>& NetworkManegerLobby::RoomList(int slots) {
    auto& list = slots == 2 ? room2_ : room4_;
    DropGone(list);
    return list;
}

std::vector<Handle<GamePlayerCore>>& NetworkManegerLobby::GameList(int seats) {
    auto& list = seats == 2 ? game2_ : game4_;
    DropGone(list);
    return list;
}

std::vector<std::string> NetworkManegerLobby::SeatNames() const {
    const auto& list = game2_.empty() ? game4_ : game2_;
    std::vector<std::string> names;
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (GamePlayerCore* p = it->Get()) names.push_back(p->displayName.Value());
    return names;
}

void NetworkManegerLobby::AddInvalidIpSource(std::function<Subscription(std::function<void()>)> subscribe) {
    invalidIpSources_.push_back(subscribe);
    if (isActiveAndEnabled()) enabledSubscriptions_ += subscribe([this] { WrongIp(); });
}

// --- wake, enable -----------------------------------------------------------------------------

void NetworkManegerLobby::FindSceneReferences() {
    if (!pluginContoller) pluginContoller = app().FindWithTag(HostingPanels::kTag);
    if (!mainUi) mainUi = app().FindWithTag(kMainUiTag);
    if (!slider)
        if (GameObject* s = PluginChild(HostingPanels::kLoadingSlider)) slider = s->GetComponent<Slider>();
}

void NetworkManegerLobby::Awake() {
    reloadScenePrefix = kLobbyPrefix;
    autoCreatePlayer = true;
    // Lives on into the match (it runs the loading routine and keeps the game players); the
    // lobby scene brings a manager of its own each time it loads, and this one then goes.
    dontDestroyOnLoad = true;
    // A room back in its lobby keeps its size (the hosting screen set it on the first manager).
    if (server().active() && S(app()).roomSize != 0) maxConnections = S(app()).roomSize;
    FindSceneReferences();
    NetworkManager::Awake();
}

void NetworkManegerLobby::OnEnable() {
    enabledSubscriptions_ += client().Transport().wrongAddress.Subscribe([this] { WrongIp(); });
    for (auto& source : invalidIpSources_) enabledSubscriptions_ += source([this] { WrongIp(); });
}

void NetworkManegerLobby::OnDisable() { enabledSubscriptions_.Clear(); }

// --- panels of the hosting screen --------------------------------------------------------------

GameObject* NetworkManegerLobby::PluginChild(const char* path) {
    if (!pluginContoller) pluginContoller = app().FindWithTag(HostingPanels::kTag);
    GameObject* root = pluginContoller.Get();
    if (!root) return nullptr;
    Transform* t = root->transform().Find(path);
    return t ? &t->gameObject() : nullptr;
}

void NetworkManegerLobby::SetPanel(const char* path, bool shown) {
    if (GameObject* o = PluginChild(path))
        o->SetActive(shown);
    else
        Log::Warn("The hosting screen has no '{}'", path);
}

bool NetworkManegerLobby::PanelShown(const char* path) {
    GameObject* o = PluginChild(path);
    return o && o->activeSelf();
}

void NetworkManegerLobby::HideSettings() {
    if (PanelShown(HostingPanels::kSettingsPanel)) {
        SetPanel(HostingPanels::kSettingsPanel, false);
        SetPanel(HostingPanels::kCloseSettings, false);
    } else {
        SetPanel(HostingPanels::kSettingsButton, false);
    }
}

// --- the room ------------------------------------------------------------------------------------

bool NetworkManegerLobby::InMenuScene() const { return app().Scenes().ActiveSceneName() == menuScene; }

int NetworkManegerLobby::PlayerCount() const {
    int n = 0;
    for (NetworkConnection* c : server().Connections())
        if (c != departing_ && c->playerObject()) ++n;
    return n;
}

template <class Player>
std::vector<Player*> NetworkManegerLobby::ServerPlayers() const {
    std::vector<Player*> players;
    for (NetworkConnection* c : server().Connections())
        if (GameObject* player = c != departing_ ? c->playerObject() : nullptr)
            if (auto* p = player->GetComponent<Player>()) players.push_back(p);
    return players;
}

std::vector<RoomPlayerCore*> NetworkManegerLobby::ServerRoom() const { return ServerPlayers<RoomPlayerCore>(); }

bool NetworkManegerLobby::IsReadyToStart() const {
    if (PlayerCount() < maxConnections) return false;
    for (RoomPlayerCore* p : ServerRoom())
        if (!p->IsReady.Value()) return false;
    return true;
}

void NetworkManegerLobby::NotifyPlayersOfReadyState() {
    const bool ready = IsReadyToStart();
    for (RoomPlayerCore* p : ServerRoom()) p->HandleReadyToStart(ready);
}

void NetworkManegerLobby::StartGame() {
    if (!server().active()) {
        Log::Warn("StartGame called where no server is active");
        return;
    }
    // A second start while the first one's scene change runs (or after it) changes nothing.
    if (matchStarted_ || server().ChangingScene()) return;
    if (!InMenuScene() || !IsReadyToStart()) return;
    ServerChangeScene(maxConnections == 2 ? kTwoBoard : kFourBoard);
}

void NetworkManegerLobby::ReplaceWithGamePlayer(NetworkConnection& conn, const std::string& templateName,
                                               const std::string& name, int seat) {
    GameObject* player = server().Instantiate(templateName);
    if (!player) {
        Log::Error("Cannot build the game player '{}' for {}", templateName, conn.Describe());
        return;
    }
    // Made in the lobby, it plays in the match scene.
    app().DontDestroyOnLoad(player);
    if (auto* g = player->GetComponent<GamePlayerCore>()) {
        g->SetDisplayName(name);
        g->SetSeat(seat);
    }
    if (!server().ReplacePlayerForConnection(conn, player)) app().Destroy(player);
}

void NetworkManegerLobby::SeatFourPlayers() {
    const std::vector<RoomPlayerCore*> room = ServerRoom();
    std::vector<RoomPlayerCore*> slots(room.size(), nullptr);
    for (RoomPlayerCore* p : room) {
        const int slot = p->connectionToClient()->connectionId;
        if (slot < 0 || slot >= static_cast<int>(slots.size())) {
            Log::Error("Connection number {} has no seat in a room of {}", slot, slots.size());
            continue;
        }
        slots[static_cast<std::size_t>(slot)] = p;
    }
    std::vector<RoomPlayerCore*> seated;
    for (RoomPlayerCore* p : slots)
        if (p) seated.push_back(p);
    for (RoomPlayerCore* p : seated) PlayersConn.push_back(p->connectionToClient()->connectionId);
    for (int seat = static_cast<int>(seated.size()) - 1; seat >= 0; --seat) {
        RoomPlayerCore* p = seated[static_cast<std::size_t>(seat)];
        ReplaceWithGamePlayer(*p->connectionToClient(), game4PlayerPrefabs, p->DisplayName.Value(), seat);
    }
}

void NetworkManegerLobby::SeatTwoPlayers() {
    // The host's player first, as in every peer's room list.
    const std::vector<RoomPlayerCore*> seated = ServerRoom();
    for (RoomPlayerCore* p : seated) PlayersConn.push_back(p->connectionToClient()->connectionId);
    for (int seat = static_cast<int>(seated.size()) - 1; seat >= 0; --seat) {
        RoomPlayerCore* p = seated[static_cast<std::size_t>(seat)];
        ReplaceWithGamePlayer(*p->connectionToClient(), game2PlayerPrefabs, p->DisplayName.Value(), seat);
    }
}

void NetworkManegerLobby::ServerChangeScene(const std::string& newSceneName) {
    if (InMenuScene()) {
        if (maxConnections == 4 && StartsWith(newSceneName, kFourBoard)) {
            matchStarted_ = true;
            SeatFourPlayers();
        } else if (maxConnections != 4 && StartsWith(newSceneName, kTwoBoard)) {
            matchStarted_ = true;
            SeatTwoPlayers();
        }
    }
    NetworkManager::ServerChangeScene(newSceneName);
}

void NetworkManegerLobby::OnServerConnect(NetworkConnection& conn) {
    // Connections still waiting for their player hold a place too, so two clients that arrive
    // together cannot both take the last one.
    int taken = 0;
    for (NetworkConnection* c : server().Connections())
        if (c != &conn) ++taken;
    if (taken >= maxConnections || !InMenuScene()) {
        const bool running = !InMenuScene();
        const char* why = running ? "the match is running" : "the room is full";
        Log::Info("Refused {}: {}", conn.Describe(), why);
        conn.Refuse(running ? ByeKind::MatchStarted : ByeKind::RoomFull, why);
    }
}

void NetworkManegerLobby::OnServerDisconnect(NetworkConnection& conn) {
    if (GameObject* player = conn.playerObject()) {
        departing_ = &conn;
        if (auto* roomPlayer = player->GetComponent<RoomPlayerCore>()) {
            auto& list = CurrentRoomList();
            std::erase_if(list, [&](const Handle<RoomPlayerCore>& h) { return h.Get() == roomPlayer; });
            NotifyPlayersOfReadyState();
        } else if (conn.connectionId != 0) {
            S(app()).OnPlayerLeftinServer.Raise();
        }
        departing_ = nullptr;
        if (maxConnections == 2)
            server().Transport().ResetCounter();
        else
            server().Transport().QueueForReuse(conn.connectionId);
    }
    NetworkManager::OnServerDisconnect(conn);
}

void NetworkManegerLobby::OnServerReady(NetworkConnection& conn) {
    NetworkManager::OnServerReady(conn);
    S(app()).OnServerReadied.Raise(conn);
}

RoomPlayerCore* NetworkManegerLobby::BuildRoomPlayer(NetworkConnection& conn, bool leader) {
    const std::string& roomTemplate = maxConnections == 2 ? room2PlayerPrefab : room4PlayerPrefab;
    GameObject* player = server().Instantiate(roomTemplate);
    auto* roomPlayer = player ? player->GetComponent<RoomPlayerCore>() : nullptr;
    if (!roomPlayer) {
        Log::Error("Cannot build the room player '{}' for {}", roomTemplate, conn.Describe());
        if (player) app().Destroy(player);
        return nullptr;
    }
    roomPlayer->IsLeader(leader);
    roomPlayer->ConnectionNumber = conn.connectionId;
    return roomPlayer;
}

void NetworkManegerLobby::OnServerAddPlayer(NetworkConnection& conn) {
    if (!InMenuScene()) return;
    if (conn.playerObject()) {
        Log::Warn("{} asked for a second player; it keeps the one it has", conn.Describe());
        return;
    }
    if (PlayerCount() >= maxConnections) {
        Log::Info("Refused a player for {}: the room is full", conn.Describe());
        conn.Refuse(ByeKind::RoomFull, "the room is full");
        return;
    }
    // The leader is the room's first player, judged by the server's own view (the room list is
    // filled by the host's client and may lag a player behind).
    const bool leader = PlayerCount() == 0;
    RoomPlayerCore* roomPlayer = BuildRoomPlayer(conn, leader);
    if (!roomPlayer) return;
    GameObject* player = &roomPlayer->gameObject();
    GameObject* chat = server().Instantiate(chatManegerPrefab);
    if (!server().AddPlayerForConnection(conn, player)) {
        app().Destroy(player);
        if (chat) app().Destroy(chat);
        return;
    }
    if (chat)
        server().Spawn(chat, &conn);
    else
        Log::Error("Cannot build the chat relay '{}' for {}", chatManegerPrefab, conn.Describe());
    // A newcomer plays what the leader chose before it came.
    if (!leader) roomPlayer->TargetSetDificulty(conn, serverEasy_);
    // A newcomer is not ready yet: the leader's button follows at once.
    NotifyPlayersOfReadyState();
}

void NetworkManegerLobby::SpawnIfRegistered(const std::string& templateName) {
    if (templateName.empty() || !app().TemplatesRegistry().Has(templateName)) {
        Log::Warn("The match scene has no '{}' to spawn; skipped", templateName);
        return;
    }
    if (GameObject* o = server().Instantiate(templateName)) server().Spawn(o);
}

// Polled rather than told: a player's choice and a player's departure both settle it, and the
// departure is only complete once its connection has gone from the server's list.
void NetworkManegerLobby::Update() {
    if (!matchOver_ || !server().active() || server().ChangingScene() || InMenuScene()) return;
    const std::vector<GamePlayerCore*> players = ServerPlayers<GamePlayerCore>();
    if (players.empty()) return;
    for (GamePlayerCore* p : players)
        if (!p->playAgain.Value()) return;
    BackToLobby();
}

void NetworkManegerLobby::BackToLobby() {
    Log::Info("Every player still in the room chose PLAY AGAIN: the room goes back to its lobby");
    matchOver_ = false;
    ServerChangeScene(menuScene);
}

void NetworkManegerLobby::SeatAgain() {
    for (NetworkConnection* c : server().Connections()) {
        GameObject* old = c->playerObject();
        auto* game = old ? old->GetComponent<GamePlayerCore>() : nullptr;
        if (!game) continue;
        // The host's own player leads, as when the room first filled.
        RoomPlayerCore* roomPlayer = BuildRoomPlayer(*c, c->isLocal);
        if (!roomPlayer) continue;
        // The host accepted the name when the player first came; it keeps it.
        roomPlayer->DisplayName = game->displayName.Value();
        if (!server().ReplacePlayerForConnection(*c, &roomPlayer->gameObject())) {
            app().Destroy(&roomPlayer->gameObject());
            continue;
        }
        // It lives on past scene loads: nothing but the server takes it from every peer.
        server().Destroy(old);
        if (!c->isLocal) roomPlayer->TargetSetDificulty(*c, serverEasy_);
    }
    NotifyPlayersOfReadyState();
}

void NetworkManegerLobby::OnServerSceneChanged(const std::string& sceneName) {
    if (sceneName == menuScene) SeatAgain();
    const bool four = maxConnections != 2;
    if (StartsWith(sceneName, four ? kFourBoard : kTwoBoard)) {
        SpawnIfRegistered(playerSpawnSystem);
        SpawnIfRegistered(cameraSpawnSystem);
        SpawnIfRegistered(four ? game4pManager : game2pManager);
    }
    S(app()).PassRoomPlayers.Raise(PlayersConn);
}

void NetworkManegerLobby::OnClientConnect() {
    NetworkManager::OnClientConnect();
    S(app()).OnClientConnected.Raise();
}

void NetworkManegerLobby::OnClientDisconnect() {
    NetworkManager::OnClientDisconnect();
    // A player who left by their own choice (the host among them) has nobody to be told about:
    // only a connection that was lost or refused shows its panel.
    if (ClientLeftByChoice()) return;
    GameObject* wait = PluginChild(HostingPanels::kLobbySearch);
    const bool waiting = wait && wait->activeSelf();
    const ByeKind bye = client().LastByeKind();
    if (bye == ByeKind::RoomFull || bye == ByeKind::MatchStarted) {
        // The host was found and answered: the room ID was right, only the room takes nobody now.
        SetPanel(HostingPanels::kLobbySearch, false);
        SetPanel(bye == ByeKind::RoomFull ? HostingPanels::kRoomFull : HostingPanels::kMatchStarted, true);
        wrongIp = false;
        BackToJoinPanel();
    } else if (wrongIp || waiting) {
        SetPanel(HostingPanels::kLobbySearch, false);
        SetPanel(HostingPanels::kInvalidRoomId, true);
        wrongIp = false;
        BackToJoinPanel();
    } else {
        SetPanel(HostingPanels::kHostLeaving, true);
    }
}

// A join that never got into a room leaves the menu where the room ID was typed, so the player
// can correct it or try again without typing it anew.
void NetworkManegerLobby::BackToJoinPanel() {
    if (!mainUi) mainUi = app().FindWithTag(kMainUiTag);
    if (GameObject* menu = mainUi.Get())
        if (auto* animator = menu->GetComponent<Animator>()) animator->SetInteger("AnimeInt", kMenuJoinPanel);
}

void NetworkManegerLobby::OnClientSceneChanged() {
    NetworkManager::OnClientSceneChanged();
    // Back in the lobby with the room: the menu under its screen stands where a room is entered,
    // not on its start panel, where the back key would close the game.
    if (InMenuScene()) BackToJoinPanel();
}

void NetworkManegerLobby::OnStartServer() {
    S(app()).roomSize = maxConnections;
    PlayersConn.clear();
    serverEasy_ = true;
    matchStarted_ = false;
}

void NetworkManegerLobby::OnStartClient() {
    for (const std::string& name : spawnablePrefabs) {
        if (!app().TemplatesRegistry().Has(name)) {
            Log::Warn("Spawnable template '{}' is not registered; objects of it cannot appear here", name);
            continue;
        }
        client().RegisterTemplate(name);
    }
}

void NetworkManegerLobby::OnStopServer() {
    if (server().active()) S(app()).OnShuttingDownNgrok.Raise();
    CurrentRoomList().clear();
    matchStarted_ = false;
    matchOver_ = false;
    S(app()).roomSize = 0;
}

void NetworkManegerLobby::OnStopClient() {
    app().time.timeScale = 1;
    S(app()).OnClientDisConnected.Raise();
    NetworkManager::OnStopClient();
    if (!mainUi) mainUi = app().FindWithTag(kMainUiTag);
    if (GameObject* menu = mainUi.Get())
        if (auto* animator = menu->GetComponent<Animator>()) animator->SetInteger("AnimeInt", kMenuAfterLeaving);
}

void NetworkManegerLobby::OnSceneReload(const std::string&) {
    // A room going back to its lobby leaves its match frozen at the end; the lobby runs again.
    app().time.timeScale = 1;
    app().Destroy(&gameObject());
}

Routine NetworkManegerLobby::LoadSceneRoutine(std::string scenePath) {
    FindSceneReferences();
    if (StartsWith(scenePath, kLobbyPrefix)) {
        HideSettings();
        // Only a room that plays again goes to the lobby with its network up; the rest is the menu.
        if (GameObject* line = PluginChild(HostingPanels::kUnLoadingLine))
            if (auto* text = line->GetComponent<Text>()) text->text = isNetworkActive() ? kBackToRoomLine : kBackToMenuLine;
        SetPanel(HostingPanels::kUnLoadingScreen, true);
        app().Scenes().LoadSceneAsync(scenePath);
        co_return;
    }
    S(app()).OnSceneChange.Raise();
    HideSettings();
    // The room is full: the host's dialog with its ID has done its work and would cover the match.
    SetPanel(HostingPanels::kRoomIdDialog, false);
    SetPanel(HostingPanels::kCountDown, true);
    co_await WaitSeconds(kCountDownSeconds);
    if (!isNetworkActive()) {
        // The room ended during the countdown: the match has nobody to play it; back to the menu.
        SetPanel(HostingPanels::kCountDown, false);
        if (!offlineScene.empty()) BeginSceneLoad(app(), offlineScene);
        co_return;
    }
    SetPanel(HostingPanels::kLoadingScreen, true);
    SetPanel(HostingPanels::kCountDown, false);
    auto op = app().Scenes().LoadSceneAsync(scenePath);
    if (!op) co_return;
    while (!op->isDone) {
        if (Slider* s = slider.Get()) s->SetValue(std::clamp(op->progress / 0.9f, 0.0f, 1.0f));
        co_await NextFrame();
    }
}
