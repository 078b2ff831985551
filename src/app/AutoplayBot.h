#pragma once
// Plays the human's seat of a single-player match the way a finger would (see TouchBot): every
// frame it names the human's striker and controls, always at seat 0, so every strike
// goes through the same path as a player's.
#include "app/TouchBot.h"

class AutoplayBot : public TouchBot {
protected:
    bool FindTurn(TurnControls& turn) override;
    SeatPieces ReadBoard() const override;
};
