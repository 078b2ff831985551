#include "netplay/NetRefereeCore.h"

#include <algorithm>

#include "netplay/GamePlayerCore.h"
#include "netplay/NetworkManegerLobby.h"
#include "netplay/PlayerSpawSystem.h"
#include "platform/core/App.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/net/NetworkConnection.h"
#include "platform/net/NetworkIdentity.h"
#include "platform/net/NetworkServer.h"
#include "shot/PlayerSetup.h"
#include "sync/DiskNetworkTransform.h"

namespace {
constexpr const char* kSkipTurn = "SkipTurn";
constexpr const char* kTimeOut = "TimeOut";
constexpr const char* kTurnDeadline = "TurnDeadline";
}  // namespace

void NetRefereeCore::OnEnable() {
    auto& lobby = NetworkManegerLobby::S(app());
    subscriptions_ += lobby.PassRoomPlayers.Subscribe([this](const std::vector<int>& seats) { GetList(seats); });
    subscriptions_ += lobby.OnPlayerLeftinServer.Subscribe([this] { PlayerLeft(); });
    subscriptions_ += lobby.OnSeatHeld.Subscribe(
        [this](int seat, const std::string& name, double seconds) { SeatHeld(seat, name, seconds); });
    subscriptions_ += lobby.OnSeatBack.Subscribe([this](int seat) { SeatBack(seat); });
    subscriptions_ += PlayerSpawSystem::S(app()).OnPlayerSpawn.Subscribe([this](GameObject& hand) { ParentDisk(hand); });
}

void NetRefereeCore::OnDisable() { subscriptions_.Clear(); }

// The state is reset on every peer, the pieces are made only on the server. The reset comes first
// because SpawnPieces picks the pieces' first owner from connCount.
void NetRefereeCore::Start() {
    MatchState& s = MutableState();
    s.winner = Winner::kNone;
    s.connCount = 0;
    if (!app().Service<NetworkServer>().active()) return;
    SpawnPieces();
    Invoke([this] { SpawnDisk(); }, kFirstTurnSeconds, "SpawnDisk");
}

bool NetRefereeCore::OnServer(const char* operation) const {
    if (app().Service<NetworkServer>().active()) return true;
    Log::Warn("{} called where no server is active", operation);
    return false;
}

// A second list (the lobby passes it again when it changes scene) adds nobody already seated.
void NetRefereeCore::GetList(const std::vector<int>& playersConn) {
    // Duplicates are tested before the seat limit. With two seats filled by connections 0 and 1,
    // the same list passed again is skipped silently; the other order would log both as having no
    // seat.
    for (int id : playersConn) {
        if (id < 0) {
            Log::Error("Seat list holds connection number {}; skipped", id);
        } else if (std::find(playerConn.begin(), playerConn.end(), id) != playerConn.end()) {
            continue;
        } else if (static_cast<int>(playerConn.size()) >= Seats()) {
            Log::Error("Seat list has more than {} players; connection {} has no seat", Seats(), id);
        } else {
            playerConn.push_back(id);
        }
    }
}

NetworkConnection* NetRefereeCore::SeatConnection(int seat) const {
    if (seat < 0 || seat >= static_cast<int>(playerConn.size())) {
        Log::Error("Seat {} is not in the seat list of {}", seat, playerConn.size());
        return nullptr;
    }
    // The computer strikes on the host, through the host's own connection.
    if (PlayedByComputer(seat)) return app().Service<NetworkServer>().LocalConnection();
    NetworkConnection* conn = app().Service<NetworkServer>().Connection(playerConn[static_cast<std::size_t>(seat)]);
    if (!conn) Log::Error("The player of seat {} (connection {}) has gone", seat, playerConn[static_cast<std::size_t>(seat)]);
    return conn;
}

// A rejected number or a failed build leaves piecesInstances untouched, so PiecesOnBoard counts
// only pieces that were really made.
void NetRefereeCore::SpawnPiece(int number, NetworkConnection* owner) {
    if (number < 0 || number >= static_cast<int>(pieces.size())) {
        Log::Error("No piece template for number {}", number);
        return;
    }
    auto& server = app().Service<NetworkServer>();
    GameObject* piece = server.Instantiate(pieces[static_cast<std::size_t>(number)]);
    if (!piece) {
        Log::Error("Cannot build the piece '{}'", pieces[static_cast<std::size_t>(number)]);
        return;
    }
    piecesInstances.emplace_back(piece);
    server.Spawn(piece, owner);
}

// The index into the template list is also the piece number, so the order of `pieces` must not
// change.
void NetRefereeCore::SpawnPieces() {
    if (!OnServer("SpawnPieces")) return;
    NetworkConnection* owner = SeatConnection(SeatOf(State().connCount, Seats()));
    for (int k = 0; k < static_cast<int>(pieces.size()); ++k) SpawnPiece(k, owner);
}

void NetRefereeCore::PutBackPiece(int number) {
    Events().PiecePutBack.Raise(number);
    SpawnPiece(number, SeatConnection(SeatOf(State().connCount, Seats())));
}

void NetRefereeCore::SpawnDisk() {
    if (!OnServer("SpawnDisk")) return;
    CancelInvoke(kSkipTurn);
    CancelInvoke(kTurnDeadline);
    NetMatchRules::SpawnDisk();
}

void NetRefereeCore::BeginTurn(int seat) {
    if (!held_.empty()) {
        // Nobody strikes while a seat waits for its player: the turn begins once it is back.
        pending_ = PendingTurn{seat, State().foulStrike};
        return;
    }
    turnSeat_ = seat;
    strikerDropped_ = false;
    NetworkConnection* conn = SeatConnection(seat);
    GameObject* player = conn ? conn->playerObject() : nullptr;
    currentNetId = player ? player->GetComponent<NetworkIdentity>() : nullptr;
    const int connectionNumber = seat < static_cast<int>(playerConn.size()) ? playerConn[static_cast<std::size_t>(seat)] : -1;
    // Armed before the spawn system hears of the turn: its answer arrives within the raise below.
    Invoke([this, seat] { SkipTurn(seat); }, kSkipTurnSeconds, kSkipTurn);
    Events().ScoreChanged.Raise(++turns_, State());
    Events().OnDiskSpawnGamePlayer.Raise(connectionNumber, State().redInHole, State().foulStrike);
    Events().OnDiskSpawn.Raise(currentNetId.Get(), seat);
}

// No strike took place, so the report count and doNotChange are cleared before the next turn
// starts; left as they were, they would carry over into it.
void NetRefereeCore::SkipTurn(int seat) {
    Log::Warn("Seat {} got no hand or striker; the turn passes", seat);
    MatchState& s = MutableState();
    s.piecesReciveCount = 0;
    s.doNotChange = false;
    SpawnDisk();
}

void NetRefereeCore::ParentDisk(GameObject& playerInstance) {
    if (!OnServer("ParentDisk")) return;
    const int seat = State().index;
    GameObject* point = Events().diskSpawnPoints.At(seat);
    if (!point) {
        Log::Error("Missinf spawn points for player {}", seat);
        return;  // the armed skip passes the turn
    }
    NetworkConnection* conn = SeatConnection(seat);
    auto& server = app().Service<NetworkServer>();
    if (GameObject* old = disk_.Get()) server.Destroy(old);
    GameObject* disk = server.Instantiate(diskPrefab, point->transform().position(), point->transform().rotation());
    if (!disk) {
        Log::Error("Cannot build the striker '{}'", diskPrefab);
        return;
    }
    CancelInvoke(kSkipTurn);
    disk_ = disk;
    hand_ = &playerInstance;
    server.Spawn(disk, conn);
    RpcParentDisk(&playerInstance, disk);
    PiecesAuthorityChange();
    Invoke([this, seat] { TurnDeadline(seat); }, PlayerSetup::kTurnSeconds + kTurnMarginSeconds, kTurnDeadline);
}

void NetRefereeCore::TurnDeadline(int seat) {
    // A strike heard on the host ends the turn through the strike's end, however late it came.
    GameObject* disk = disk_.Get();
    auto* strike = disk ? disk->GetComponent<DiskNetworkTransform>() : nullptr;
    if (strike && (strike->onceHit || strike->Heard().count > 0)) return;
    Log::Warn("Seat {} neither struck nor ran out its time within {} s; the turn passes", seat,
              PlayerSetup::kTurnSeconds + kTurnMarginSeconds);
    // As when its own countdown runs out, whatever the last strike's fallback left behind.
    MutableState().spawnCalled = false;
    TimeOut();
}

bool NetRefereeCore::StrikeWasHeard() const {
    GameObject* disk = disk_.Get();
    auto* strike = disk ? disk->GetComponent<DiskNetworkTransform>() : nullptr;
    return strike && (strike->onceHit || strike->Heard().count > 0);
}

void NetRefereeCore::AttachDisk(GameObject* playerInstance, GameObject* diskInstance) {
    if (!playerInstance || !diskInstance) {
        Log::Warn("RpcParentDisk named a hand or striker this peer does not hold");
        return;
    }
    diskInstance->transform().SetParent(&playerInstance->transform(), true);
}

void NetRefereeCore::PiecesAuthorityChange() {
    if (!OnServer("PiecesAuthorityChange")) return;
    Events().EventAuthorityChange.Raise();
    GivePiecesTo(SeatConnection(State().index));
    MutableState().piecesReciveCount = 0;
}

void NetRefereeCore::GivePiecesTo(NetworkConnection* owner) {
    // Destroyed pieces leave empty handles; they go first because the loop dereferences each
    // handle without a check.
    std::erase_if(piecesInstances, [](const Handle<GameObject>& h) { return !h; });
    auto& server = app().Service<NetworkServer>();
    for (const auto& h : piecesInstances) {
        NetworkIdentity* id = h->GetComponent<NetworkIdentity>();
        if (!id) continue;
        server.SetOwner(*id, nullptr);
        if (owner) server.SetOwner(*id, owner);
    }
}

// The piece leaves the list before its number reaches the rules, so PiecesOnBoard no longer
// includes it when they count.
int NetRefereeCore::TakeReported(GameObject& piece) {
    std::erase_if(piecesInstances, [&](const Handle<GameObject>& h) { return h.Get() == &piece; });
    return PieceNumberFromName(piece.name).value_or(-1);
}

void NetRefereeCore::PieceFall(GameObject& piece) {
    if (!OnServer("PieceFall")) return;
    const int number = TakeReported(piece);
    if (number >= 0) Events().PiecePocketed.Raise(number);
    NetMatchRules::PieceFall(number);
}

void NetRefereeCore::ReplacePiece(GameObject& passedObject) {
    if (!OnServer("ReplacePiece")) return;
    NetMatchRules::ReplacePiece(TakeReported(passedObject));
}

void NetRefereeCore::TurnEnds() {
    if (!OnServer("TurnEnds")) return;
    NetMatchRules::TurnEnds();
}

void NetRefereeCore::OnDiskFall() {
    if (!OnServer("OnDiskFall")) return;
    MatchReferee::OnDiskFall();
}

void NetRefereeCore::HitEndTimeOut() {
    if (!OnServer("HitEndTimeOut")) return;
    // A strike can end less than the fallback's wait after the last: each fallback answers for
    // its own strike only, and one whose reports have started the next turn has nothing to end.
    const int turn = turns_;
    Invoke(
        [this, turn] {
            if (turns_ == turn) TimeOut();
            else MutableState().spawnCalled = false;
        },
        kFallbackSeconds, kTimeOut);
}

void NetRefereeCore::TimeOut() {
    if (!OnServer("TimeOut")) return;
    // Only a turn nobody struck in is time up; the fallback after a strike ends it quietly.
    if (!State().spawnCalled && !StrikeWasHeard()) Events().TurnTimedOut.Raise(State().index);
    NetMatchRules::TimeOut();
}

void NetRefereeCore::PlayerLeft() {
    if (!OnServer("PlayerLeft")) return;
    // The departing connection's objects go with it, and the pieces it was striking with are
    // among them: the host takes them back first, so they stay on every board behind the dialog.
    // A striker still here keeps them: its strike may be under way, and the match may go on.
    const int seat = State().index;
    const bool strikerStays = seat >= 0 && seat < static_cast<int>(playerConn.size()) &&
                              (PlayedByComputer(seat) ||
                               app().Service<NetworkServer>().Connection(playerConn[static_cast<std::size_t>(seat)]));
    if (!strikerStays) GivePiecesTo(nullptr);
    held_.clear();
    pending_ = PendingTurn{};
    RpcPlayerLeft();
}

void NetRefereeCore::SeatHeld(int seat, const std::string& name, double seconds) {
    if (!OnServer("SeatHeld")) return;
    if (std::find(held_.begin(), held_.end(), name) == held_.end()) held_.push_back(name);
    if (seat == turnSeat_ && pending_.seat < 0 && turns_ > 0) {
        // Its hand and striker go with its connection; the pieces it was striking with stay.
        strikerDropped_ = true;
        GivePiecesTo(nullptr);
    }
    // In the wall clock's seconds, as the players read them.
    const double pace = app().Service<NetworkServer>().timeouts.pace;
    RpcWaiting(name, static_cast<std::int32_t>(seconds / pace + 0.5));
}

void NetRefereeCore::SeatBack(int seat) {
    if (!OnServer("SeatBack")) return;
    NetworkConnection* conn = SeatConnection(seat);
    GameObject* player = conn ? conn->playerObject() : nullptr;
    auto* game = player ? player->GetComponent<GamePlayerCore>() : nullptr;
    if (!game) return;
    std::erase(held_, game->displayName.Value());
    // The match as it stands, for the returning player's screen: the turn under way.
    const MatchState& s = State();
    game->TargetRestoreMatch(*conn, std::max(turns_, 1), s.whiteCount, s.blackCount, static_cast<std::int32_t>(s.Queen()),
                             playerConn.empty() ? 0 : playerConn[static_cast<std::size_t>(std::clamp(turnSeat_, 0, Seats() - 1))],
                             s.redInHole, false);
    RpcBack(game->displayName.Value());
    if (held_.empty()) {
        Resume();
        return;
    }
    // Others still away: the returning player waits with everyone else.
    if (NetworkManegerLobby* lobby = NetworkManegerLobby::Of(app())) {
        const double now = app().time.unscaledTime;
        const double pace = app().Service<NetworkServer>().timeouts.pace;
        for (const SeatHolds::Held& h : lobby->Holds().HeldSeats())
            TargetWaiting(*conn, h.seated.name, static_cast<std::int32_t>(std::max(0.0, h.until - now) / pace + 0.5));
    }
}

void NetRefereeCore::Resume() {
    if (pending_.seat >= 0) {
        const PendingTurn turn = std::exchange(pending_, PendingTurn{});
        MutableState().foulStrike = turn.foul;
        BeginTurn(turn.seat);
        MutableState().foulStrike = false;
        return;
    }
    if (!strikerDropped_) {
        // Another's turn went on standing still: the returning peer sees its striker in its hand.
        if (GameObject* hand = hand_.Get(); hand && disk_) RpcParentDisk(hand, disk_.Get());
        return;
    }
    strikerDropped_ = false;
    if (StrikeWasHeard()) {
        // Its strike was under way: it ends with what the host heard, as its fallback would.
        MutableState().spawnCalled = false;
        TimeOut();
        return;
    }
    // The same turn, offered again at its seat: a fresh hand and striker, no new turn's news.
    CancelInvoke(kTurnDeadline);
    CancelInvoke(kSkipTurn);
    Invoke([this, seat = turnSeat_] { SkipTurn(seat); }, kSkipTurnSeconds, kSkipTurn);
    Events().OnDiskSpawn.Raise(currentNetId.Get(), turnSeat_);
}

void NetRefereeCore::ShowWaiting(std::string name, std::int32_t seconds) { Events().OnWaiting.Raise(name, seconds); }

void NetRefereeCore::ShowBack(std::string name) { Events().OnBack.Raise(name); }

void NetRefereeCore::ShowPlayerLeft() {
    // The dialog takes the place of any waiting line first, whose pause gives the time back.
    Events().OnGamePlayerLeft.Raise();
    app().time.timeScale = 0;
}

bool NetRefereeCore::PlayedByComputer(int seat) const {
    return std::find(computerSeats_.begin(), computerSeats_.end(), seat) != computerSeats_.end();
}

bool NetRefereeCore::ComputerTakesLeftSeats() {
    if (!OnServer("ComputerTakesLeftSeats")) return false;
    auto& server = app().Service<NetworkServer>();
    std::vector<int> taken;
    for (int seat = 0; seat < static_cast<int>(playerConn.size()); ++seat)
        if (!PlayedByComputer(seat) && !server.Connection(playerConn[static_cast<std::size_t>(seat)])) taken.push_back(seat);
    if (taken.empty()) {
        Log::Warn("No seat has lost its player; the computer takes none");
        return false;
    }
    for (int seat : taken) {
        computerSeats_.push_back(seat);
        Log::Info("The computer takes seat {}", seat);
        RpcComputerSeat(seat);
    }
    // A turn whose player left before striking went with its hand and striker: the computer
    // plays it again from the start. A strike already under way ends as any strike does.
    const int seat = State().index;
    if (turns_ > 0 && PlayedByComputer(seat) && !StrikeWasHeard()) {
        CancelInvoke(kSkipTurn);
        CancelInvoke(kTurnDeadline);
        MatchState& s = MutableState();
        s.piecesReciveCount = 0;
        s.spawnCalled = false;
        BeginTurn(seat);
    }
    return true;
}

void NetRefereeCore::ShowComputerSeat(std::int32_t seat) {
    if (seat < 0 || seat >= Seats()) {
        Log::Error("The computer cannot take seat {} of {}", seat, Seats());
        return;
    }
    if (!PlayedByComputer(seat)) computerSeats_.push_back(seat);
    app().time.timeScale = 1;
    Events().OnComputerSeat.Raise(seat);
}

void NetRefereeCore::GameEnd(int winner) {
    CancelInvoke(kSkipTurn);
    CancelInvoke(kTurnDeadline);
    Events().ScoreChanged.Raise(turns_, State());
    Events().GameEnds.Raise(winner);
    app().time.timeScale = 0;
}
