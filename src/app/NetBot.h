#pragma once
// Plays this peer's turns of a networked match the way a finger would (see TouchBot): each frame
// it looks for the striker this peer owns that has not been struck, under its turn's hand with
// the hand's controls up, and plays it at that hand's seat. Its own pieces are white at the even
// seats and black at the odd ones (the local game player's seat), the queen as in single-player.
#include <memory>

#include "app/TouchBot.h"
#include "platform/core/Component.h"

class DiskMove;

class NetBot : public Component {
public:
    void Awake() override;
    void Update() override;

    int strikes() const { return bot_ ? bot_->strikes() : 0; }

private:
    bool FindTurn(TurnControls& turn);
    SeatPieces ReadBoard() const;
    // The local game player's seat, -1 before the host seated it.
    int LocalSeat() const;

    std::unique_ptr<TouchBot> bot_;
};
