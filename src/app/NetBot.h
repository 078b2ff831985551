#pragma once
// Plays this peer's turns of a networked match the way a finger would (see TouchBot): each frame
// it looks for the striker this peer owns that has not been struck, under its turn's hand with
// the hand's controls up, and plays it at that hand's seat; a hand the computer plays for a player
// who left (owned by the host as well) is not the bot's. Its own pieces are white at the even
// seats and black at the odd ones (the local game player's seat), the queen as in single-player.
#include "app/TouchBot.h"

class DiskMove;

class NetBot : public TouchBot {
protected:
    bool FindTurn(TurnControls& turn) override;
    SeatPieces ReadBoard() const override;

private:
    // Fills `turn` when `striker` is this peer's, not yet struck, under a hand whose controls are up.
    bool TakeTurn(DiskMove& striker, TurnControls& turn);
    // The local game player's seat, -1 before the host seated it.
    int LocalSeat() const;
};
