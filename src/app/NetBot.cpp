#include "app/NetBot.h"

#include <optional>

#include "model/MatchModel.h"
#include "netplay/GamePlayerCore.h"
#include "platform/core/App.h"
#include "platform/core/GameObject.h"
#include "platform/net/NetworkClient.h"
#include "shot/DiskHandMove.h"
#include "shot/DiskMove.h"
#include "shot/DiskState.h"
#include "shot/HandRotation.h"
#include "shot/LeftClick.h"
#include "shot/Pieces.h"
#include "shot/PlayerSetup.h"
#include "shot/Power.h"
#include "shot/Reda.h"
#include "shot/RightClick.h"

int NetBot::LocalSeat() const {
    GameObject* local = app().Service<NetworkClient>().LocalPlayer();
    GamePlayerCore* player = local ? local->GetComponent<GamePlayerCore>() : nullptr;
    return player ? player->seat.Value() : -1;
}

bool NetBot::FindTurn(TurnControls& turn) {
    bool found = false;
    DiskMove::All(app()).ForEachLive([&](DiskMove* striker) {
        if (!found) found = TakeTurn(*striker, turn);
    });
    return found;
}

bool NetBot::TakeTurn(DiskMove& striker, TurnControls& turn) {
    if (striker.gameObject().Destroyed() || !striker.isOwned() || striker.alreadyHit) return false;
    // The referee parents each turn's striker under its hand on every peer.
    Transform* parent = striker.transform().parent();
    if (!parent) return false;
    GameObject& hand = parent->gameObject();
    auto* rotation = hand.GetComponent<HandRotation>();
    auto* power = hand.GetComponent<Power>();
    auto* mover = hand.GetComponent<DiskHandMove>();
    // The hand's controls come up once its turn has started on this phone.
    if (hand.Destroyed() || !rotation || !power || !mover || !power->enabled() || !mover->enabled()) return false;
    // The host owns the computer's hand too; the computer plays it.
    if (auto* setup = hand.GetComponent<PlayerSetup>(); setup && setup->playedByComputer) return false;
    auto* slide = hand.GetComponentInChildren<DiskState>();
    auto* left = hand.GetComponentInChildren<LeftClick>();
    auto* right = hand.GetComponentInChildren<RightClick>();
    if (!slide || !left || !right) return false;
    turn.striker = &striker;
    turn.strikerTransform = &striker.transform();
    turn.slideControl = &slide->gameObject();
    turn.aimControl = &left->gameObject();
    turn.powerControl = &right->gameObject();
    turn.turn = rotation;
    turn.meter = power;
    turn.seat = rotation->Seat();
    return true;
}

SeatPieces NetBot::ReadBoard() const {
    SeatPieces pieces;
    const int seat = LocalSeat();
    const PieceKind ownKind = SideOfSeat(seat < 0 ? 0 : seat) == Side::White ? PieceKind::White : PieceKind::Black;
    for (auto* p : app().FindObjectsOfType<Pieces>()) {
        if (p->gameObject().Destroyed()) continue;
        const Vec3 at = p->transform().position();
        if (at.y < kOnBoardMinY) continue;
        const std::optional<int> number = PieceNumberFromName(p->gameObject().name);
        if (!number) continue;
        (KindOfNumber(*number) == ownKind ? pieces.own : pieces.others).push_back(at);
    }
    for (auto* q : app().FindObjectsOfType<Reda>())
        if (!q->gameObject().Destroyed() && q->transform().position().y >= kOnBoardMinY)
            pieces.queen.push_back(q->transform().position());
    // A piece put back after a foul stands again, so the pieces missing are the ones down.
    pieces.ownPocketed = kPiecesPerSide - static_cast<int>(pieces.own.size());
    // While the queen stands on the board she is neither pocketed nor waiting for cover.
    pieces.queenDown = pieces.queen.empty();
    return pieces;
}
