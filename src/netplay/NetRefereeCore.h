#pragma once
// The networked match's referee component on the host, shared by the two- and four-seat classes:
// it creates the pieces, puts pieces back, brings in each turn's hand (through the player spawn
// system) and striker, and hands every piece to the striking player's phone. The rules are
// NetMatchRules'; the seat count is the only difference between the two classes.
//
// The match's news (turns, fouls, the end) is raised on the host only: every operation that
// decides something refuses, with a warning, where no server is active. Seats and piece numbers
// that arrive from elsewhere are checked before they index anything.
//
// The pieces and the strike's end report through PieceFall, TurnEnds, ReplacePiece, OnDiskFall,
// HitEndTimeOut and TimeOut; the networked pieces and striker call them on the host.
//
// When a player has left, the host may hand that seat to the computer (SeatComputer): the seat's
// turns then belong to the host's own connection, and the match goes on.
#include <cstdint>
#include <string>
#include <vector>

#include "match/NetMatchRules.h"
#include "netplay/NetRefereeEvents.h"
#include "netplay/RoomNameRule.h"
#include "platform/core/Handle.h"
#include "platform/net/RemoteCall.h"

class NetworkConnection;

class NetRefereeCore : public NetworkBehaviour, public NetMatchRules {
public:
    // The first turn comes this long after the scene starts, once the opening hands have gone.
    static constexpr float kFirstTurnSeconds = 5.0f;
    // After the strike's end, the reports' last chance before the strike is ended by force.
    static constexpr float kFallbackSeconds = 5.0f;
    // A turn whose hand or striker cannot be brought in passes after this long.
    static constexpr float kSkipTurnSeconds = 1.0f;
    // The host's own end of a turn nobody struck in: the striking phone's countdown, plus the
    // trip of its hand out and of its time-out back. Its phone normally says so first; this
    // holds when it never does.
    static constexpr float kTurnMarginSeconds = 5.0f;

    explicit NetRefereeCore(int seats) : NetMatchRules(seats) {}

    // The seats: connection numbers, seat 0 first.
    std::vector<int> playerConn;
    std::vector<Handle<GameObject>> piecesInstances;
    std::string diskPrefab;
    // Piece templates by piece number: 0 the queen, 1 to 9 black, 10 to 18 white.
    std::vector<std::string> pieces;
    Handle<NetworkIdentity> currentNetId;

    void GetList(const std::vector<int>& playersConn);
    void SpawnPieces();
    void ParentDisk(GameObject& playerInstance);
    void PiecesAuthorityChange();
    void PieceFall(GameObject& piece);
    void ReplacePiece(GameObject& passedObject);
    void TurnEnds() override;
    void OnDiskFall();
    void HitEndTimeOut();
    void TimeOut();
    void SpawnDisk() override;
    void PlayerLeft();
    void GameEnd(int winner) override;
    // A side has won: a player who drops now has no match to come back to.
    bool MatchOver() const { return State().winner != Winner::kNone; }
    // The seat of a player whose connection dropped waits for it: the match stands still on
    // every peer, and no turn begins until it is back (or the wait is over).
    void SeatHeld(int seat, const std::string& name, double seconds);
    // The player of `seat` is back with its scene loaded: it is told the match as it stands and,
    // once no seat waits any more, the match goes on from the same turn.
    void SeatBack(int seat);
    // Host only: every seat whose player has gone is played by the computer from now on, the
    // match runs again on every peer and a turn its player left unstruck is played afresh. False
    // (logged) when no seat has lost its player.
    bool ComputerTakesLeftSeats();
    // Whether the computer plays `seat`, as this peer has heard it.
    bool PlayedByComputer(int seat) const;

    // The striker of the current turn, for the strike-end transform and tests.
    GameObject* CurrentDisk() const { return disk_.Get(); }

    ClientRpc<GameObject*, GameObject*> RpcParentDisk{this, "RpcParentDisk", &NetRefereeCore::AttachDisk};
    ClientRpc<> RpcPlayerLeft{this, "RpcPlayerLeft", &NetRefereeCore::ShowPlayerLeft};
    // The named player's seat waits for it this many seconds; the named player is back.
    static constexpr MostBytes kName{RoomNameRule::kMostNameBytes};
    static constexpr Range kWaitSeconds{0, 3600};
    ClientRpc<std::string, std::int32_t> RpcWaiting{
        this, "RpcWaiting", &NetRefereeCore::ShowWaiting, {kName, kWaitSeconds}};
    ClientRpc<std::string> RpcBack{this, "RpcBack", &NetRefereeCore::ShowBack, {kName}};
    // To a returning player: the seats still waiting when it came back, and their seconds left.
    TargetRpc<std::string, std::int32_t> TargetWaiting{
        this, "TargetWaiting", &NetRefereeCore::ShowWaiting, {kName, kWaitSeconds}};
    static constexpr Range kComputerSeat{0, 3};
    ClientRpc<std::int32_t> RpcComputerSeat{this, "RpcComputerSeat", &NetRefereeCore::ShowComputerSeat, {kComputerSeat}};

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

protected:
    virtual NetRefereeEvents& Events() = 0;

    int PiecesOnBoard() const override { return static_cast<int>(piecesInstances.size()); }
    void PutBackPiece(int number) override;
    void BeginTurn(int seat) override;

private:
    bool OnServer(const char* operation) const;
    // The connection of `seat`, or nullptr (logged) when the seat or its connection is missing.
    NetworkConnection* SeatConnection(int seat) const;
    void SpawnPiece(int number, NetworkConnection* owner);
    // Takes the reported piece off the list and reads its number; -1 when its name holds none.
    int TakeReported(GameObject& piece);
    // Every piece still on the board taken back by the host, then handed to `owner` (null: kept);
    // its last owner hears that it lost it even when `owner` is the same connection.
    void GivePiecesTo(NetworkConnection* owner);
    // The turn cannot be played at its seat: it passes, a little later so that a match whose
    // points are all missing does not spin.
    void SkipTurn(int seat);
    // The turn's time is up on the host: unless its strike has been heard, the turn passes.
    void TurnDeadline(int seat);
    // Whether the current turn's striker has been struck, as the host has heard it.
    bool StrikeWasHeard() const;
    void AttachDisk(GameObject* playerInstance, GameObject* diskInstance);
    void ShowPlayerLeft();
    void ShowWaiting(std::string name, std::int32_t seconds);
    void ShowBack(std::string name);
    // No seat waits any more: the turn that was waiting begins, or the one under way goes on.
    void Resume();
    void ShowComputerSeat(std::int32_t seat);

    Handle<GameObject> disk_;
    // The current turn's hand, under which its striker sits on every peer.
    Handle<GameObject> hand_;
    // The seats the computer plays.
    std::vector<int> computerSeats_;
    // Turns begun so far, and the seat of the last one.
    int turns_ = 0;
    int turnSeat_ = 0;
    // Seats waiting for their player, by name.
    std::vector<std::string> held_;
    // A turn due while a seat waited: it begins once none does.
    struct PendingTurn {
        int seat = -1;
        bool foul = false;
    };
    PendingTurn pending_;
    // The striking seat's player dropped: its hand and striker went with it.
    bool strikerDropped_ = false;
    SubscriptionSet subscriptions_;
};
