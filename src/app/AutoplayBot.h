#pragma once
// Plays the human's seat of a single-player match the way a finger would (see TouchBot): every
// frame it names the human's striker and controls, always at seat 0, so every strike
// goes through the same path as a player's.
#include "app/TouchBot.h"

class SinDiskMove;
class SinDiskState;
class SinHandRotation;
class SinLeftClick;
class SinPower;
class SinRightClick;

class AutoplayBot : public TouchBot {
protected:
    bool FindTurn(TurnControls& turn) override;
    SeatPieces ReadBoard() const override;

private:
    // The turn's striker and controls as last found: a turn's objects live for the whole turn, so
    // the scene is searched again only once one of them is gone, inactive or being destroyed.
    template <class T>
    T* Cached(Handle<T>& found);

    Handle<SinDiskMove> move_;
    Handle<SinDiskState> slide_;
    Handle<SinLeftClick> left_;
    Handle<SinRightClick> right_;
    Handle<SinHandRotation> hand_;
    Handle<SinPower> power_;
};
