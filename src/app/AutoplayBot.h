#pragma once
// Plays the human's seat of a single-player match the way a finger would (see TouchBot): every
// frame it hands the core the human's striker and controls, always at seat 0, so every strike
// goes through the same path as a player's.
#include <memory>

#include "app/TouchBot.h"
#include "platform/core/Component.h"

class AutoplayBot : public Component {
public:
    void Awake() override;
    void Update() override;

    int strikes() const { return bot_ ? bot_->strikes() : 0; }

private:
    // The human's turn, while it has a striker not struck yet; false otherwise.
    bool FindTurn(TurnControls& turn);
    SeatPieces ReadBoard() const;

    std::unique_ptr<TouchBot> bot_;
};
