#include "netplay/NetworkManegerLobby.h"

#include <utility>

#include <algorithm>

#include "netplay/Game2Player.h"
#include "netplay/Game4player.h"
#include "netplay/NetRefereeCore.h"
#include "netplay/RejoinTicket.h"
#include "netplay/Room2PlayerLobby.h"
#include "netplay/Room4playerLobby.h"
#include "model/HostingPanels.h"
#include "platform/core/App.h"
#include "platform/core/BuildSettings.h"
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

// Searching backwards from position 0 can match only at the start, so the rest of a long scene
// path is not scanned.
bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// A gone object and one of another type both fail the cast and are left out, so the result can be
// shorter than the list. The pointers do not own anything and should not be kept.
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

// Null when there is no manager or when the current one is of another class, so callers have to
// check.
NetworkManegerLobby* NetworkManegerLobby::Of(App& app) {
    return dynamic_cast<NetworkManegerLobby*>(NetworkManager::Singleton(app));
}

std::vector<Room2PlayerLobby*> NetworkManegerLobby::Room2Players() const { return Typed<Room2PlayerLobby>(room2_); }
std::vector<Room4playerLobby*> NetworkManegerLobby::Room4Players() const { return Typed<Room4playerLobby>(room4_); }
std::vector<Game2Player*> NetworkManegerLobby::Game2Players() const { return Typed<Game2Player>(game2_); }
std::vector<Game4player*> NetworkManegerLobby::Game4Players() const { return Typed<Game4player>(game4_); }

// Returns the list itself, so a caller's erase changes the room. Each call also drops the handles
// of destroyed players, which can invalidate iterators a caller still holds.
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

// Game players are created from the last seat down, so the list is read backwards: an order of
// seats 3, 2, 1, 0 gives the names of seats 0, 1, 2, 3. A player who has gone is skipped and later
// names move up.
std::vector<std::string> NetworkManegerLobby::SeatNames() const {
    const auto& list = game2_.empty() ? game4_ : game2_;
    std::vector<std::string> names;
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (GamePlayerCore* p = it->Get()) names.push_back(p->displayName.Value());
    return names;
}

// The source is stored for every later OnEnable, which subscribes afresh after OnDisable has
// cleared the subscriptions. One added while the manager is already enabled would miss that, so it
// is also subscribed at once.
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

// The departing connection is still in the server's list, with its player, while
// OnServerDisconnect runs. Leaving it out makes a room of two that loses one count 1, so the ready
// state sent at that moment is already right.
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
    // Fullness and readiness are checked again here, since a player may have left or withdrawn
    // after the start button was enabled.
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
    auto* g = player->GetComponent<GamePlayerCore>();
    if (g) {
        g->SetDisplayName(name);
        g->SetSeat(seat);
    }
    if (!server().ReplacePlayerForConnection(conn, player)) {
        app().Destroy(player);
        return;
    }
    // Each remote player's way back into the match, should its connection drop: for its eyes only.
    if (g && !conn.isLocal) {
        SeatHolds::Seated seated{seat, conn.connectionId, name, SeatHolds::NewToken()};
        g->TargetRejoinToken(conn, seated.token);
        seating_.push_back(std::move(seated));
    }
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
        seating_.clear();
        if (maxConnections == 4 && StartsWith(newSceneName, kFourBoard)) {
            matchStarted_ = true;
            SeatFourPlayers();
        } else if (maxConnections != 4 && StartsWith(newSceneName, kTwoBoard)) {
            matchStarted_ = true;
            SeatTwoPlayers();
        }
        holds_.Seat(std::exchange(seating_, {}));
    }
    NetworkManager::ServerChangeScene(newSceneName);
}

void NetworkManegerLobby::OnServerConnect(NetworkConnection& conn) {
    // Connections still waiting for their player hold a place too, so two clients that arrive
    // together cannot both take the last one.
    int taken = 0;
    for (NetworkConnection* c : server().Connections())
        if (c != &conn) ++taken;
    // While a seat of the match waits for its player, a client may come in to claim it; any
    // other is refused when it asks for a place (OnServerAddPlayer, OnServerRejoin).
    const bool waiting = !InMenuScene() && holds_.AnyHeld();
    if (taken >= maxConnections || (!InMenuScene() && !waiting)) {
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
            returning_.erase(conn.connectionId);
            if (!HoldSeat(conn, *player)) S(app()).OnPlayerLeftinServer.Raise();
        }
        departing_ = nullptr;
        if (maxConnections == 2)
            server().Transport().ResetCounter();
        else
            server().Transport().QueueForReuse(conn.connectionId);
    }
    NetworkManager::OnServerDisconnect(conn);
}

bool NetworkManegerLobby::HoldSeat(NetworkConnection& conn, GameObject& player) {
    if (!matchStarted_ || !conn.Dropped()) return false;
    auto* game = player.GetComponent<GamePlayerCore>();
    auto* identity = player.GetComponent<NetworkIdentity>();
    NetRefereeCore* referee = app().FindObjectOfType<NetRefereeCore>();
    if (!game || !identity || !referee || referee->MatchOver()) return false;
    const double seconds = server().timeouts.rejoin;
    if (!holds_.Hold(conn.connectionId, &player, app().time.unscaledTime, seconds)) return false;
    // Unowned, the player object outlives its connection: it is the seat the player comes back to.
    server().SetOwner(*identity, nullptr);
    Log::Info("{} dropped; seat {} ('{}') waits for its player", conn.Describe(), game->seat.Value(),
              game->displayName.Value());
    S(app()).OnSeatHeld.Raise(game->seat.Value(), game->displayName.Value(), seconds);
    return true;
}

void NetworkManegerLobby::Update() {
    ExpireHeldSeats();
    GoBackOnceEveryoneChose();
}

void NetworkManegerLobby::ExpireHeldSeats() {
    if (!holds_.AnyHeld() || !server().active()) return;
    for (SeatHolds::Held& held : holds_.Expired(app().time.unscaledTime)) {
        Log::Info("Seat {} ('{}') waited for its player in vain; the player has left the match", held.seated.seat,
                  held.seated.name);
        if (GameObject* player = held.player.Get()) server().Destroy(player);
        S(app()).OnPlayerLeftinServer.Raise();
    }
}

void NetworkManegerLobby::OnServerRejoin(NetworkConnection& conn, const std::string& name, const std::string& token) {
    if (!matchStarted_ || InMenuScene()) {
        Log::Info("Refused {}: it asked for a seat back, and no match is under way", conn.Describe());
        conn.Refuse(ByeKind::Other, "no match is under way in this room");
        return;
    }
    if (conn.playerObject()) {
        Log::Warn("{} asked for a seat back but has one; it keeps it", conn.Describe());
        return;
    }
    SeatHolds::Held held;
    const SeatHolds::Claim claim = holds_.TryClaim(name, token, conn.connectionId, held);
    GameObject* player = held.player.Get();
    if (claim != SeatHolds::Claim::Taken || !player) {
        const char* why = claim == SeatHolds::Claim::Taken ? "the seat's player object has gone" : SeatHolds::Why(claim);
        Log::Warn("Refused {} asking for the seat of '{}': {}", conn.Describe(), name, why);
        conn.Refuse(ByeKind::MatchStarted, std::string("the match is running: ") + why);
        return;
    }
    if (!server().ReplacePlayerForConnection(conn, player)) {
        conn.Refuse(ByeKind::Other, "the host could not give the seat back");
        return;
    }
    returning_[conn.connectionId] = held.seated.seat;
    // Its relay went with its connection: the chat is its own again too.
    SpawnChatRelay(conn);
    Log::Info("{} takes back seat {} ('{}')", conn.Describe(), held.seated.seat, name);
    server().SendSceneTo(conn);
}

void NetworkManegerLobby::OnServerReady(NetworkConnection& conn) {
    NetworkManager::OnServerReady(conn);
    S(app()).OnServerReadied.Raise(conn);
    auto back = returning_.find(conn.connectionId);
    if (back == returning_.end()) return;
    const int seat = back->second;
    returning_.erase(back);
    S(app()).OnSeatBack.Raise(seat);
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
    if (!InMenuScene()) {
        // Only a client that came in to claim a waiting seat is let into a running match; one
        // that asks for a new place there is refused as before.
        if (!conn.isLocal && !conn.playerObject() && matchStarted_) {
            Log::Info("Refused {}: the match is running", conn.Describe());
            conn.Refuse(ByeKind::MatchStarted, "the match is running");
        }
        return;
    }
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
    if (!server().AddPlayerForConnection(conn, player)) {
        app().Destroy(player);
        return;
    }
    SpawnChatRelay(conn);
    // A newcomer plays what the leader chose before it came.
    if (!leader) roomPlayer->TargetSetDificulty(conn, serverEasy_);
    // A newcomer is not ready yet: the leader's button follows at once.
    NotifyPlayersOfReadyState();
}

void NetworkManegerLobby::SpawnChatRelay(NetworkConnection& conn) {
    if (GameObject* chat = server().Instantiate(chatManegerPrefab))
        server().Spawn(chat, &conn);
    else
        Log::Error("Cannot build the chat relay '{}' for {}", chatManegerPrefab, conn.Describe());
}

// A name that is empty or unregistered costs only that one object; the remaining spawns still go
// ahead.
void NetworkManegerLobby::SpawnIfRegistered(const std::string& templateName) {
    if (templateName.empty() || !app().TemplatesRegistry().Has(templateName)) {
        Log::Warn("The match scene has no '{}' to spawn; skipped", templateName);
        return;
    }
    if (GameObject* o = server().Instantiate(templateName)) server().Spawn(o);
}

// Polled rather than told: a player's choice and a player's departure both settle it, and the
// departure is only complete once its connection has gone from the server's list.
void NetworkManegerLobby::GoBackOnceEveryoneChose() {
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
    const RejoinTicket* ticket = client().isHost() ? nullptr : RejoinTicket::Of(app()).For(client().Address());
    if (!ticket) {
        rejoining_ = false;
        NetworkManager::OnClientConnect();
        S(app()).OnClientConnected.Raise();
        return;
    }
    // Back to a match this player's connection dropped out of: not ready until the host has sent
    // the match's scene, and no new player, its own seat instead.
    rejoining_ = true;
    Log::Info("Asking the host for the seat of '{}' back", ticket->name());
    client().Rejoin(ticket->name(), ticket->token());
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
    // Only a connection of this player's that dropped leaves a seat to come back to; a room that
    // ended, or a seat asked for and refused, leaves none.
    if (!client().ConnectionLost()) RejoinTicket::Of(app()).Forget();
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
    } else if (client().ConnectionLost()) {
        SetPanel(HostingPanels::kConnectionLost, true);
    } else {
        SetPanel(HostingPanels::kHostLeaving, true);
    }
}

void NetworkManegerLobby::BackInMatch() {
    for (const char* panel : HostingPanels::kWayIn)
        if (PanelShown(panel)) SetPanel(panel, false);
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
    holds_.Clear();
    returning_.clear();
    // A host may keep a dropped player's seat for another time than the game's (scripted tests).
    NetTimeouts& t = server().timeouts;
    const int hold = BuildSettings::Of(app()).GetInt(kSeatHoldKey, 0);
    t.rejoin = (hold > 0 ? hold : NetTimeouts{}.rejoin) * t.pace;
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
    // The end of a match and the player-left dialog both leave time stopped; without this the menu
    // would stay frozen.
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
    // A player coming back finds its match under way: no count to its start.
    if (!rejoining_) {
        SetPanel(HostingPanels::kCountDown, true);
        co_await WaitSeconds(kCountDownSeconds);
    }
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
