#include "app/AutoplayBot.h"

#include "match/SinGameManeger.h"
#include "model/MatchModel.h"
#include "platform/core/App.h"
#include "platform/core/GameObject.h"
#include "shot/SinBlackPiece.h"
#include "shot/SinDiskMove.h"
#include "shot/SinDiskState.h"
#include "shot/SinHandRotation.h"
#include "shot/SinLeftClick.h"
#include "shot/SinPower.h"
#include "shot/SinReda.h"
#include "shot/SinRightClick.h"
#include "shot/SinWhitePiece.h"

namespace {

template <class T>
std::vector<Vec3> OnBoard(App& app) {
    std::vector<Vec3> out;
    for (auto* p : app.FindObjectsOfType<T>())
        if (p->transform().position().y >= kOnBoardMinY) out.push_back(p->transform().position());
    return out;
}

}  // namespace

template <class T>
T* AutoplayBot::Cached(Handle<T>& found) {
    T* c = found.Get();
    if (c && !c->DestroyRequested() && !c->gameObject().Destroyed() && c->gameObject().ActiveInHierarchy()) return c;
    c = app().FindObjectOfType<T>();
    found = c;
    return c;
}

bool AutoplayBot::FindTurn(TurnControls& turn) {
    // Without a striker there is no turn to play, and the controls need not be looked for.
    auto* striker = Cached(move_);
    if (!striker) return false;
    auto* slide = Cached(slide_);
    auto* left = Cached(left_);
    auto* right = Cached(right_);
    auto* hand = Cached(hand_);
    auto* power = Cached(power_);
    if (!slide || !left || !right || !hand || !power) return false;
    turn.striker = striker;
    turn.strikerTransform = &striker->transform();
    turn.slideControl = &slide->gameObject();
    turn.aimControl = &left->gameObject();
    turn.powerControl = &right->gameObject();
    turn.turn = hand;
    turn.meter = power;
    turn.seat = SeatYaw::Seat::Yaw0;
    return true;
}

SeatPieces AutoplayBot::ReadBoard() const {
    SeatPieces pieces;
    pieces.own = OnBoard<SinWhitePiece>(app());
    pieces.others = OnBoard<SinBlackPiece>(app());
    pieces.queen = OnBoard<SinReda>(app());
    const SinGameManeger* referee = app().FindObjectOfType<SinGameManeger>();
    const MatchState state = referee ? referee->State() : MatchState{};
    pieces.ownPocketed = state.whiteCount;
    pieces.queenDown = state.redaPot || state.redInHole;
    return pieces;
}
