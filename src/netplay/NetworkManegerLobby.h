#pragma once
// The game's network manager: rooms of two or four players in the lobby scene, the switch to the
// match scene with its seat list, and the lobby's error panels when a connection fails.
//
// The host is always a server and a client in one App: the server logic reads the room and game
// player lists that the host's own client fills as the player objects start there, except for
// the start of the match (ServerRoom), which must not wait on that client.
//
// Seats are connection ids, not connection pointers: a departed connection then reads as missing
// (NetworkServer::Connection returns nullptr) instead of dangling.
#include <functional>
#include <string>
#include <vector>

#include <map>

#include "netplay/SeatHolds.h"
#include "platform/core/ClassEvent.h"
#include "platform/core/Handle.h"
#include "platform/net/NetworkManager.h"

class Animator;
class GameObject;
class GamePlayerCore;
class Game2Player;
class Game4player;
class RoomPlayerCore;
class Room2PlayerLobby;
class Room4playerLobby;
class Slider;

class NetworkManegerLobby : public NetworkManager {
public:
    struct Statics {
        ClassEvent<NetworkManegerLobby> OnClientConnected;
        ClassEvent<NetworkManegerLobby> OnClientDisConnected;
        ClassEvent<NetworkManegerLobby, NetworkConnection&> OnServerReadied;
        ClassEvent<NetworkManegerLobby, const std::vector<int>&> PassRoomPlayers;
        ClassEvent<NetworkManegerLobby> OnShuttingDownNgrok;
        ClassEvent<NetworkManegerLobby> OnPlayerLeftinServer;
        ClassEvent<NetworkManegerLobby> OnSceneChange;
        // The size of the room the server hosts: the lobby's manager of a room that went back to
        // its lobby is the scene's fresh one, which learns it here.
        int roomSize = 0;
        // On the host: a seated player's connection dropped and its seat now waits for it (seat,
        // name, real seconds); the player of that seat is back and its scene is loaded (seat).
        ClassEvent<NetworkManegerLobby, int, const std::string&, double> OnSeatHeld;
        ClassEvent<NetworkManegerLobby, int> OnSeatBack;
    };
    static Statics& S(App& app);
    // The App's manager when it is a lobby manager.
    static NetworkManegerLobby* Of(App& app);

    // The hosting screen's panels are found by the paths of model/HostingPanels.h.
    static constexpr const char* kMainUiTag = "MainUi";
    // The curtain's line: where the peer is going.
    static constexpr const char* kBackToMenuLine = "Back to the menu...";
    static constexpr const char* kBackToRoomLine = "Back to the room...";
    static constexpr const char* kTwoBoard = "Carrom_2Boad";
    static constexpr const char* kFourBoard = "Carrom_4Boad";
    static constexpr const char* kLobbyPrefix = "Assets/Scenes/Lobby";
    // The menu's animator value once the local client has stopped (back to the mode choice).
    static constexpr int kMenuAfterLeaving = 3;
    // The menu's animator value after a join that found no room to enter (the join panel).
    static constexpr int kMenuJoinPanel = 2;
    static constexpr float kCountDownSeconds = 3.0f;
    // settings.json: whole seconds a dropped player's seat waits for it on this host.
    static constexpr const char* kSeatHoldKey = "seatHoldSeconds";

    // --- scene-set fields (template names) ---------------------------------------------------
    bool wrongIp = false;
    std::string menuScene;
    std::string room2PlayerPrefab;
    std::string room4PlayerPrefab;
    std::string game2PlayerPrefabs;
    std::string game4PlayerPrefabs;
    std::string playerSpawnSystem;
    std::string cameraSpawnSystem;
    std::string game2pManager;
    std::string chatManegerPrefab;
    std::string game4pManager;
    // Every template the server may spawn, registered with the client when it starts.
    std::vector<std::string> spawnablePrefabs;

    // The seat list: connection ids of the match, seat 0 first. Filled once, when the match starts.
    std::vector<int> PlayersConn;

    // Found when the manager wakes (and again whenever the one found has gone).
    Handle<GameObject> pluginContoller;
    Handle<GameObject> mainUi;
    Handle<Slider> slider;

    // --- the lists the player objects keep ----------------------------------------------------
    std::vector<Room2PlayerLobby*> Room2Players() const;
    std::vector<Room4playerLobby*> Room4Players() const;
    std::vector<Game2Player*> Game2Players() const;
    std::vector<Game4player*> Game4Players() const;
    // The room list of room players of `slots` slots (2 or 4), in the order this peer learned of them.
    std::vector<Handle<RoomPlayerCore>>& RoomList(int slots);
    std::vector<Handle<GamePlayerCore>>& GameList(int seats);
    // The room list of the current room size (server side: maxConnections).
    std::vector<Handle<RoomPlayerCore>>& CurrentRoomList() { return RoomList(maxConnections == 2 ? 2 : 4); }
    // Server side: the room players of the open connections, in connection-number order (the
    // host's first). The start rule, its notifications and the seats read this, not the room
    // list, which the host's client fills a frame or more after the server made the player.
    std::vector<RoomPlayerCore*> ServerRoom() const;

    // --- operations -----------------------------------------------------------------------------
    void StartGame();
    bool IsReadyToStart() const;
    void NotifyPlayersOfReadyState();
    void WrongIp() { wrongIp = true; }
    // Lets a screen's own "invalid address" event set wrongIp while the manager is enabled:
    // `subscribe` is called with the callback each time the manager is enabled.
    void AddInvalidIpSource(std::function<Subscription(std::function<void()>)> subscribe);

    // The difficulty the leader chose last (easy by default); sent to every newcomer.
    bool ServerEasyMode() const { return serverEasy_; }
    void SetServerEasyMode(bool easy) { serverEasy_ = easy; }
    // The match was started and its scene change is under way or done.
    bool MatchStarted() const { return matchStarted_; }
    // Server side: the match has ended and its end has gone out; from then on the players may
    // choose PLAY AGAIN, and once every player still in the room has, the room goes back to its
    // lobby with the same players.
    void MatchEnded() { matchOver_ = true; }
    bool MatchOver() const { return matchOver_; }
    // The host's seats of the match under way: their secrets and the ones waiting for a player.
    const SeatHolds& Holds() const { return holds_; }
    // This client is coming back into its match (it asked the host for its seat).
    bool Rejoining() const { return rejoining_; }
    // The returning client's match screen is up: the hosting screen's panels of the way in
    // (looking for the room, the lost connection, loading, waiting for the players) go.
    void BackInMatch();

    // The match's names in seat order, from this peer's game player list (read-only view for
    // screens and headless peers).
    std::vector<std::string> SeatNames() const;

    // --- notifications --------------------------------------------------------------------------
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void ServerChangeScene(const std::string& newSceneName) override;
    void OnServerConnect(NetworkConnection& conn) override;
    void OnServerDisconnect(NetworkConnection& conn) override;
    void OnServerReady(NetworkConnection& conn) override;
    void OnServerAddPlayer(NetworkConnection& conn) override;
    void OnServerRejoin(NetworkConnection& conn, const std::string& name, const std::string& token) override;
    void OnServerSceneChanged(const std::string& sceneName) override;
    void OnClientConnect() override;
    void OnClientDisconnect() override;
    void OnClientSceneChanged() override;
    void OnStartServer() override;
    void OnStartClient() override;
    void OnStopServer() override;
    void OnStopClient() override;
    void OnSceneReload(const std::string& scenePath) override;
    Routine LoadSceneRoutine(std::string scenePath) override;

private:
    bool InMenuScene() const;
    int PlayerCount() const;
    void FindSceneReferences();
    GameObject* PluginChild(const char* path);
    void SetPanel(const char* path, bool shown);
    bool PanelShown(const char* path);
    void HideSettings();
    void BackToJoinPanel();
    void SeatFourPlayers();
    void SeatTwoPlayers();
    void ReplaceWithGamePlayer(NetworkConnection& conn, const std::string& templateName, const std::string& name,
                               int seat);
    void SpawnIfRegistered(const std::string& templateName);
    // A room player for `conn`, not yet its player; nullptr (logged) when the template fails.
    RoomPlayerCore* BuildRoomPlayer(NetworkConnection& conn, bool leader);
    // Server side: the players of kind Player (room or game players) of the open connections, in
    // connection-number order.
    template <class Player>
    std::vector<Player*> ServerPlayers() const;
    // Every player still in the room chose PLAY AGAIN: every peer goes back to the lobby.
    void BackToLobby();
    void GoBackOnceEveryoneChose();
    // Seats whose player did not come back in time are given up: their players have left.
    void ExpireHeldSeats();
    // In the lobby again: each game player gives way to a room player of the same name.
    void SeatAgain();
    // The connection's own chat relay, through which its chat lines reach the room.
    void SpawnChatRelay(NetworkConnection& conn);
    // A seated player's connection dropped mid-match: its seat waits for it. False when the seat
    // is not to be held (it left by choice, the match is over, it holds no seat).
    bool HoldSeat(NetworkConnection& conn, GameObject& player);

    std::vector<Handle<RoomPlayerCore>> room2_, room4_;
    std::vector<Handle<GamePlayerCore>> game2_, game4_;
    std::vector<std::function<Subscription(std::function<void()>)>> invalidIpSources_;
    SubscriptionSet enabledSubscriptions_;
    NetworkConnection* departing_ = nullptr;
    bool serverEasy_ = true;
    bool matchStarted_ = false;
    bool matchOver_ = false;
    SeatHolds holds_;
    std::vector<SeatHolds::Seated> seating_;
    // Connections that took a held seat back, by number, with the seat, until their scene loads.
    std::map<int, int> returning_;
    bool rejoining_ = false;
};
